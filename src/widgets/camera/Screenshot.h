// Screenshot: a band of the drawn screen as wide as a canvas, into a texture for scene events.
#pragma once

#include "engine/core/Component.h"
#include "engine/image/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "foundation/events/EventKinds.h"

#include <cstdint>
#include <memory>

namespace ZestLib {

class Screenshot : public engine::Behaviour {
public:
    Texture2DEvent onScreenShotCaptured;
    bool includeUI = false;
    /// Its pixel size gives the width of the band; without one the whole screen is taken.
    engine::Ref<engine::Canvas> canvas;

    /// The band of a screen that a canvas of `canvasPixels` takes: as wide as the canvas and centred
    /// when it is narrower than the screen, else as high as it and centred; always inside the screen.
    static engine::RectInt Band(engine::Vector2 canvasPixels, int screenWidth, int screenHeight);

    /// Takes the screen once this frame is drawn (without the canvas unless `includeUI`).
    void Capture();
    /// Destroys the latest capture; earlier ones belong to whoever received them.
    void Dispose() { texture_.reset(); }
    const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }

    void OnDisable() override;

private:
    void Captured(const std::shared_ptr<engine::Texture2D>& frame);
    void ShowCanvasAgain();

    std::shared_ptr<engine::Texture2D> texture_;
    engine::Ref<engine::Canvas> hidden_;
    std::uint64_t request_ = 0;
};

} // namespace ZestLib
