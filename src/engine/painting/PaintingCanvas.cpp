/*
 * Paints into a pixel array in memory and copies it, multiplied by the mask, into the texture the
 * sprite renderer shows. Update turns the held mouse button into strokes or a fill. Changes to the
 * paint widen a dirty rectangle through Touch; Compose uploads that rectangle and empties it. A
 * stroke first marks its reachable pixels in area_, and Stamp paints only those. Awake or
 * SetMaskImage must have sized the arrays before a stroke begins.
 */
#include "engine/painting/PaintingCanvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shared by all canvases and null until SetFillHook runs; FillAt logs an error while it is null.
PaintingCanvas::FillHook fillHook = nullptr;

// Multiplies two channels as fractions of 255, rounded: 255 leaves the other value as it is, 0
// gives 0, and 128 times 128 gives 64.
std::uint8_t Times(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }
} // namespace

void PaintingCanvas::SetFillHook(FillHook hook) { fillHook = hook; }
PaintingCanvas::FillHook PaintingCanvas::GetFillHook() { return fillHook; }

// NaN would pass through std::max, because comparisons with it are false, so it is caught first.
void PaintingCanvas::SetBrushSize(float size) { brushSize_ = std::isfinite(size) ? std::max(size, 1.0f) : 1.0f; }

void PaintingCanvas::Awake() {
    // The sprite has to be read here, before Result puts the canvas's own sprite on the renderer.
    if (auto* renderer = Owner()->GetComponent<SpriteRenderer>()) lineDrawing_ = renderer->GetSprite();
    // A nonzero width_ means a mask was set before Awake; its size and pixels are then kept.
    if (width_ == 0) Resize(std::max(width, 1), std::max(height, 1));
}

void PaintingCanvas::Resize(int w, int h) {
    width_ = w;
    height_ = h;
    const auto n = static_cast<std::size_t>(w) * h;
    paint_.assign(n, Color32{255, 255, 255, 255});
    area_.assign(n, 0);
    mask_.clear();
    // Dropping the texture makes the next Result build one of the new size and give the renderer a
    // new sprite.
    result_.reset();
    stroking_ = false;
    dirtyMinX_ = dirtyMinY_ = 0;
    dirtyMaxX_ = w - 1, dirtyMaxY_ = h - 1;
}

void PaintingCanvas::SetMaskImage(const std::shared_ptr<Texture2D>& mask) {
    if (!mask || !mask->IsReadable() || mask->Width() < 1 || mask->Height() < 1) {
        Debug::LogError("PaintingCanvas: the mask is missing or not readable", this);
        return;
    }
    // Resize empties mask_, so the new pixels must be stored after it.
    Resize(mask->Width(), mask->Height());
    mask_ = mask->GetPixels32();
}

void PaintingCanvas::Clear() {
    std::fill(paint_.begin(), paint_.end(), Color32{255, 255, 255, 255});
    Touch(0, 0, width_ - 1, height_ - 1);
}

// Maps the point by its fraction of the renderer's world bounds: with bounds from x = -4 to 4 and
// a width of 1024, x = 2 gives pixel 768. The far edges count as inside, so a coordinate can equal
// width_ or height_ and callers must clamp it before using it as an index.
Vector2 PaintingCanvas::PixelOf(Vector3 worldPosition, bool& inside) const {
    inside = false;
    const auto* renderer = Owner()->GetComponent<SpriteRenderer>();
    if (!renderer) return {};
    const Bounds b = renderer->WorldBounds();
    const Vector3 size = b.Size();
    if (size.x <= 0 || size.y <= 0) return {};
    const Vector2 pixel{(worldPosition.x - b.Min().x) / size.x * width_, (worldPosition.y - b.Min().y) / size.y * height_};
    inside = pixel.x >= 0 && pixel.y >= 0 && pixel.x <= width_ && pixel.y <= height_;
    return pixel;
}

