/*
 * Keeps a root screen-space canvas's RectTransform matched to the screen or to a camera's view.
 * The setters for mode, camera, distance and scale end in Refresh, which also runs on enable and
 * from a FrameStarted hook, so a resized screen or moved camera is picked up at a later frame
 * start. Refresh takes the pixel size, lets an enabled CanvasScaler overwrite the scale factor,
 * then derives size, position, rotation and scale. World-space, nested and disabled canvases are
 * left as they are.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

void Canvas::SetRenderMode(CanvasRenderMode m) {
    renderMode_ = m;
    Refresh();
}

void Canvas::SetWorldCamera(Camera* c) {
    worldCamera_ = c;
    Refresh();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    Refresh();
}

void Canvas::SetScaleFactor(float f) {
    // Zero, negative and NaN factors become 1, since Refresh divides by this value. On a canvas
    // that Refresh drives, an enabled scaler replaces it at once.
    scaleFactor_ = f > 0 ? f : 1;
    Refresh();
}

bool Canvas::IsRootCanvas() const {
    const SceneObject* p = Owner()->Parent();
    return !p || !FindCanvas(p);
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // The walk does not stop at the first match, so the last enabled canvas met, the outermost
    // one, wins.
    for (SceneObject* p = Owner()->Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
    return root;
}

const Canvas* Canvas::SortingCanvas() const {
    if (overrideSorting_) return this;
    const SceneObject* p = Owner()->Parent();
    const Canvas* above = p ? FindCanvas(p) : nullptr;
    // The recursion climbs from canvas to canvas until one overrides sorting or has no enabled
    // canvas above it.
    return above ? above->SortingCanvas() : this;
}

Vector2 Canvas::PixelSize() const {
    // Camera mode without a camera falls through to the screen size, in step with the overlay
    // placement that Refresh then uses.
    if (renderMode_ == CanvasRenderMode::ScreenSpaceCamera)
        if (const Camera* cam = WorldCamera()) return cam->PixelRect().Size();
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

RectTransform* Canvas::GetRectTransform() const { return Owner()->GetTransform()->AsRect(); }

Canvas* Canvas::FindCanvas(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

void Canvas::Awake() {
    // Refresh gives up without a rect, so one is added when the object has a plain transform.
    if (!Owner()->GetTransform()->AsRect()) Owner()->AddComponent<RectTransform>();
    // Finds a scaler that is already enabled; one enabled later registers itself through
    // SetScaler.
    if (auto* s = GetComponent<CanvasScaler>(); s && s->IsActiveAndEnabled()) scaler_ = s;
}

void Canvas::OnEnable() {
    if (World* w = GetWorld()) frameHook_ = w->FrameStarted.Add(this, [this] { Refresh(); });
    Refresh();
}

void Canvas::OnDisable() {
    // The callback captures this, so it is removed with the connection kept from OnEnable.
    if (World* w = GetWorld()) w->FrameStarted.Remove(frameHook_);
    frameHook_ = {};
}

void Canvas::Refresh() {
    if (renderMode_ == CanvasRenderMode::WorldSpace || !IsActiveAndEnabled() || !IsRootCanvas()) return;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Vector2 pixels = PixelSize();
    if (CanvasScaler* s = scaler_.Get(); s && s->IsActiveAndEnabled()) {
        const float f = s->ComputeScaleFactor(pixels);
        // A zero, negative, infinite or NaN result becomes 1, because the size below is divided by
        // it.
        scaleFactor_ = f > 0 && std::isfinite(f) ? f : 1;
        referencePixelsPerUnit_ = s->ComputeReferencePixelsPerUnit();
    }
    // For example, 1920x1080 pixels at factor 2 give a 960x540 rect, scaled by 2 and centred at
    // (960, 540).
    const Vector2 size = pixels / scaleFactor_;
    Vector3 position{pixels.x / 2, pixels.y / 2, 0};
    Quaternion rotation;
    float scale = scaleFactor_;
    const Camera* cam = renderMode_ == CanvasRenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
    if (cam) {
        const Transform* t = cam->Owner()->GetTransform();
        position = t->Position() + t->Forward() * planeDistance_;
        rotation = t->Rotation();
        // Height of the view at the plane. A 60 degree field of view at distance 100 sees 2 * 100
        // * tan(30°) = 115.47 units, so a rect 1080 high is scaled by about 0.107.
        const float visibleHeight = cam->Orthographic()
                                        ? 2 * cam->OrthographicSize()
                                        : 2 * planeDistance_ * std::tan(cam->FieldOfView() * Mathf::Deg2Rad / 2);
        scale = size.y > 0 ? visibleHeight / size.y : 1;
    }
    // Written only when different: every write invalidates the whole UI tree below.
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    // The position computed above is the centre of the rect, which is right only with a centred
    // pivot.
    if (rt->Pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->LocalScale() != Vector3(scale, scale, scale)) rt->SetLocalScale({scale, scale, scale});
    // Small tolerances keep rounding noise from causing a write every frame; the first one is a
    // squared distance, so it stands for 1e-5 units.
    if ((rt->Position() - position).SqrMagnitude() > 1e-10f || Quaternion::Angle(rt->Rotation(), rotation) > 1e-4f)
        rt->SetPositionAndRotation(position, rotation);
}

} // namespace engine

ZS_REFLECT(engine::CanvasRenderMode) {
    using M = engine::CanvasRenderMode;
    // Registered as RenderMode, not under its C++ name.
    type.Name("RenderMode")
        .Enum("ScreenSpaceOverlay", M::ScreenSpaceOverlay)
        .Enum("ScreenSpaceCamera", M::ScreenSpaceCamera)
        .Enum("WorldSpace", M::WorldSpace);
}

ZS_REFLECT(engine::Canvas) {
    using engine::Canvas;
    // ScaleFactor and ReferencePixelsPerUnit are plain properties, unlike the settings above them;
    // Refresh can overwrite both from a scaler.
    type.Base<engine::Behaviour>()
        .SerializedProperty("RenderMode", &Canvas::RenderMode, &Canvas::SetRenderMode)
        .SerializedProperty("WorldCamera", &Canvas::WorldCamera, &Canvas::SetWorldCamera)
        .SerializedProperty("PlaneDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance)
        .SerializedProperty("SortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
        .SerializedProperty("SortingLayerName", &Canvas::SortingLayerName, &Canvas::SetSortingLayerName)
        .SerializedProperty("OverrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting)
        .Property("ScaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor)
        .Property("ReferencePixelsPerUnit", &Canvas::ReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit)
        .Property("IsRootCanvas", &Canvas::IsRootCanvas)
        .Property("RootCanvas", &Canvas::RootCanvas);
}
