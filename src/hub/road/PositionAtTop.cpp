/*
 * Sets a rectangle's y once from its height: 100 high gives y = -50. Objects without a rectangle
 * stay where they are.
 */
#include "hub/road/PositionAtTop.h"

#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

void PositionAtTop::Start() {
    engine::Transform* t = Owner()->GetTransform();
    const engine::RectTransform* rect = t->AsRect();
    if (!rect) return;
    engine::Vector3 p = t->Position();
    p.y = -0.5f * rect->GetRect().height;
    t->SetPosition(p);
}

ZS_REFLECT(PositionAtTop) { type.Base<engine::Behaviour>(); }
