// SetChildrenActiveOnAwake: switches every child of its object on or off when the component is created.
#pragma once

#include "engine/core/Component.h"

namespace ZestLib {

class SetChildrenActiveOnAwake : public engine::Behaviour {
public:
    bool active = false;

    void Awake() override;
};

} // namespace ZestLib