void PaintingCanvas::MarkArea(int x, int y) {
    // The pixels the stroke may paint: those reached from its start without crossing the mask's lines.
    std::fill(area_.begin(), area_.end(), 0);
    const auto start = static_cast<std::size_t>(y) * width_ + x;
    // A stroke that starts on a line gets an empty area, so its stamps paint nothing.
    if (Blocked(start)) return;
    if (mask_.empty()) {
        std::fill(area_.begin(), area_.end(), 1);
        return;
    }
    queue_.clear();
    queue_.push_back(static_cast<std::uint32_t>(start));
    area_[start] = 1;
    // Breadth-first flood: `head` moves along the queue instead of popping. A pixel is marked
    // before it is pushed, so it enters once and the queue never outgrows the canvas.
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const std::uint32_t i = queue_[head];
        const int px = static_cast<int>(i % width_), py = static_cast<int>(i / width_);
        const auto visit = [&](int nx, int ny) {
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) return;
            const auto j = static_cast<std::size_t>(ny) * width_ + nx;
            if (area_[j] || Blocked(j)) return;
            area_[j] = 1;
            queue_.push_back(static_cast<std::uint32_t>(j));
        };
        // Only the four side neighbours are visited; with diagonals, paint would slip through a
        // slanted line one pixel thick.
        visit(px, py - 1);
        visit(px, py + 1);
        visit(px - 1, py);
        visit(px + 1, py);
    }
}

void PaintingCanvas::BeginStroke(Vector2 pixel) {
    const int x = std::clamp(static_cast<int>(pixel.x), 0, width_ - 1), y = std::clamp(static_cast<int>(pixel.y), 0, height_ - 1);
    MarkArea(x, y);
    stroking_ = true;
    last_ = pixel;
    Stamp(pixel.x, pixel.y);
}

void PaintingCanvas::ContinueStroke(Vector2 pixel) {
    if (!stroking_) return BeginStroke(pixel);
    // Discs at most half a diameter apart overlap, so a fast drag leaves no gap.
    const float spacing = std::max(brushSize_ * 0.25f, 0.5f);
    const Vector2 d{pixel.x - last_.x, pixel.y - last_.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A brush of 20 gives a spacing of 5, so a move of 12 pixels takes 3 steps of 4. The loop
    // starts at 1 because last_ is already stamped, and a pointer at rest gives 0 steps, which
    // also avoids dividing by zero.
    const int steps = static_cast<int>(std::ceil(length / spacing));
    for (int s = 1; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        Stamp(last_.x + d.x * t, last_.y + d.y * t);
    }
    last_ = pixel;
}

void PaintingCanvas::Stamp(float cx, float cy) {
    const float r = brushSize_ * 0.5f, r2 = r * r;
    const int minX = std::max(static_cast<int>(std::floor(cx - r)), 0), maxX = std::min(static_cast<int>(std::ceil(cx + r)), width_ - 1);
    const int minY = std::max(static_cast<int>(std::floor(cy - r)), 0), maxY = std::min(static_cast<int>(std::ceil(cy + r)), height_ - 1);
    // A disc wholly off the canvas leaves here, before Touch could receive an inverted rectangle.
    if (minX > maxX || minY > maxY) return;
    for (int y = minY; y <= maxY; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const std::size_t row = static_cast<std::size_t>(y) * width_;
        for (int x = minX; x <= maxX; ++x) {
            // Distance is measured to the pixel's centre: for a brush of 20 at cx 100 the box
            // reaches pixel 110, whose centre is 10.5 away and so stays unpainted.
            const float dx = static_cast<float>(x) + 0.5f - cx;
            if (dx * dx + dy * dy > r2 || !area_[row + x]) continue;
            paint_[row + x] = paintColor_;
        }
    }
    Touch(minX, minY, maxX, maxY);
}

void PaintingCanvas::FillAt(Vector2Int pixel) {
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= width_ || pixel.y >= height_) return;
    if (!fillHook) {
        Debug::LogError("PaintingCanvas: no fill is installed", this);
        return;
    }
    fillHook(paint_, width_, height_, pixel.x, pixel.y, paintColor_, mask_);
    // The hook does not report which pixels it changed, so the whole canvas is marked.
    Touch(0, 0, width_ - 1, height_ - 1);
}

void PaintingCanvas::Touch(int minX, int minY, int maxX, int maxY) {
    // A maximum below the minimum means nothing is dirty. The new rectangle then replaces the old
    // values, as merging would stretch it to a stale minimum.
    if (dirtyMaxX_ < dirtyMinX_) {
        dirtyMinX_ = minX, dirtyMinY_ = minY, dirtyMaxX_ = maxX, dirtyMaxY_ = maxY;
        return;
    }
    dirtyMinX_ = std::min(dirtyMinX_, minX), dirtyMinY_ = std::min(dirtyMinY_, minY);
    dirtyMaxX_ = std::max(dirtyMaxX_, maxX), dirtyMaxY_ = std::max(dirtyMaxY_, maxY);
}

