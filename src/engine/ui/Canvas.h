// Canvas: the root of a UI tree, laid over the screen, set before a camera, or placed in the world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/ui/CanvasScaler.h"

#include <string>

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// A root canvas in a screen-space mode drives its RectTransform to cover the screen (overlay: one unit per
/// pixel over the scale factor, origin at the bottom left) or the camera's view at PlaneDistance. Without a
/// world camera the camera mode behaves as the overlay. The geometry is applied on enable, at the start of
/// each frame and by Refresh.
class Canvas : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode m);
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* c);
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    /// A nested canvas sorts by its own order only when it overrides.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    /// Screen pixels per canvas unit (screen-space modes); set by a CanvasScaler when there is one.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    bool IsRootCanvas() const;
    /// The outermost enabled canvas above (or this one).
    Canvas* RootCanvas();
    /// The canvas whose sorting applies to this one's content.
    const Canvas* SortingCanvas() const;
    /// The pixel size covered: the camera's pixel rectangle in camera mode, else the screen.
    Vector2 PixelSize() const;
    RectTransform* GetRectTransform() const;

    /// The nearest active and enabled canvas on the object or above it, or nullptr.
    static Canvas* FindCanvas(const SceneObject* object);

    /// Applies the scaler and the screen or camera geometry now.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasScaler;
    void SetScaler(CanvasScaler* s) { scaler_ = s; }

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    Ref<CanvasScaler> scaler_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    Connection frameHook_;
};

} // namespace engine
