/*
 * Fills an area bounded by black pixels in slices, working on a copy of the texture's pixels.
 * FloodFillAt takes the copy and runs the first Step; Update then runs one Step per frame until
 * the queue is empty. Step takes start points from the queue and paints the row to the right and
 * left of each, while FillPixel queues the pixels above and below. A Step that runs out of budget
 * in mid-row returns at once, and the next one uploads the changed box and renews the budget.
 */
#include "reading/painting/FloodFillByTime.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"
#include "engine/image/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

using engine::Color32;

// The floor is 2 because Step paints only while the budget is above 1: a budget of 4 paints three
// pixels, 2 paints one, and 1 none.
int FloodFillByTime::Speed() const { return std::max(speed, 2); }

void FloodFillByTime::WarnOfSpeed() const {
    if (speed < 2) engine::Debug::LogWarning("FloodFillByTime: a speed of " + std::to_string(speed) + " is taken as 2", this);
}

void FloodFillByTime::Start() {
    WarnOfSpeed();
    leftPixelsPerFrame_ = Speed();
    if (!target_ && PaintingBoard && PaintingBoard->GetSprite()) target_ = PaintingBoard->GetSprite()->Texture();
}

void FloodFillByTime::SetColor(const engine::SceneObject* source) {
    if (!source) return;
    const auto renderers = source->GetComponentsInChildren<engine::SpriteRenderer>(true);
    if (renderers.size() < 2) {
        engine::Debug::LogWarning("FloodFillByTime: " + source->Name() + " has no second sprite renderer to take the colour of", this);
        return;
    }
    fillColor = renderers[1]->GetColor();
}

void FloodFillByTime::HandleFloodFill() {
    if (!PaintingBoard || !target_) {
        engine::Debug::LogWarning("FloodFillByTime: no painting board or no target texture", this);
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Debug::LogWarning("FloodFillByTime: no main camera to place the tap", this);
        return;
    }
    const engine::Vector2 mouse = engine::Input::MousePosition();
    // The distance along z from camera to board, so that the world point lands at the board's
    // depth: a camera at z -10 and a board at z 0 give 10.
    const float depth = PaintingBoard->Owner()->GetTransform()->Position().z - camera->Owner()->GetTransform()->Position().z;
    FloodFillAt(camera->ScreenToWorldPoint({mouse.x, mouse.y, depth}));
}

void FloodFillByTime::FloodFillAt(engine::Vector3 worldPosition) {
    if (!PaintingBoard || !target_ || !TextureExtension::CanFill(*target_)) return;
    engine::Vector2Int seed;
    if (!TextureExtension::GetPixelsCoordinateFromPostion(*target_, worldPosition, PaintingBoard->WorldBounds(), seed)) {
        engine::Debug::LogWarning("clicked postion is not in current area", this);
        return;
    }
    WarnOfSpeed();
    // A fill cut short by this tap keeps what it painted.
    if (canBeFloodFilled_) Upload();
    // Size and pixels are replaced only after the Upload above, which still needs the old ones to
    // write out the earlier fill.
    width_ = target_->Width();
    height_ = target_->Height();
    colors_ = target_->GetPixels32();
    // A tap on an outline fills nothing, as the one-shot border fill does (its left scan would otherwise
    // spill into the next area).
    if (TextureExtension::IsBlack(colors_[static_cast<std::size_t>(seed.y) * width_ + seed.x])) {
        canBeFloodFilled_ = false;
        return;
    }
    checked_.assign(colors_.size(), 0);
    queue_.clear();
    head_ = 0;
    dirtyMaxX_ = dirtyMaxY_ = -1;
    pixelsCoordinate_ = seed;
    leftPixelsPerFrame_ = Speed();
    canBeFloodFilled_ = true;
    Step();
}

void FloodFillByTime::Update() {
    if (canBeFloodFilled_) Step();
}

// The mark is needed besides the colour: a painted pixel need not be black, so without the mark it
// would count as open again and the fill would not end. The colour under the tap plays no part, so
// an area painted before is painted over.
bool FloodFillByTime::Open(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    return !checked_[i] && !TextureExtension::IsBlack(colors_[i]);
}

