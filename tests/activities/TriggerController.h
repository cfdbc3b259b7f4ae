// A controller of trigger parameters alone: with no state to leave, a set trigger stays set, so a test
// reads which triggers an activity gave an animator.
#pragma once

#include "engine/animation/AnimatorController.h"

#include <initializer_list>
#include <memory>

namespace activities_test {

inline std::shared_ptr<const engine::AnimatorController> TriggerController(std::initializer_list<const char*> names) {
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* name : names) {
        engine::AnimatorControllerParameter p;
        p.name = name;
        p.nameHash = engine::StringToHash(name);
        p.type = engine::AnimatorControllerParameterType::Trigger;
        controller->parameters.push_back(p);
    }
    return controller;
}

} // namespace activities_test
