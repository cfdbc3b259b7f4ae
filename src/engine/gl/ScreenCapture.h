// ScreenCapture: the screen's pixels taken once the current frame is drawn, as a texture or a PNG/JPG file.
#pragma once

#include "engine/image/Texture2D.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::gl {

class GlRenderer;

class ScreenCapture {
public:
    /// Written as JPG when the name ends in ".jpg" or ".jpeg", else as PNG (atomically).
    static void CaptureScreenshot(std::string path);
    /// Called with the frame's pixels (rows bottom up).
    static void CaptureScreenshotAsTexture(std::function<void(std::shared_ptr<Texture2D>)> done);
    static bool HasPending();
    /// Serves the waiting requests from the frame just drawn into the bound framebuffer; the loop calls
    /// it before showing the frame. Without a drawing backend (null) there are no pixels: files are not
    /// written and textures come as null, each with a warning.
    static void Fulfil(GlRenderer* renderer, int width, int height);
};

} // namespace engine::gl
