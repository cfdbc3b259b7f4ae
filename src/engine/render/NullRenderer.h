// NullRenderer: works out what would be drawn, in draw order, without drawing any pixel.
#pragma once

#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class RenderTexture;
class World;

struct DrawCall {
    /// The renderer or the UI graphic drawn.
    Component* component = nullptr;
    Renderer* renderer = nullptr; // set for scene renderers
    Graphic* graphic = nullptr;   // set for UI graphics
    /// The outermost sorting group a renderer is drawn in, or null.
    SortingGroup* group = nullptr;
    /// The canvas whose sorting a graphic is drawn with, or null.
    Canvas* canvas = nullptr;
    int sortingLayer = 0; // the layer value and order the item sorted by
    int sortingOrder = 0;
};

/// Draw order: by sorting-layer position, then order in layer; a sorting group sorts as one item at its
/// own layer and order and keeps its renderers together, sorted among themselves (nested groups the
/// same way inside it); equal keys keep the hierarchy order (depth first, components in order).
/// A canvas in camera or world mode sorts as one item at its layer and order, its graphics in hierarchy
/// order; a nested canvas joins its parent's unless it overrides the sorting. Screen-overlay canvases
/// (and camera-mode ones without a camera) come after everything else, by layer and order.
/// Visible items only: enabled, on active objects, with something to draw.
class NullRenderer {
public:
    /// The draw order of the world's loaded scenes.
    static void Collect(const World& world, std::vector<DrawCall>& out);

    /// One frame: collects into LastFrame (the list is reused, so steady frames do not allocate).
    void Render(const World& world);
    /// Renders one camera into a render texture: the target is cleared to the camera's background
    /// (no pixels are drawn) and LastFrame holds what would be drawn into it.
    void RenderCamera(const World& world, const Camera& camera, RenderTexture& target);
    const std::vector<DrawCall>& LastFrame() const { return frame_; }
    std::uint64_t FrameCount() const { return frames_; }

private:
    std::vector<DrawCall> frame_;
    std::uint64_t frames_ = 0;
};

} // namespace engine
