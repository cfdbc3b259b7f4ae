// MouseUpOut: tells the scene when a mouse press on this object's collider is released off the object.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

/// Not while the UI event system has a selected object.
class MouseUpOut : public engine::Behaviour, public engine::IMouseHandler {
public:
    /// Raised with this object when the release point lies over no collider, or over another object's.
    ZestLib::SceneObjectEvent onOutPointerUp;

    void OnMouseUp() override;
};
