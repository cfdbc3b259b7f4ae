// RandActivator: switches on one object of its list, drawn at random, and switches the others off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <vector>

class RandActivator : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;

    /// Empty entries are skipped; a drawn empty entry leaves every object off. An empty list does nothing.
    void ActivateRandom();
};
