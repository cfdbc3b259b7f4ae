// Physics2D: the collider registry seams, the pointer messages and the query settings.
#include "engine/physics/Physics2D.h"

#include "engine/camera/Camera.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <vector>

namespace engine {
namespace {

bool hitTriggers = true;
Physics2D::ScreenToWorldFn screenToWorld = nullptr;

template <void (IMouseHandler::*Message)()> void Send(Collider2D* c) {
    if (!c) return;
    std::vector<IMouseHandler*> handlers;
    c->Owner()->GetComponents(handlers);
    for (auto* h : handlers) {
        auto* b = dynamic_cast<Behaviour*>(h);
        if (!b || !b->IsActiveAndEnabled()) continue;
        Ref<Behaviour> alive(b);
        Guarded(b, [&] { (h->*Message)(); });
        if (!alive) return;
    }
}

// The mouse messages of one world: made with its first collider, in the world's subsystem slot.
class PointerMessages2D {
public:
    explicit PointerMessages2D(World& world) : world_(world) {
        // Input latches its state at frame start first, so the messages see this frame's buttons.
        frameHook_ = world.FrameStarted.Add([this] { Dispatch(); });
    }
    ~PointerMessages2D() { world_.FrameStarted.Remove(frameHook_); }
    PointerMessages2D(const PointerMessages2D&) = delete;
    PointerMessages2D& operator=(const PointerMessages2D&) = delete;

    /// A press does not outlive the world's last collider.
    void ForgetPress() { pressed_.Reset(); }

private:
    void Dispatch() {
        const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
                   up = Input::GetMouseButtonUp(0);
        if (!down && !held && !up && !pressed_) return;
        auto* physics = PhysicsWorld2D::Find(&world_);
        if (!physics) return;
        physics->CollidersUnder(Physics2D::ScreenToWorld(Input::MousePosition()), under_);
        Collider2D* over = under_.empty() ? nullptr : under_.front();
        if (down) {
            pressed_.Reset(over);
            Send<&IMouseHandler::OnMouseDown>(over);
        } else if (held) {
            Send<&IMouseHandler::OnMouseDrag>(pressed_.Get());
        }
        if (up || (!held && !down)) {
            Collider2D* pressed = pressed_.Get();
            pressed_.Reset();
            Send<&IMouseHandler::OnMouseUp>(pressed);
            if (pressed && pressed == over) Send<&IMouseHandler::OnMouseUpAsButton>(pressed);
        }
    }

    World& world_;
    Connection frameHook_;
    Ref<Collider2D> pressed_;
    std::vector<Collider2D*> under_;
};

} // namespace

void Physics2D::Register(Collider2D* collider) {
    World* world = collider->GetWorld();
    world->Subsystem<PointerMessages2D>();
    PhysicsWorld2D::Get(world).AddCollider(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    auto* physics = PhysicsWorld2D::Find(collider->GetWorld());
    if (!physics) return;
    physics->RemoveCollider(collider);
    if (physics->ColliderCount() == 0)
        if (auto* pointer = collider->GetWorld()->FindSubsystem<PointerMessages2D>()) pointer->ForgetPress();
}

bool Physics2D::QueriesHitTriggers() {
    return hitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool on) {
    hitTriggers = on;
}
void Physics2D::SetScreenToWorld(ScreenToWorldFn fn) {
    screenToWorld = fn;
}
Vector2 Physics2D::ScreenToWorld(Vector2 screen) {
    if (screenToWorld) return screenToWorld(screen);
    if (const Camera* cam = Camera::Main()) return Vector2(cam->ScreenToWorldPoint(Vector3(screen)));
    return screen;
}

} // namespace engine

ZS_REFLECT(engine::RaycastHit2D) {
    using engine::RaycastHit2D;
    type.Field("collider", &RaycastHit2D::collider)
        .Field("point", &RaycastHit2D::point)
        .Field("normal", &RaycastHit2D::normal)
        .Field("distance", &RaycastHit2D::distance)
        .Field("fraction", &RaycastHit2D::fraction);
}

ZS_REFLECT(engine::Physics2D) {
    using engine::Physics2D;
    type.StaticField("AllLayers", &Physics2D::kAllLayers)
        .Method("OverlapPoint", &Physics2D::OverlapPoint)
        .Method("Raycast", &Physics2D::Raycast)
        .Property("QueriesHitTriggers", &Physics2D::QueriesHitTriggers, &Physics2D::SetQueriesHitTriggers);
}
