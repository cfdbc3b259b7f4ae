#include "engine/physics/Contacts3D.h"

#include "engine/physics/Collider3D.h"
#include "engine/physics/HandlerMessages.h"

namespace engine {
namespace {

void Send(Collider& a, Collider& b, bool begin) {
    const bool trigger = a.IsTrigger() || b.IsTrigger();
    Ref<Collider> refs[2] = {&a, &b};
    for (int side = 0; side < 2; ++side) {
        Collider* self = refs[side].Get();
        Collider* other = refs[1 - side].Get();
        if (!self) continue;
        if (trigger) {
            SendToHandlers<ITriggerHandler3D>(self->Owner(), [&](ITriggerHandler3D* h) {
                begin ? h->OnTriggerEnter(other) : h->OnTriggerExit(other);
            });
            continue;
        }
        const Collision collision{other, self};
        SendToHandlers<ICollisionHandler3D>(self->Owner(), [&](ICollisionHandler3D* h) {
            begin ? h->OnCollisionEnter(collision) : h->OnCollisionExit(collision);
        });
    }
}

} // namespace

SceneObject* Collision::Object() const { return collider ? collider->Owner() : nullptr; }

void Contacts3D::Begin(Collider& a, Collider& b) { Send(a, b, true); }
void Contacts3D::End(Collider& a, Collider& b) { Send(a, b, false); }

} // namespace engine
