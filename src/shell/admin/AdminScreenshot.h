// AdminScreenshot: the admin overlay's screenshot, taken without the overlay and shown in a window.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/image/Texture2D.h"

#include <filesystem>
#include <memory>

namespace engine {
class RawImage;
}

namespace ZestLib {

/// A request runs over three frames, each step in LateUpdate: the request (frameMarker 1), the overlay
/// hidden (2), then the capture once that frame is drawn (3): the picture, opaque, shows in `Image`, is
/// written to Path as PNG and handed to `screenshotTaken`; the window opens. The overlay stays hidden
/// until Close; a frame with nothing drawn closes at once. One capture at a time across all instances: it is in progress until its PNG is written
/// (or the frame had nothing drawn).
class AdminScreenshot : public engine::Behaviour {
public:
    static constexpr const char* FileName = "ScreenShot.png";

    engine::Ref<engine::SceneObject> AdminNode;
    engine::Ref<engine::RawImage> Image;
    engine::Ref<engine::SceneObject> ImageDisplayWindow;
    /// -1 while idle.
    int frameMarker = -1;
    /// The captured picture, for the report (LogReporting.SaveScreenshot).
    Texture2DEvent screenshotTaken;

    /// Nothing when a capture is in progress.
    void CaptureScreenshot();
    /// Nothing when a capture is in progress; else the next drawn frame, overlay and all, goes to Path.
    static void CaptureScreenshotImmediate();
    /// Idle again: the overlay shows, the window hides, the picture is let go.
    void Close();

    /// No capture in progress.
    static bool Ready();
    /// The persistent data folder's "ScreenShot.png".
    static std::filesystem::path Path();

    const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Captured(const std::shared_ptr<engine::Texture2D>& frame);
    /// Opaque, then written to Path; false when nothing could be written.
    static bool Write(engine::Texture2D& frame);

    /// The in-progress mark, kept by the current world.
    static void SetCapturing(bool capturing);
    std::shared_ptr<engine::Texture2D> texture_;
    bool waiting_ = false;
};

} // namespace ZestLib
