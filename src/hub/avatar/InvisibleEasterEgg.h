// InvisibleEasterEgg: makes the avatar's three colours transparent black.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AvatarData;
namespace ZestLib {
class RefreshBindingsInChildren;
}

class InvisibleEasterEgg : public engine::Behaviour {
public:
    engine::Ref<ZestLib::RefreshBindingsInChildren> colorBinding;
    engine::Ref<AvatarData> avatarData;

    void ActivateEasterEgg();
};
