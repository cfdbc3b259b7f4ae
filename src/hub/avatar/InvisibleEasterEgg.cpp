/*
 * Gives the avatar zero-alpha colours and refreshes the bindings that show them. Nothing is stored
 * here, but a later SaveCustomData on the avatar would save these colours.
 */
#include "hub/avatar/InvisibleEasterEgg.h"

#include "engine/reflect/Reflect.h"
#include "hub/avatar/AvatarData.h"
#include "scripting/bindings/Binding.h"

void InvisibleEasterEgg::ActivateEasterEgg() {
    if (AvatarData* avatar = avatarData.Get()) {
        constexpr engine::Color kInvisible{0, 0, 0, 0};
        avatar->Color1 = avatar->Color2 = avatar->Color3 = kInvisible;
    }
    // Comes after the assignment so that the bindings read the new colours.
    if (auto* bindings = colorBinding.Get()) bindings->Refresh();
}

ZS_REFLECT(InvisibleEasterEgg) {
    using E = InvisibleEasterEgg;
    type.Base<engine::Behaviour>()
        .Field("colorBinding", &E::colorBinding)
        .Field("avatarData", &E::avatarData)
        .Method("ActivateEasterEgg", &E::ActivateEasterEgg);
}
