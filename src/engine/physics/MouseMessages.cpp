#include "engine/physics/MouseMessages.h"

#include "engine/camera/Camera.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/transform/Transform.h"

#include <vector>

namespace engine {
namespace {

// The messages of one world, in the world's subsystem slot.
class Dispatcher {
public:
    explicit Dispatcher(World& world) : world_(world) {
        // Input latches its state at frame start first, so the messages see this frame's buttons.
        frameHook_ = world.FrameStarted.Add([this] { Dispatch(); });
    }
    ~Dispatcher() { world_.FrameStarted.Remove(frameHook_); }
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    void ForgetPress() { pressed_.Reset(); }

    // The handlers are held by handle: one may destroy another of the same object. The lists are
    // reused, so a held drag allocates nothing; messages are sent only from Dispatch, never nested.
    template <void (IMouseHandler::*Message)()> void Send(Behaviour* c) {
        if (!c) return;
        found_.clear();
        c->Owner()->GetComponents(found_);
        handlers_.clear();
        for (auto* h : found_)
            if (auto* b = dynamic_cast<Behaviour*>(h)) handlers_.emplace_back(b);
        for (const Ref<Behaviour>& ref : handlers_) {
            Behaviour* b = ref.Get();
            if (!b || !b->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<IMouseHandler*>(b);
            Guarded(b, [&] { (h->*Message)(); });
            if (!ref) return;
        }
    }

private:
    // The 2D top collider at the pointer's world point, or the nearest 3D hit along the camera's ray when
    // that lies nearer than the 2D collider's plane.
    Behaviour* Over() {
        const Vector2 screen = Input::MousePosition();
        Collider2D* over2D = nullptr;
        if (auto* physics = PhysicsWorld2D::Find(&world_)) {
            physics->CollidersUnder(Physics2D::ScreenToWorld(screen), under_);
            if (!under_.empty()) over2D = under_.front();
        }
        const Camera* cam = Physics3D::HasColliders(&world_) ? Camera::Main() : nullptr;
        if (!cam) return over2D;
        const Ray ray = cam->ScreenPointToRay(Vector3(screen));
        const RaycastHit hit = Physics3D::Raycast(&world_, ray, Physics3D::kInfinity, Physics2D::kAllLayers);
        if (!hit) return over2D;
        if (over2D && ray.direction.z != 0) {
            const float planeDistance =
                (over2D->Owner()->GetTransform()->Position().z - ray.origin.z) / ray.direction.z;
            if (planeDistance <= hit.distance) return over2D;
        } else if (over2D) {
            return over2D;
        }
        return hit.collider;
    }

    void Dispatch() {
        const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
                   up = Input::GetMouseButtonUp(0);
        if (!down && !held && !up && !pressed_) return;
        Behaviour* over = Over();
        if (down) {
            pressed_.Reset(over);
            Send<&IMouseHandler::OnMouseDown>(over);
        } else if (held) {
            Send<&IMouseHandler::OnMouseDrag>(pressed_.Get());
        }
        if (up || (!held && !down)) {
            const Ref<Behaviour> pressed = pressed_;
            const bool asButton = pressed && pressed.Get() == over;
            pressed_.Reset();
            Send<&IMouseHandler::OnMouseUp>(pressed.Get());
            // The release may have destroyed the pressed collider.
            if (asButton) Send<&IMouseHandler::OnMouseUpAsButton>(pressed.Get());
        }
    }

    World& world_;
    Connection frameHook_;
    Ref<Behaviour> pressed_;
    std::vector<Collider2D*> under_;
    std::vector<IMouseHandler*> found_;
    std::vector<Ref<Behaviour>> handlers_;
};

} // namespace

void MouseMessages::Ensure(World& world) {
    world.Subsystem<Dispatcher>();
}

void MouseMessages::ForgetPress(World& world) {
    if (auto* d = world.FindSubsystem<Dispatcher>()) d->ForgetPress();
}

} // namespace engine
