// FloodFillByTime: a tap on the painting board fills the area under it, spread over frames by a pixel
// budget, each step uploading only the box of pixels it changed.
#pragma once

#include "reading/painting/TextureExtension.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class SpriteRenderer;
class Texture2D;
} // namespace engine

class FloodFillByTime : public engine::Behaviour {
public:
    engine::Color fillColor = engine::Color::White();
    /// Pixel budget of a frame: at most speed - 1 pixels are filled in one frame; below 2 counts as 2.
    int speed = 1000;
    /// Shows `target`; its world bounds map the pointer to pixels.
    engine::Ref<engine::SpriteRenderer> PaintingBoard;

    /// The texture to fill (readable); when none is set at start, the board's sprite's texture.
    const std::shared_ptr<engine::Texture2D>& Target() const { return target_; }
    void SetTarget(std::shared_ptr<engine::Texture2D> texture) { target_ = std::move(texture); }
    void SetColor(engine::Color color) { fillColor = color; }
    /// The colour of the second sprite renderer on or below `source`, in hierarchy order.
    void SetColor(const engine::SceneObject* source);
    void ClearColor() { fillColor = engine::Color::White(); }
    /// Starts a fill at the pointer's place on the board (main camera).
    void HandleFloodFill();
    /// Starts a fill at a world point on the board.
    void FloodFillAt(engine::Vector3 worldPosition);
    /// No fill is running.
    bool ColorEditable() const { return !canBeFloodFilled_; }

    /// Remaining budget of this frame, and where the fill resumes.
    int LeftPixelsPerFrame() const { return leftPixelsPerFrame_; }
    engine::Vector2Int PixelsCoordinate() const { return pixelsCoordinate_; }

protected:
    void Start() override;
    void Update() override;

private:
    int Speed() const;
    /// At 1 no pixel would ever be filled and the fill would never end.
    void WarnOfSpeed() const;
    void Step();
    /// Paints (x, y) and queues its unfilled, non-black neighbours above and below.
    void FillPixel(int x, int y);
    bool Open(int x, int y) const;
    void Enqueue(int x, int y) { queue_.push_back(TextureExtension::Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}.Packed()); }
    void Upload();

    std::shared_ptr<engine::Texture2D> target_;
    bool canBeFloodFilled_ = false;
    int leftPixelsPerFrame_ = 0;
    engine::Vector2Int pixelsCoordinate_;
    int width_ = 0, height_ = 0;
    std::vector<engine::Color32> colors_;
    std::vector<std::uint8_t> checked_;
    // A FIFO of packed points: taken from head_, compacted when the taken part grows past the rest.
    std::vector<std::uint32_t> queue_;
    std::size_t head_ = 0;
    engine::Color32 fill32_;
    // Pixels changed since the last upload, as a box, and the buffer the box is written through.
    int dirtyMinX_ = 0, dirtyMinY_ = 0, dirtyMaxX_ = -1, dirtyMaxY_ = -1;
    std::vector<engine::Color> upload_;
};
