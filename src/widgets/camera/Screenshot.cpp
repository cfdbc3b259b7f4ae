/*
 * Captures the screen asynchronously and cuts out the part a canvas covers. Capture may hide the
 * canvas and asks for the frame; Captured runs later, crops the frame, shows the canvas again and
 * raises the event. A request number ties the two together, so that only the latest request is
 * answered.
 */
#include "widgets/camera/Screenshot.h"

#include "engine/core/Debug.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

#include <algorithm>
#include <cmath>

namespace ZestLib {

// On a 1920 by 1080 screen, a 1440 by 1080 canvas gives x 240, y 0 and its own size; a 1920 by 800
// canvas gives x 0, y 140.
engine::RectInt Screenshot::Band(engine::Vector2 canvasPixels, int screenWidth, int screenHeight) {
    const int w = static_cast<int>(std::floor(canvasPixels.x)), h = static_cast<int>(std::floor(canvasPixels.y));
    engine::RectInt band{0, 0, screenWidth, screenHeight};
    if (w < screenWidth) band = {(screenWidth - w) / 2, 0, w, h};
    else band = {0, (screenHeight - h) / 2, w, h};
    // A canvas larger than the screen must not read outside it.
    const int x0 = std::clamp(band.x, 0, screenWidth), y0 = std::clamp(band.y, 0, screenHeight);
    // Clamping the edges rather than the size keeps the crop right: 2000 by 1200 on that screen
    // starts at y -60 and ends up as the full 1920 by 1080.
    const int x1 = std::clamp(band.XMax(), 0, screenWidth), y1 = std::clamp(band.YMax(), 0, screenHeight);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Screenshot::Capture() {
    // Only a canvas that was enabled is remembered, so one already switched off isn't switched on
    // afterwards.
    if (!includeUI && canvas && canvas->Enabled()) {
        canvas->SetEnabled(false);
        hidden_ = canvas;
    }
    const std::uint64_t request = ++request_;
    // The callback can run after this component is destroyed, so it holds a reference it can test
    // rather than a bare this.
    engine::Ref<Screenshot> self(this);
    // The frame is read once it is drawn, after this frame's end.
    engine::gl::ScreenCapture::CaptureScreenshotAsTexture([self, request](std::shared_ptr<engine::Texture2D> frame) {
        if (Screenshot* s = self.Get(); s && s->request_ == request) s->Captured(frame);
    });
}

void Screenshot::Captured(const std::shared_ptr<engine::Texture2D>& frame) {
    if (!frame) {
        ShowCanvasAgain();
        return;
    }
    engine::Vector2 pixels{static_cast<float>(frame->Width()), static_cast<float>(frame->Height())};
    if (canvas) pixels = canvas->PixelSize();
    else engine::Debug::LogWarning("Screenshot has no canvas: the whole screen is captured", this);
    const engine::RectInt band = Band(pixels, frame->Width(), frame->Height());
    // Comes before the empty-band exit, so the canvas returns on that path too.
    ShowCanvasAgain();
    if (band.width <= 0 || band.height <= 0) {
        engine::Debug::LogWarning("Screenshot: the canvas covers no pixels of the screen", this);
        return;
    }
    auto texture = std::make_shared<engine::Texture2D>(band.width, band.height, engine::TextureFormat::RGB24);
    texture->SetName("Screenshot");
    texture->CopyFrom(*frame, band, 0, 0);
    texture->Apply();
    // Stored before the event, so listeners that read Texture get the new capture. The previous
    // one lives on while a receiver still shares it.
    texture_ = texture;
    EventExtensions::SafeInvoke(onScreenShotCaptured, texture_);
}

void Screenshot::ShowCanvasAgain() {
    if (hidden_) hidden_->SetEnabled(true);
    hidden_.Reset();
}

void Screenshot::OnDisable() {
    ++request_; // a capture asked for before is dropped
    ShowCanvasAgain();
    Dispose();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Screenshot) {
    using T = ZestLib::Screenshot;
    type.Base<engine::Behaviour>()
        .Field("onScreenShotCaptured", &T::onScreenShotCaptured)
        .Field("includeUI", &T::includeUI)
        .Field("canvas", &T::canvas)
        .Property("Texture", &T::Texture)
        .Method("Capture", &T::Capture)
        .Method("Dispose", &T::Dispose);
}
