/*
 * Delivers a 3D touch to the handlers on both objects, side a first. Begin and End pick the route:
 * with a trigger on either side they call Trigger, otherwise they build one bare Collision per
 * side and pass both through Collide to SendCollision. Both colliders are tested again between the
 * sides, because a handler can destroy either of them.
 */
#include "engine/physics/Contacts3D.h"

#include "engine/physics/Collider3D.h"
#include "engine/physics/HandlerMessages.h"

namespace engine {
namespace {

bool Gone(const Collider* c) { return !c || c->IsDestroying() || c->Owner()->IsDestroying(); }

void SendCollision(ContactPhase phase, const Collision& collision) {
    SendToHandlers<ICollisionHandler3D>(collision.otherCollider->Owner(), [&](ICollisionHandler3D* h) {
        switch (phase) {
        case ContactPhase::Enter: h->OnCollisionEnter(collision); break;
        case ContactPhase::Stay: h->OnCollisionStay(collision); break;
        case ContactPhase::Exit: h->OnCollisionExit(collision); break;
        }
    });
}

// The touch as `self` receives it, with the other side as the first argument: Bare(b, a) is a's
// view. Rigidbody, velocity and points keep their defaults.
Collision Bare(Collider& other, Collider& self) {
    Collision c;
    c.collider = &other;
    c.otherCollider = &self;
    return c;
}

} // namespace

SceneObject* Collision::Object() const { return collider ? collider->Owner() : nullptr; }

Vector3 Collision::HighestContactPoint() const {
    if (contacts.empty()) return {};
    Vector3 best = contacts.front().point;
    // The strict comparison keeps the first of several equally high points.
    for (const ContactPoint& c : contacts)
        if (c.point.y > best.y) best = c.point;
    return best;
}

void Contacts3D::Trigger(bool enter, Collider& a, Collider& b) {
    // The refs let the second pass notice a collider that the first side's handlers destroyed;
    // plain pointers could dangle by then.
    Ref<Collider> refs[2] = {&a, &b};
    for (int side = 0; side < 2; ++side) {
        Collider* self = refs[side].Get();
        Collider* other = refs[1 - side].Get();
        if (Gone(self) || Gone(other)) return;
        SendToHandlers<ITriggerHandler3D>(self->Owner(), [&](ITriggerHandler3D* h) {
            enter ? h->OnTriggerEnter(other) : h->OnTriggerExit(other);
        });
    }
}

void Contacts3D::Collide(ContactPhase phase, const Collision& toA, const Collision& toB) {
    Ref<Collider> a = toA.otherCollider, b = toB.otherCollider;
    if (Gone(a.Get()) || Gone(b.Get())) return;
    SendCollision(phase, toA);
    // The first side's handlers may have destroyed either side.
    if (Gone(a.Get()) || Gone(b.Get())) return;
    SendCollision(phase, toB);
}

void Contacts3D::Begin(Collider& a, Collider& b) {
    if (a.IsTrigger() || b.IsTrigger()) return Trigger(true, a, b);
    Collide(ContactPhase::Enter, Bare(b, a), Bare(a, b));
}

void Contacts3D::End(Collider& a, Collider& b) {
    if (a.IsTrigger() || b.IsTrigger()) return Trigger(false, a, b);
    Collide(ContactPhase::Exit, Bare(b, a), Bare(a, b));
}

} // namespace engine
