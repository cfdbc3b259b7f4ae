/*
 * Keeps the train as a list ordered from the front, where cars join at the back and may leave from
 * any place. Each join positions the car by box widths and ties its fixed joint to the body of the
 * car ahead; each removal looks for joints tied to the departing body and switches them off. The
 * same order decides which car carries the bug, namely the one right behind the counted car. Held
 * references can die without RemoveCar, so dead ones are dropped before the order is relied on.
 */
#include "activities/readingrailroad/ReadingRailroad.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/highlight/FillHighlight.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/spawning/Spawner.h"

#include "learning/encounters/Question.h"

#include "scripting/bindings/Binding.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/StringValue.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Accepts null and objects without a binding, and does nothing for them.
void RefreshBindingOn(engine::SceneObject* object) {
    if (auto* binding = object ? object->GetComponent<ZestLib::BindingBase>() : nullptr) binding->Refresh();
}

// World width of the box, using the absolute scale so that a mirrored car still measures positive:
// a size of 2 at scale -1.5 gives 3. A missing box counts as 0.
float BoxWidth(const engine::BoxCollider2D* box) { return box ? box->Size().x * std::abs(box->Owner()->GetTransform()->LossyScale().x) : 0.0f; }

} // namespace

// Image prompts are the default: an unset Mode, an empty value in it or any other text gives true,
// and only kIconsOnCars gives false.
bool ReadingRailroad::IsImagePromptMode() const { return !(Mode && Mode->value && *Mode->value == kIconsOnCars); }

void ReadingRailroad::RefreshBinding() {
    const bool image = IsImagePromptMode();
    auto* shown = (image ? TargetImage : TargetText).Get();
    auto* hidden = (image ? TargetText : TargetImage).Get();
    // The other prompt is hidden before the check below, so it goes away even when the mode's own
    // prompt is missing.
    if (hidden) hidden->SetActive(false);
    if (!shown) {
        engine::Debug::LogWarning(std::string("ReadingRailroad: no ") + (image ? "TargetImage" : "TargetText") + " to show", this);
        return;
    }
    shown->SetActive(true);
    RefreshBindingOn(shown);
}

void ReadingRailroad::PruneCars() {
    // A Ref to a destroyed object tests false, so this drops dead cars and keeps the order of the
    // others.
    std::erase_if(heldCars, [](const engine::Ref<engine::SceneObject>& car) { return !car; });
}

void ReadingRailroad::HandleNewTrainCar(engine::SceneObject* car) {
    if (!car) return;
    // Dead entries must go first, since the last held car is dereferenced below without a check.
    PruneCars();
    auto* transform = car->GetTransform();
    if (TrainSpawn) transform->SetParent(TrainSpawn->GetTransform());
    // Active first, so its body exists and is placed with it rather than made later at a stale pose.
    car->SetActive(true);
    if (heldCars.empty()) {
        engine::Debug::LogWarning("ReadingRailroad: no car is held, so the new car leads the train", this);
        transform->SetLocalPosition({0, 0, 0});
    } else {
        engine::SceneObject* last = heldCars.back().Get();
        auto* lastBox = last->GetComponent<engine::BoxCollider2D>();
        auto* ownBox = car->GetComponent<engine::BoxCollider2D>();
        const engine::Vector3 lastPosition = last->GetTransform()->Position();
        // Measures from the centre of the last car's box, not from its pivot. At x 10, with box
        // offset 0.5 and scale 2, the centre is 11; with world widths of 4 and 6 the new car is
        // placed at 11 + 2 + 3 = 16.
        const float lastX = lastPosition.x + (lastBox ? lastBox->Offset().x * last->GetTransform()->LossyScale().x : 0.0f);
        const engine::Vector3 place{lastX + BoxWidth(lastBox) / 2 + BoxWidth(ownBox) / 2, lastPosition.y, 0};
        transform->SetPosition(place);
        // The body gets the same place as the transform, so both are at the new spot when the
        // joint is connected.
        if (auto* body = car->GetComponent<engine::Rigidbody2D>()) body->SetPosition({place.x, place.y});
        if (auto* joint = car->GetComponent<engine::FixedJoint2D>()) joint->SetConnectedBody(last->GetComponent<engine::Rigidbody2D>());
        else engine::Debug::LogWarning("ReadingRailroad: the new car has no fixed joint to couple with", this);
    }
    heldCars.emplace_back(car);
}

void ReadingRailroad::RemoveCar(engine::SceneObject* car) {
    // Dead entries go in the same pass, which is why the loop below can dereference every held
    // car.
    std::erase_if(heldCars, [car](const engine::Ref<engine::SceneObject>& held) { return !held || held.Get() == car; });
    // A joint whose body is gone holds its car to the world: the car that followed leads now, uncoupled.
    auto* body = car ? car->GetComponent<engine::Rigidbody2D>() : nullptr;
    // Followers are found by the body their joint names, not by their place in the list; a
    // departing car without a body uncouples nothing.
    for (const auto& held : heldCars)
        if (auto* joint = held->GetComponent<engine::FixedJoint2D>(); joint && body && joint->ConnectedBody() == body) joint->SetEnabled(false);
}

