// RotateWheel: the colour wheel the child turns with a drag; its body is held still while pressed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

class RotateWheel : public engine::Behaviour, public engine::IMouseHandler {
public:
    float baseAngle = 0;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::RigidbodyType2D originBodyType = engine::RigidbodyType2D::Dynamic;
    engine::SceneEvent<> onMouseDownEvent;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

protected:
    void Start() override;

private:
    /// Pointer angle in degrees about the wheel's screen position, and the offset it comes from.
    bool PointerAngle(float& degrees, engine::Vector2& offset) const;
};
