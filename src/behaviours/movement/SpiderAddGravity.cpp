/*
 * Looks up the body once at start and, on request, makes it dynamic under normal gravity; without
 * a body the request does nothing.
 */
#include "behaviours/movement/SpiderAddGravity.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void SpiderAddGravity::Start() {
    rigid_ = GetComponent<engine::Rigidbody2D>();
}

void SpiderAddGravity::SetDynamic() {
    engine::Rigidbody2D* body = rigid_.Get();
    if (!body) return;
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(1);
    // A sleeping body is not simulated, so it could hang in place until something touched it.
    body->WakeUp();
}

ZS_REFLECT(SpiderAddGravity) {
    type.Base<engine::Behaviour>().Method("SetDynamic", &SpiderAddGravity::SetDynamic);
}
