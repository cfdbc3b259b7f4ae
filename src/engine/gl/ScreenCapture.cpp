/*
 * Queues screenshot requests and serves them together from one read of the framebuffer. They wait
 * in a static list until Fulfil takes them, and each then ends as a callback or an encoded file.
 */
#include "engine/gl/ScreenCapture.h"

#include "engine/core/Debug.h"
#include "engine/gl/GlRenderer.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <vector>

namespace engine::gl {
namespace {

struct Request {
    std::string path; // empty: to a texture
    std::function<void(std::shared_ptr<Texture2D>)> done;
};

std::vector<Request>& Pending() {
    static std::vector<Request> pending;
    return pending;
}

bool IsJpg(const std::string& path) {
    // Five characters cover the longer ending. Setting bit 0x20 lowers ASCII letters and leaves
    // the dot alone, so "shot.JPG" is compared as "t.jpg".
    std::string lower = path.substr(path.size() >= 5 ? path.size() - 5 : 0);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(c | 0x20); });
    return lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

} // namespace

void ScreenCapture::CaptureScreenshot(std::string path) { Pending().push_back({std::move(path), nullptr}); }

void ScreenCapture::CaptureScreenshotAsTexture(std::function<void(std::shared_ptr<Texture2D>)> done) {
    Pending().push_back({{}, std::move(done)});
}

bool ScreenCapture::HasPending() { return !Pending().empty(); }

void ScreenCapture::Fulfil(GlRenderer* renderer, int width, int height) {
    if (Pending().empty()) return;
    std::vector<Request> requests;
    requests.swap(Pending()); // callbacks may ask again, for the next frame
    // One read serves the whole batch, so all its callbacks receive the same texture object.
    std::shared_ptr<Texture2D> frame = renderer ? renderer->ReadPixels(0, 0, width, height) : nullptr;
    if (!frame) Debug::LogWarning("ScreenCapture: nothing is drawn, so there is no screen to capture");
    for (Request& r : requests) {
        if (r.path.empty()) {
            // Called with a null frame too, so the asker still gets an answer; file requests are
            // skipped in that case.
            if (r.done) r.done(frame);
            continue;
        }
        if (!frame) continue;
        const auto bytes = IsJpg(r.path) ? frame->EncodeToJPG(90) : frame->EncodeToPNG();
        if (bytes.empty() || !Files::WriteBytes(r.path, bytes)) Debug::LogError("ScreenCapture: " + r.path + " is not written");
    }
}

} // namespace engine::gl
