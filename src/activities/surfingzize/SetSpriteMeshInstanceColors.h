// SetSpriteMeshInstanceColors: colours sprite meshes on entering its state, and each frame if asked.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteMeshInstance.h"
#include "scripting/statemachine/StateAction.h"

#include <vector>

namespace SurfinVuvir {

class SetSpriteMeshInstanceColors : public ZestLib::StateAction {
public:
    std::vector<engine::Ref<engine::SpriteMeshInstance>> spriteMeshInstances;
    engine::Color color = engine::Color::White();
    bool everyFrame = false;

    void DoEntered() override { Apply(); }
    void Update() override {
        if (everyFrame) Apply();
    }

private:
    void Apply();
};

} // namespace SurfinVuvir