void FloodFillByTime::FillPixel(int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    colors_[i] = fill32_;
    checked_[i] = 1;
    --leftPixelsPerFrame_;
    if (dirtyMaxX_ < 0) {
        dirtyMinX_ = dirtyMaxX_ = x;
        dirtyMinY_ = dirtyMaxY_ = y;
    } else {
        dirtyMinX_ = std::min(dirtyMinX_, x);
        dirtyMaxX_ = std::max(dirtyMaxX_, x);
        dirtyMinY_ = std::min(dirtyMinY_, y);
        dirtyMaxY_ = std::max(dirtyMaxY_, y);
    }
    // A pixel is marked when it is painted, not when it is queued, so it can stand in the queue
    // more than once; Step tests Open again for each point it takes.
    if (y + 1 < height_ && Open(x, y + 1)) Enqueue(x, y + 1);
    if (y > 0 && Open(x, y - 1)) Enqueue(x, y - 1);
}

void FloodFillByTime::Step() {
    // colors_ and checked_ are indexed with the size taken at the start of the fill, so they do
    // not match a target of another size.
    if (!target_ || target_->Width() != width_ || target_->Height() != height_ || !target_->IsReadable()) {
        engine::Debug::LogError("FloodFillByTime: the target changed during a fill; the fill stops", this);
        canBeFloodFilled_ = false;
        return;
    }
    // Erasing moves the points still waiting, so it is done only when they are fewer than those
    // taken: with head_ at 5000 of 9000, 4000 points move.
    if (head_ > 4096 && head_ * 2 > queue_.size()) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    // Read anew in each step, so a colour set during a fill applies to the pixels still to come.
    fill32_ = Color32(fillColor);
    Enqueue(pixelsCoordinate_.x, pixelsCoordinate_.y);
    while (leftPixelsPerFrame_ > 1 && head_ < queue_.size()) {
        const auto p = TextureExtension::Point::Unpack(queue_[head_++]);
        for (int x = p.x; x < width_ && Open(x, p.y); ++x) {
            if (leftPixelsPerFrame_ == 1) {
                pixelsCoordinate_ = {x, p.y};
                // The resumed scan starts at x, so the row's left part needs a start of its own.
                if (p.x > 0 && Open(p.x - 1, p.y)) Enqueue(p.x - 1, p.y);
                return;
            }
            FillPixel(x, p.y);
        }
        for (int x = p.x - 1; x >= 0 && Open(x, p.y); --x) {
            if (leftPixelsPerFrame_ == 1) {
                pixelsCoordinate_ = {x, p.y};
                return;
            }
            FillPixel(x, p.y);
        }
    }
    Upload();
    leftPixelsPerFrame_ = Speed();
    if (head_ == queue_.size()) {
        canBeFloodFilled_ = false;
        queue_.clear();
        head_ = 0;
    }
}

void FloodFillByTime::Upload() {
    if (dirtyMaxX_ < 0 || !target_) return;
    // Both edges belong to the box, hence the + 1: columns 3 to 7 give a width of 5.
    const engine::RectInt box{dirtyMinX_, dirtyMinY_, dirtyMaxX_ - dirtyMinX_ + 1, dirtyMaxY_ - dirtyMinY_ + 1};
    upload_.resize(static_cast<std::size_t>(box.width) * box.height);
    std::size_t k = 0;
    for (int y = box.y; y < box.YMax(); ++y) {
        const Color32* row = &colors_[static_cast<std::size_t>(y) * width_];
        for (int x = box.x; x < box.XMax(); ++x) upload_[k++] = engine::Color(row[x]);
    }
    target_->SetPixels(box, upload_);
    target_->Apply(box);
    dirtyMaxX_ = dirtyMaxY_ = -1;
}

ZS_REFLECT(FloodFillByTime) {
    using F = FloodFillByTime;
    // SetColor has two overloads, so each registration needs a cast to say which one it means.
    type.Base<engine::Behaviour>()
        .Field("fillColor", &F::fillColor)
        .Field("speed", &F::speed)
        .Field("PaintingBoard", &F::PaintingBoard)
        .Property("target", &F::Target, &F::SetTarget)
        .Property("ColorEditable", &F::ColorEditable)
        .Property("leftPixelsPerFrame", &F::LeftPixelsPerFrame)
        .Property("pixelsCoordinate", &F::PixelsCoordinate)
        .Method("SetTarget", &F::SetTarget)
        .Method("SetColor", static_cast<void (F::*)(engine::Color)>(&F::SetColor))
        .Method("SetColor", static_cast<void (F::*)(const engine::SceneObject*)>(&F::SetColor))
        .Method("ClearColor", &F::ClearColor)
        .Method("HandleFloodFill", &F::HandleFloodFill)
        .Method("FloodFillAt", &F::FloodFillAt);
}