void ReadingRailroad::CheckAndShowBug(engine::SceneObject* CurrCar) {
    const int current = CurrNum ? CurrNum->value : 0;
    engine::Debug::Log("ReadingRailroad: car number " + std::to_string(current), this);
    if (!targetNum || current != targetNum->value || bugShown_) return;
    PruneCars();
    auto it = std::find_if(heldCars.begin(), heldCars.end(), [CurrCar](const auto& car) { return car.Get() == CurrCar; });
    // The first half catches a car that is not held, the second the last car of the train. The
    // order matters, as it + 1 may not be formed from end().
    if (it == heldCars.end() || it + 1 == heldCars.end()) {
        engine::Debug::LogWarning("ReadingRailroad: the counted car has no car behind it to carry the bug", this);
        return;
    }
    bugShown_ = true;
    engine::SceneObject* next = (it + 1)->Get();
    if (auto* clickable = next->GetComponent<ZestLib::Clickable>()) clickable->SetEnabled(false);
    if (auto* answer = next->GetComponent<ZestLib::Answer>(); answer && answer->conceptValue) answer->conceptValue->SetValue(kNonAnswer);
    if (auto* bugTransform = next->GetTransform()->Find("Bug")) {
        engine::SceneObject* bug = bugTransform->Owner();
        RefreshBindingOn(bug);
        if (auto* spawner = bug->GetComponent<ZestLib::Spawner>()) spawner->Spawn();
        if (bugTransform->ChildCount() > 0) bugTransform->GetChild(0)->Owner()->SetActive(true);
    } else {
        engine::Debug::LogWarning("ReadingRailroad: the car has no \"Bug\"", this);
    }
    // The bug takes the place of the car's icon and text; a part the car lacks is passed over.
    for (const char* part : {"Icon", "Text"})
        if (auto* t = next->GetTransform()->Find(part)) t->Owner()->SetActive(false);
}

// Reaches the paint by position, not by name: the first child of carParent, then that child's
// first child. Reordering the children in the scene therefore changes what is greyed out, and a
// gap at either step ends in the warning.
void ReadingRailroad::DisableCar(engine::Transform* carParent) {
    auto* body = carParent && carParent->ChildCount() > 0 ? carParent->GetChild(0) : nullptr;
    auto* paint = body && body->ChildCount() > 0 ? body->GetChild(0) : nullptr;
    if (auto* setter = paint ? paint->Owner()->GetComponent<Tessel::Tidbits::ColorSetter>() : nullptr) setter->SetColor(std::string(kDisabledColor));
    else engine::Debug::LogWarning("ReadingRailroad: the car has no colour setter to grey out", this);
}

// errorTimes serves twice: its value is compared with kTipsFromError, and its object holds the
// audio source. A value of 2 does nothing, while calls with 3, 4 or more each play the tip again.
void ReadingRailroad::PlayTips(ZestLib::IntValue* errorTimes) {
    if (!errorTimes || errorTimes->value < kTipsFromError) return;
    if (auto* source = errorTimes->Owner()->GetComponent<engine::AudioSource>()) source->Play();
    else engine::Debug::LogWarning("ReadingRailroad: no audio source for the tip", this);
    auto* flash = FlashBg ? FlashBg->GetComponent<ZestLib::FillHighlight>() : nullptr;
    if (flash) flash->PulseAndFade();
    else engine::Debug::LogWarning("ReadingRailroad: FlashBg has no FillHighlight", this);
}

// RemoveCar is not registered here; EndLine calls it directly.
ZS_REFLECT(ReadingRailroad) {
    using T = ReadingRailroad;
    type.Base<engine::Behaviour>()
        .Field("heldCars", &T::heldCars)
        .Field("TargetText", &T::TargetText)
        .Field("TargetImage", &T::TargetImage)
        .Field("FlashBg", &T::FlashBg)
        .Field("TrainSpawn", &T::TrainSpawn)
        .Field("Mode", &T::Mode)
        .Field("targetNum", &T::targetNum)
        .Field("CurrNum", &T::CurrNum)
        .Property("IsImagePromptMode", &T::IsImagePromptMode)
        .Property("BugShown", &T::BugShown)
        .Method("RefreshBinding", &T::RefreshBinding)
        .Method("HandleNewTrainCar", &T::HandleNewTrainCar)
        .Method("CheckAndShowBug", &T::CheckAndShowBug)
        .Method("DisableCar", &T::DisableCar)
        .Method("PlayTips", &T::PlayTips)
        .Method("ClearShowFlag", &T::ClearShowFlag);
}
