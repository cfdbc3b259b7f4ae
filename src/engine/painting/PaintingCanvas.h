// PaintingCanvas: a picture painted with a round brush or by fill taps, shown by the sprite renderer on
// the same object; a mask's opaque black lines bound the paint and are drawn over it.
#pragma once

#include "engine/core/Component.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class SpriteRenderer;

/// The paint layer starts white; what is shown (and saved) is the paint times the mask, so the lines and
/// their soft edges sit over the paint. A brush stroke paints only the area of the mask it started in, so
/// a drag across a line leaves the far side as it was. Pointer input (main camera) drives it: in brush
/// mode a press starts a stroke whose discs are stamped along the pointer's path between frames; in fill
/// mode a press runs the fill hook on the paint with the mask as stencil.
class PaintingCanvas : public Behaviour {
public:
    enum class Mode { Brush, Fill };
    /// Fills the area of (x, y) in `paint` (rows from the bottom up) with `color`; `mask` is empty or one
    /// pixel per pixel. Filled by a higher level at start-up.
    using FillHook = void (*)(std::span<Color32> paint, int width, int height, int x, int y, Color32 color,
                              std::span<const Color32> mask);
    static void SetFillHook(FillHook hook);
    static FillHook GetFillHook();

    /// Size of a canvas without a mask.
    int width = 1024;
    int height = 768;

    Color32 PaintColor() const { return paintColor_; }
    void SetPaintColor(Color32 color) { paintColor_ = color; }
    /// Brush diameter in canvas pixels; at least 1.
    float BrushSize() const { return brushSize_; }
    void SetBrushSize(float size);
    Mode GetMode() const { return mode_; }
    void SetFillMode() { mode_ = Mode::Fill; }
    void SetBrushMode() { mode_ = Mode::Brush; }

    /// Takes the mask's size and pixels (readable; else logged and nothing changes) and clears the paint.
    void SetMaskImage(const std::shared_ptr<Texture2D>& mask);
    /// The sprite the renderer showed before the canvas took it over (the line drawing), or null.
    const std::shared_ptr<Sprite>& LineDrawing() const { return lineDrawing_; }
    /// Paint everywhere white again.
    void Clear();

    /// Canvas pixel under a world point (unclamped; inside tells whether it lies on the canvas).
    Vector2 PixelOf(Vector3 worldPosition, bool& inside) const;
    void BeginStroke(Vector2 pixel);
    void ContinueStroke(Vector2 pixel);
    void EndStroke() { stroking_ = false; }
    bool Stroking() const { return stroking_; }
    void FillAt(Vector2Int pixel);

    /// Paint times mask, readable: what the child sees and what is saved. Made on first use.
    const std::shared_ptr<Texture2D>& Result();
    std::span<const Color32> Paint() const { return paint_; }
    std::span<const Color32> Mask() const { return mask_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Resize(int w, int h);
    void Stamp(float cx, float cy);
    void Touch(int minX, int minY, int maxX, int maxY);
    void MarkArea(int x, int y);
    void Compose();
    bool Blocked(std::size_t i) const { return !mask_.empty() && mask_[i] == Color32{0, 0, 0, 255}; }

    int width_ = 0, height_ = 0;
    Color32 paintColor_{255, 0, 0, 255};
    float brushSize_ = 20;
    Mode mode_ = Mode::Brush;
    std::vector<Color32> paint_, mask_;
    // The stroke's area: 1 where the brush may paint.
    std::vector<std::uint8_t> area_;
    std::vector<std::uint32_t> queue_;
    bool stroking_ = false;
    Vector2 last_;
    std::shared_ptr<Sprite> lineDrawing_;
    std::shared_ptr<Texture2D> result_;
    int dirtyMinX_ = 0, dirtyMinY_ = 0, dirtyMaxX_ = -1, dirtyMaxY_ = -1;
    std::vector<Color> upload_;
};

} // namespace engine
