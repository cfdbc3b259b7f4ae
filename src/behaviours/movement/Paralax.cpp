/*
 * Sets x each frame from the target's x, leaving y and z alone.
 */
#include "behaviours/movement/Paralax.h"

#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void Paralax::Update() {
    const engine::SceneObject* target = Target.Get();
    if (!target) return;
    engine::Transform* t = Owner()->GetTransform();
    engine::Vector3 p = t->Position();
    // Computed afresh, so no error builds up: rate 0.5 and target x 4 give kOffset - 2.
    p.x = kOffset - rate * target->GetTransform()->Position().x;
    t->SetPosition(p);
}

ZS_REFLECT(Paralax) {
    type.Base<engine::Behaviour>().Field("Target", &Paralax::Target).Field("rate", &Paralax::rate);
}
