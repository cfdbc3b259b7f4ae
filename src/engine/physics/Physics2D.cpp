#include "engine/physics/Physics2D.h"

#include "engine/camera/Camera.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

bool hitTriggers = true;
bool dispatching = false; // a mouse message is running; the world's entry must stay
Physics2D::ScreenToWorldFn screenToWorld = nullptr;

// The colliders of one world and its pointer state; it exists while the world has enabled colliders.
struct WorldColliders {
    World* world = nullptr;
    std::vector<Collider2D*> colliders; // in enabling order
    Connection frameHook;
    Ref<Collider2D> pressed;
    std::vector<Collider2D*> scratch;
};

std::vector<std::unique_ptr<WorldColliders>>& Worlds() {
    static std::vector<std::unique_ptr<WorldColliders>> worlds;
    return worlds;
}

WorldColliders* Find(const World* world) {
    for (auto& w : Worlds())
        if (w->world == world) return w.get();
    return nullptr;
}

bool Passes(const Collider2D* c, int layerMask) {
    if (!hitTriggers && c->IsTrigger()) return false;
    const int layer = c->Owner()->Layer();
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

void Collect(WorldColliders* w, Vector2 point, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    if (!w) return;
    for (auto it = w->colliders.rbegin(); it != w->colliders.rend(); ++it)
        if (Passes(*it, layerMask) && (*it)->OverlapPoint(point)) out.push_back(*it);
    std::stable_sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->Owner()->GetTransform()->Position().z < b->Owner()->GetTransform()->Position().z;
    });
}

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

void Forget(WorldColliders* w) {
    w->world->FrameStarted.Remove(w->frameHook);
    std::erase_if(Worlds(), [w](const auto& p) { return p.get() == w; });
}

void Dispatch(WorldColliders* w);

void MouseFrame(WorldColliders* w) {
    dispatching = true;
    Dispatch(w);
    dispatching = false;
    // A handler may have removed the last collider at once; the entry goes now that nothing uses it.
    if (w->colliders.empty()) Forget(w);
}

void Dispatch(WorldColliders* w) {
    const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
               up = Input::GetMouseButtonUp(0);
    if (!down && !held && !up && !w->pressed) return;
    Collect(w, Physics2D::ScreenToWorld(Input::MousePosition()), w->scratch, Physics2D::kAllLayers);
    Collider2D* over = w->scratch.empty() ? nullptr : w->scratch.front();
    if (down) {
        w->pressed.Reset(over);
        Send<&IMouseHandler::OnMouseDown>(over);
    } else if (held) {
        Send<&IMouseHandler::OnMouseDrag>(w->pressed.Get());
    }
    if (up || (!held && !down)) {
        Collider2D* pressed = w->pressed.Get();
        w->pressed.Reset();
        Send<&IMouseHandler::OnMouseUp>(pressed);
        if (pressed && pressed == over) Send<&IMouseHandler::OnMouseUpAsButton>(pressed);
    }
}

} // namespace

void Physics2D::Register(Collider2D* collider) {
    World* world = collider->GetWorld();
    WorldColliders* w = Find(world);
    if (!w) {
        Worlds().push_back(std::make_unique<WorldColliders>());
        w = Worlds().back().get();
        w->world = world;
        // Input latches its state at frame start first, so the messages see this frame's buttons.
        w->frameHook = world->FrameStarted.Add([w] { MouseFrame(w); });
    }
    if (std::find(w->colliders.begin(), w->colliders.end(), collider) == w->colliders.end())
        w->colliders.push_back(collider);
    PhysicsWorld2D::Get(world).AddCollider(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    if (auto* physics = PhysicsWorld2D::Find(collider->GetWorld())) physics->RemoveCollider(collider);
    WorldColliders* w = Find(collider->GetWorld());
    if (!w) return;
    std::erase(w->colliders, collider);
    if (w->colliders.empty() && !dispatching) Forget(w);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    if (auto* physics = PhysicsWorld2D::Find(World::Current())) {
        WorldColliders* w = Find(World::Current());
        std::vector<Collider2D*> local;
        auto& out = w ? w->scratch : local;
        return physics->OverlapPointAll(point, layerMask, out) ? out.front() : nullptr;
    }
    WorldColliders* w = Find(World::Current());
    if (!w) return nullptr;
    Collect(w, point, w->scratch, layerMask);
    return w->scratch.empty() ? nullptr : w->scratch.front();
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, int layerMask) {
    if (auto* physics = PhysicsWorld2D::Find(World::Current())) return physics->OverlapPointAll(point, layerMask, out);
    Collect(Find(World::Current()), point, out, layerMask);
    return static_cast<int>(out.size());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    if (auto* physics = PhysicsWorld2D::Find(World::Current())) return physics->Raycast(origin, direction, distance, layerMask);
    RaycastHit2D best;
    WorldColliders* w = Find(World::Current());
    const Vector2 dir = direction.Normalized();
    if (!w || dir == Vector2::Zero() || !(distance >= 0)) return best;
    for (auto it = w->colliders.rbegin(); it != w->colliders.rend(); ++it) {
        if (!Passes(*it, layerMask)) continue;
        const auto hit = (*it)->Raycast(origin, dir, distance);
        if (hit && (!best || hit->distance < best.distance))
            best = {*it, hit->point, hit->normal, hit->distance,
                    std::isfinite(distance) && distance > 0 ? hit->distance / distance : 0};
    }
    return best;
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
