// Camera: what part of the world is seen and where on the screen, with the conversions between them.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <vector>

namespace engine {

/// Looks along its transform's forward (+Z) with its up (+Y); the transform's scale is ignored.
/// Viewport coordinates run 0..1 across the camera's viewport rectangle, screen coordinates are pixels
/// from the bottom left; in both, z is the distance in front of the camera along its forward.
class Camera : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    static constexpr const char* kMainTag = "MainCamera";

    ~Camera() override;

    /// The first enabled camera of the current world tagged "MainCamera", or nullptr. Cached.
    static Camera* Main();
    /// The enabled cameras of every world, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    /// Half the viewport's height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float v) { orthographicSize_ = v; }
    /// Vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float v) { fieldOfView_ = v; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    /// The part of the target it draws into, in 0..1 of the target's size.
    const Rect& ViewportRect() const { return viewport_; }
    void SetViewportRect(const Rect& r) { viewport_ = r; }
    /// Cameras draw in increasing depth.
    float Depth() const { return depth_; }
    void SetDepth(float v) { depth_ = v; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    /// Size of the target it draws into; zero (the default) means the screen.
    void SetTargetSize(int width, int height) { targetWidth_ = width, targetHeight_ = height; }

    /// The viewport in target pixels, clipped to the target.
    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }
    /// Width over height of the pixel rectangle.
    float Aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// From the near plane through the point, into the scene.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

    /// World to eye space, with the eye looking down -Z (for drawing).
    Matrix4x4 WorldToCameraMatrix() const;
    /// Eye space to clip space.
    Matrix4x4 ProjectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half the view's width and height at unit distance (perspective) or in world units (orthographic).
    Vector2 HalfExtent() const;

    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Rect viewport_{0, 0, 1, 1};
    float depth_ = 0;
    Color background_ = Color::Black();
    int cullingMask_ = -1;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
};

} // namespace engine
