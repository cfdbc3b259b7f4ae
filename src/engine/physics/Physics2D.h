// Physics2D: point and ray queries over the enabled 2D colliders of the current world, and the mouse
// messages sent to behaviours on the collider under the pointer.
#pragma once
#include "engine/math/Vector.h"
#include <limits>
#include <vector>

namespace engine {

class Collider2D;
class World;
struct ContactPoint2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    /// The distance as a share of the ray's length (0 for an unlimited ray).
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

/// Behaviours on an object with a collider get these when the pointer's primary button goes down over
/// it, while it stays held, when it comes up, and when it comes up over the same collider it went down on.
class IMouseHandler {
public:
    virtual ~IMouseHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

class Physics2D {
public:
    static constexpr int kAllLayers = ~0;
    /// The one layer filter: whether layer (0 to 31) is a bit of the mask; other layers are in no mask.
    static constexpr bool InLayerMask(int layer, int layerMask) {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
    }

    /// The top collider containing the point: nearest in z (smaller first), then the latest enabled.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
    /// Every collider containing the point, top first, into out (cleared first); returns the count.
    static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, int layerMask = kAllLayers);
    /// The nearest crossing along the ray; a collider containing the origin is hit at distance 0.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kAllLayers);
    // Angles in degrees.
    /// Every collider along the ray, nearest first (one hit per collider), into out; returns the count.
    static int RaycastAll(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& out,
                          float distance = std::numeric_limits<float>::infinity(), int layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
    static int OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& out, int layerMask = kAllLayers);
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = kAllLayers);
    static int OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::vector<Collider2D*>& out, int layerMask = kAllLayers);
    /// The point of the collider nearest to position (position itself when inside).
    static Vector2 ClosestPoint(Vector2 position, const Collider2D* collider);
    /// Contacts of the last physics step.
    static int GetContacts(const Collider2D* collider, std::vector<ContactPoint2D>& out);
    static int GetContacts(const Collider2D* collider, std::vector<Collider2D*>& out);
    static bool IsTouching(const Collider2D* a, const Collider2D* b);
    static bool IsTouchingLayers(const Collider2D* collider, int layerMask = kAllLayers);
    /// Project-wide; the next step uses it.
    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Whether the queries above see trigger colliders (on by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// How pointer positions (screen pixels) become world points for the mouse messages and the collider
    /// raycaster: the set conversion, else the main camera's, else the screen point itself.
    using ScreenToWorldFn = Vector2 (*)(Vector2 screen);
    static void SetScreenToWorld(ScreenToWorldFn fn);
    static Vector2 ScreenToWorld(Vector2 screen);

    // Called by colliders as they are enabled and disabled.
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
};

} // namespace engine
