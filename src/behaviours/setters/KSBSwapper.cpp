/*
 * Turns a character into a sprite sheet prefix, has SpriteSwap redress the rig with it, and then
 * switches the accessory objects on or off to match. SwapToRandom only draws the character and
 * leaves the work to Swap. Accessory references that are not set are skipped, so a rig may lack
 * some of them.
 */
#include "behaviours/setters/KSBSwapper.h"

#include "behaviours/setters/SpriteSwap.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace {

// Serves as sheet directory and file prefix at once, so the spelling must match the resources. A
// value outside the enum gets Zuva's name.
const char* NameOf(Katydid character) {
    switch (character) {
    case Katydid::Zize: return "Zize";
    case Katydid::Zirav: return "Zirav";
    default: return "Zuva";
    }
}

void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

} // namespace

void KSBSwapper::Swap(Katydid character) {
    SpriteSwap* swap = GetComponent<SpriteSwap>();
    const bool added = !swap;
    if (added) swap = Owner()->AddComponent<SpriteSwap>();
    // On an object named Body_Front, Zize leads to Zize/Zize_Front_SpriteSheet. A SpriteSwap
    // placed in the scene keeps the baseName written here.
    swap->baseName = Owner()->Name().find("Front") != std::string::npos ? "_Front_SpriteSheet" : "_Side_SpriteSheet";
    swap->DoPrefixSwap(NameOf(character));
    if (added) GetWorld()->DestroyImmediate(swap);
    Show(hat, character == Katydid::Zirav);
    Show(hair, character == Katydid::Zize);
    Show(bow, character == Katydid::Zuva);
    Show(eyelashesRight, character != Katydid::Zirav);
    Show(eyelashesLeft, character != Katydid::Zirav);
}

// The integer range leaves out its upper bound, so the draw gives 0, 1 or 2, the values of
// Katydid.
void KSBSwapper::SwapToRandom() { Swap(static_cast<Katydid>(engine::Random::Range(0, 3))); }

ZS_REFLECT(Katydid) { type.Enum("Zuva", Katydid::Zuva).Enum("Zize", Katydid::Zize).Enum("Zirav", Katydid::Zirav); }

ZS_REFLECT(KSBSwapper) {
    type.Base<engine::Behaviour>()
        .Field("hat", &KSBSwapper::hat)
        .Field("hair", &KSBSwapper::hair)
        .Field("bow", &KSBSwapper::bow)
        .Field("eyelashesRight", &KSBSwapper::eyelashesRight)
        .Field("eyelashesLeft", &KSBSwapper::eyelashesLeft)
        .Method("Swap", &KSBSwapper::Swap)
        .Method("SwapToRandom", &KSBSwapper::SwapToRandom);
}
