/*
 * Keeps four selection sets in step with the car the slider shows. RefreshSelectedItems reads that
 * car's CarData, turns its colour into text with ColorText, and passes each set its value through
 * SelectValue. The scene objects' names are the keys, so an item whose name differs from the value
 * is not found and the set falls back to its first item. Nothing is stored between calls.
 */
#include "hub/avatar/ZestRideLogic.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"
#include "engine/reflect/Reflect.h"
#include "foundation/helpers/Unicode.h"
#include "hub/avatar/CarData.h"
#include "hub/rewards/UnlockItem.h"
#include "widgets/selection/DiscreteSlider.h"
#include "widgets/selection/MutuallyExclusiveItem.h"
#include "widgets/selection/MutuallyExclusiveSet.h"

#include <charconv>

using Tessel::Tidbits::MutuallyExclusiveItem;
using Tessel::Tidbits::MutuallyExclusiveSet;

std::string ZestRideLogic::ColorText(engine::Color colour) {
    std::string out = "RGBA(";
    const float channels[] = {colour.r, colour.g, colour.b, colour.a};
    for (int i = 0; i < 4; ++i) {
        char digits[32];
        // std::to_chars ignores the locale, so the decimal mark is a point everywhere and the text
        // can match an object name. Channels 1, 0.5, 0, 1 give "RGBA(1.000, 0.500, 0.000, 1.000)".
        const auto end = std::to_chars(digits, digits + sizeof digits, channels[i], std::chars_format::fixed, 3).ptr;
        if (i) out += ", ";
        out.append(digits, end);
    }
    return out + ")";
}

void ZestRideLogic::SelectValue(MutuallyExclusiveSet& set, const std::string& value) {
    // Returning here avoids selecting again an item that is already chosen.
    if (MutuallyExclusiveItem* current = set.currentlySelected())
        if (ZestLib::Internal::EqualsIgnoreCase(current->Owner()->Name(), value)) return;
    MutuallyExclusiveItem* item = nullptr;
    if (engine::SceneObject* named = set.Owner()->Find(std::string(kPage) + value))
        item = named->GetComponent<MutuallyExclusiveItem>();
    const bool found = item != nullptr;
    if (!found) {
        item = set.Owner()->GetComponentInChildren<MutuallyExclusiveItem>(true);
        engine::Debug::LogWarning("The garage has no item \"" + value + "\" under " + set.Owner()->Name() +
                                  "; choosing the first one.");
    }
    engine::Debug::Log(value);
    // A set without items keeps its state; the warning above has already been logged.
    if (!item) return;
    if (found) engine::Debug::Log("Choose " + item->Owner()->Name());
    item->Select();
}

void ZestRideLogic::RefreshSelectedItems() {
    DiscreteSlider* slider = carsDiscreteSlider.Get();
    engine::Transform* shown = slider ? slider->CurrentSelection() : nullptr;
    if (!shown) return;
    auto* car = shown->Owner()->GetComponent<CarData>();
    auto* unlock = shown->Owner()->GetComponent<UnlockItem>();
    // On this return the sets keep the choices of the car shown before.
    if (!car || !unlock || !unlock->rewardinfo.isUnlock) return;
    const std::pair<MutuallyExclusiveSet*, std::string> sets[] = {
        {colorMutuallyExclusiveSet.Get(), ColorText(car->Color)},
        {wheelMutuallyExclusiveSet.Get(), car->Wheels},
        {flagMutuallyExclusiveSet.Get(), car->Antenna},
        {trailMutuallyExclusiveSet.Get(), car->Trail},
    };
    // A set that is not assigned is skipped, so the others still follow the car.
    for (const auto& [set, value] : sets)
        if (set) SelectValue(*set, value);
}

ZS_REFLECT(ZestRideLogic) {
    using Z = ZestRideLogic;
    type.Base<engine::Behaviour>()
        .Field("colorMutuallyExclusiveSet", &Z::colorMutuallyExclusiveSet)
        .Field("wheelMutuallyExclusiveSet", &Z::wheelMutuallyExclusiveSet)
        .Field("flagMutuallyExclusiveSet", &Z::flagMutuallyExclusiveSet)
        .Field("trailMutuallyExclusiveSet", &Z::trailMutuallyExclusiveSet)
        .Field("carsDiscreteSlider", &Z::carsDiscreteSlider)
        .Method("RefreshSelectedItems", &Z::RefreshSelectedItems);
}
