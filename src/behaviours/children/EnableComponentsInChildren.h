// EnableComponentsInChildren: enables or disables every component of one type on its object and below it.
#pragma once

#include "engine/core/Component.h"

class EnableComponentsInChildren : public engine::Behaviour {
public:
    /// `type` is used only for its class: every behaviour of that class (or derived from it) on this
    /// object and all its descendants, inactive ones included, is switched. Nothing without a type.
    void EnableComponents(engine::Component* type) { Enable(type, true); }
    void DisableComponents(engine::Component* type) { Enable(type, false); }
    void Enable(engine::Component* type, bool enable);
};