const std::shared_ptr<Texture2D>& PaintingCanvas::Result() {
    if (!result_) {
        result_ = std::make_shared<Texture2D>(width_, height_);
        result_->SetFilterMode(FilterMode::Point);
        // The new texture holds none of the paint yet, so all of it must be uploaded, whatever was
        // dirty before.
        Touch(0, 0, width_ - 1, height_ - 1);
        // Pixels per unit grow with the canvas width: a drawing 512 wide at 100 and a canvas 1024
        // wide at 200 both span 5.12 units.
        if (auto* renderer = Owner()->GetComponent<SpriteRenderer>()) {
            // Shown at the line drawing's size and place.
            const float ppu = lineDrawing_ ? lineDrawing_->PixelsPerUnit() * static_cast<float>(width_) / std::max(lineDrawing_->GetRect().width, 1.0f) : 100;
            const Vector2 pivot = lineDrawing_ ? lineDrawing_->NormalizedPivot() : Vector2{0.5f, 0.5f};
            renderer->SetSprite(Sprite::Create(result_, {0, 0, static_cast<float>(width_), static_cast<float>(height_)}, pivot, ppu));
        }
    }
    Compose();
    return result_;
}

void PaintingCanvas::Compose() {
    if (!result_ || dirtyMaxX_ < dirtyMinX_) return;
    const RectInt block{dirtyMinX_, dirtyMinY_, dirtyMaxX_ - dirtyMinX_ + 1, dirtyMaxY_ - dirtyMinY_ + 1};
    upload_.resize(static_cast<std::size_t>(block.width) * block.height);
    std::size_t k = 0;
    for (int y = block.y; y < block.y + block.height; ++y)
        for (int x = block.x; x < block.x + block.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            Color32 c = paint_[i];
            if (!mask_.empty()) c = {Times(c.r, mask_[i].r), Times(c.g, mask_[i].g), Times(c.b, mask_[i].b), 255};
            upload_[k++] = Color(c);
        }
    result_->SetPixels(block, upload_);
    result_->Apply(block);
    // Minimums are never below 0, so -1 in the maximums is enough to mark the rectangle empty.
    dirtyMaxX_ = dirtyMaxY_ = -1;
}

void PaintingCanvas::Update() {
    const bool held = Input::GetMouseButton(0);
    if (!held) {
        // Releasing the button ends the stroke, so the next press marks a fresh area.
        stroking_ = false;
    } else if (Input::GetMouseButtonDown(0) || stroking_) {
        const Camera* camera = Camera::Main();
        if (camera) {
            const Vector2 mouse = Input::MousePosition();
            // The canvas's distance from the camera along z, so that the mouse position is
            // projected onto the canvas's plane.
            const float depth = Owner()->GetTransform()->Position().z - camera->Owner()->GetTransform()->Position().z;
            bool inside = false;
            // `inside` matters only for starting: a running stroke goes on past the edge, while a
            // press that began outside does not become a stroke when dragged in. A fill leaves
            // stroking_ false, so it runs once per press.
            const Vector2 pixel = PixelOf(camera->ScreenToWorldPoint({mouse.x, mouse.y, depth}), inside);
            if (stroking_)
                ContinueStroke(pixel);
            else if (inside && mode_ == Mode::Fill)
                FillAt({std::min(static_cast<int>(pixel.x), width_ - 1), std::min(static_cast<int>(pixel.y), height_ - 1)});
            else if (inside)
                BeginStroke(pixel);
        }
    }
    // Runs every frame, but Compose returns at once when nothing is dirty.
    Result();
}

} // namespace engine

ZS_REFLECT(engine::PaintingCanvas) {
    using C = engine::PaintingCanvas;
    // BrushSize goes through its setter, so loaded values get the same lower limit as those set in
    // code.
    type.Base<engine::Behaviour>()
        .Field("width", &C::width)
        .Field("height", &C::height)
        .SerializedProperty("BrushSize", &C::BrushSize, &C::SetBrushSize)
        .Method("SetBrushSize", &C::SetBrushSize)
        .Method("SetFillMode", &C::SetFillMode)
        .Method("SetBrushMode", &C::SetBrushMode)
        .Method("Clear", &C::Clear);
}
