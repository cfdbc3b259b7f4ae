/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and tracks the enabled cameras. A world point is taken into the camera's own axes and
 * divided by HalfExtent, whose aspect comes from PixelRect, so target size and viewport affect
 * conversions and projection alike. Viewport coordinates run from 0 to 1 across the camera's
 * rectangle, with z as depth. Cameras enter a shared registry when enabled and leave it when
 * disabled or destroyed; Main searches it and caches the answer.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// The raw pointers stay valid because OnDisable and the destructor both take the camera out. The
// list is in order of enabling, which decides between several cameras with the main tag.
struct CameraRegistry {
    std::vector<Camera*> enabled;
    // Camera::Main's answer, valid while nothing it depends on changed.
    Camera* main = nullptr;
    const World* mainWorld = nullptr;
    std::uint64_t mainTags = 0;
    bool mainValid = false;
};

CameraRegistry& Registry() {
    static CameraRegistry r;
    return r;
}

void Forget(Camera* c) {
    auto& r = Registry();
    auto it = std::find(r.enabled.begin(), r.enabled.end(), c);
    if (it == r.enabled.end()) return;
    r.enabled.erase(it);
    r.mainValid = false;
}

// Keeps a division by a zero depth finite.
float NonZero(float d) { return d != 0 ? d : 1e-7f; }

} // namespace

Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
    auto& r = Registry();
    // A second enable adds no duplicate; Forget erases one entry, so a duplicate would be left
    // dangling.
    if (std::find(r.enabled.begin(), r.enabled.end(), this) == r.enabled.end()) r.enabled.push_back(this);
    r.mainValid = false;
}

void Camera::OnDisable() { Forget(this); }

Camera* Camera::Main() {
    auto& r = Registry();
    const World* world = World::Current();
    // A null answer is cached too, so a world without a main camera is not searched at each call.
    // A change of world, of the tag generation or of the enabled list forces a new search.
    if (r.mainValid && r.mainWorld == world && r.mainTags == SceneObject::TagGeneration()) return r.main;
    r.main = nullptr;
    for (Camera* c : r.enabled)
        if (c->GetWorld() == world && c->Owner()->CompareTag(kMainTag)) {
            r.main = c;
            break;
        }
    r.mainWorld = world;
    r.mainTags = SceneObject::TagGeneration();
    r.mainValid = true;
    return r.main;
}

const std::vector<Camera*>& Camera::AllCameras() { return Registry().enabled; }

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(targetWidth_ > 0 ? targetWidth_ : Screen::Width());
    const float h = static_cast<float>(targetHeight_ > 0 ? targetHeight_ : Screen::Height());
    // The edges are clamped, not the size: a viewport from -0.5 to 0.5 on a width of 800 gives 0
    // to 400.
    const float x0 = Mathf::Clamp01(viewport_.XMin()), x1 = Mathf::Clamp01(viewport_.XMax());
    const float y0 = Mathf::Clamp01(viewport_.YMin()), y1 = Mathf::Clamp01(viewport_.YMax());
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtent() const {
    // Half the visible height: fixed for orthographic, at depth 1 for perspective, where the
    // conversions bring in the depth themselves. A 90 degree field of view gives 1.
    const float halfH = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    return {halfH * Aspect(), halfH};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = Owner()->GetTransform();
    const Vector3 local = Quaternion::Inverse(t->Rotation()) * (world - t->Position());
    const Vector2 half = HalfExtent();
    const float scale = orthographic_ ? 1.0f : 1.0f / NonZero(local.z);
    // With a half height of 1, a perspective point at local y 2 and depth 4 gives 0.5 + 2 * 0.25 /
    // 2 = 0.75. z stays the unscaled depth.
    return {0.5f + local.x * scale / (2 * half.x), 0.5f + local.y * scale / (2 * half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = Owner()->GetTransform();
    const Vector2 half = HalfExtent();
    const float scale = orthographic_ ? 1.0f : v.z;
    // Undoes WorldToViewportPoint: y 0.75 at depth 4 and half height 1 gives back 2. In
    // perspective, depth 0 puts any viewport position at the camera itself.
    const Vector3 local{(v.x - 0.5f) * 2 * half.x * scale, (v.y - 0.5f) * 2 * half.y * scale, v.z};
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = PixelRect();
    // A rectangle without width or height gives 0 instead of dividing by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // The ray starts on the near plane; the z passed in is ignored.
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, near_});
    const Transform* t = Owner()->GetTransform();
    // Orthographic rays run parallel; perspective rays spread from the camera's position.
    const Vector3 dir = orthographic_ ? t->Forward() : origin - t->Position();
    return Ray(origin, dir);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = Owner()->GetTransform();
    const Matrix4x4 pose = Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
    // Flips z so that what lies ahead has negative z: 5 units in front becomes -5. The pose is
    // built with scale one, so the object's own scale does not distort the view.
    return Matrix4x4::Scale({1, 1, -1}) * pose.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (!orthographic_) return Matrix4x4::Perspective(fieldOfView_, Aspect(), near_, far_);
    const Vector2 half = HalfExtent();
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, near_, far_);
}

} // namespace engine

ZS_REFLECT(engine::Camera) {
    using engine::Camera;
    // "Rect" is the viewport in fractions of the target; "PixelRect" is the clamped area in
    // pixels.
    type.Base<engine::Behaviour>()
        .Property("Main", &Camera::Main)
        .SerializedProperty("Orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
        .SerializedProperty("OrthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
        .SerializedProperty("FieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .SerializedProperty("NearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .SerializedProperty("FarClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
        .Property("Rect", &Camera::ViewportRect, &Camera::SetViewportRect)
        .Property("Depth", &Camera::Depth, &Camera::SetDepth)
        .SerializedProperty("BackgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
        .Property("CullingMask", &Camera::CullingMask, &Camera::SetCullingMask)
        .Property("PixelRect", &Camera::PixelRect)
        .Property("PixelWidth", &Camera::PixelWidth)
        .Property("PixelHeight", &Camera::PixelHeight)
        .Property("Aspect", &Camera::Aspect)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint);
}
