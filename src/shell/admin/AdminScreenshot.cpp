/*
 * Takes the drawn frame as an opaque PNG in one of two ways. CaptureScreenshotImmediate captures
 * with the overlay still in view and needs no instance; CaptureScreenshot sets frameMarker, and
 * LateUpdate then hides AdminNode and captures on a later call. Both refuse to start while Ready
 * is false and raise a mark held by the current world, which the capture callbacks lower once
 * Write has run. Captured keeps the picture and publishes it, and Close returns the component to
 * idle.
 */
#include "shell/admin/AdminScreenshot.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/ui/Image.h"

#include <vector>

namespace ZestLib {
namespace {

// Held by the world as a subsystem, so all instances and the static capture share one flag.
struct CaptureMark {
    explicit CaptureMark(engine::World&) {}
    bool capturing = false;
};

} // namespace

bool AdminScreenshot::Ready() {
    const engine::World* world = engine::World::Current();
    // A missing world, or a mark not created yet, counts as ready.
    const CaptureMark* mark = world ? world->FindSubsystem<CaptureMark>() : nullptr;
    return !mark || !mark->capturing;
}

void AdminScreenshot::SetCapturing(bool capturing) {
    if (engine::World* world = engine::World::Current()) world->Subsystem<CaptureMark>().capturing = capturing;
}

std::filesystem::path AdminScreenshot::Path() {
    return engine::Folders::PersistentData() / FileName;
}

bool AdminScreenshot::Write(engine::Texture2D& frame) {
    std::vector<engine::Color32> pixels = frame.GetPixels32();
    // This changes the frame itself, so Captured also shows and publishes an opaque picture.
    for (engine::Color32& p : pixels) p.a = 255;
    frame.SetPixels32(pixels);
    frame.Apply();
    const std::vector<std::uint8_t> png = frame.EncodeToPNG();
    // Stops at the first failure: with no PNG bytes, an earlier file at Path is left alone.
    return !png.empty() && engine::Files::MakeFolder(Path().parent_path()) && engine::Files::WriteBytes(Path(), png);
}

void AdminScreenshot::CaptureScreenshot() {
    if (!Ready()) return;
    SetCapturing(true);
    frameMarker = 1;
}

void AdminScreenshot::CaptureScreenshotImmediate() {
    if (!Ready()) return;
    SetCapturing(true);
    // The callback holds no instance, so it can finish whatever happens to the caller.
    engine::gl::ScreenCapture::CaptureScreenshotAsTexture([](std::shared_ptr<engine::Texture2D> frame) {
        if (frame && !Write(*frame)) engine::Debug::LogError("AdminScreenshot: " + Path().string() + " is not written");
        SetCapturing(false);
    });
}

void AdminScreenshot::LateUpdate() {
    if (frameMarker == 1) {
        // Marker 1 only hides the overlay; the capture is asked for at marker 2, one LateUpdate
        // later, so that a frame without the overlay lies between.
        frameMarker = 2;
        if (engine::SceneObject* node = AdminNode.Get()) node->SetActive(false);
    } else if (frameMarker == 2) {
        frameMarker = 3;
        waiting_ = true;
        // A Ref and not a bare this, as the component may be destroyed before the picture arrives.
        // The waiting_ test then also tells a Close made in the meantime.
        engine::Ref<AdminScreenshot> self(this);
        engine::gl::ScreenCapture::CaptureScreenshotAsTexture([self](std::shared_ptr<engine::Texture2D> frame) {
            if (AdminScreenshot* s = self.Get(); s && s->waiting_) s->Captured(frame);
            else SetCapturing(false);
        });
    }
}

void AdminScreenshot::Captured(const std::shared_ptr<engine::Texture2D>& frame) {
    waiting_ = false;
    if (!frame) {
        // Nothing was drawn (no drawing backend): the overlay comes back rather than staying hidden.
        SetCapturing(false);
        Close();
        return;
    }
    // Written before the mark is lowered, so that no other capture starts while the file at Path
    // is being written.
    const bool written = Write(*frame);
    SetCapturing(false);
    if (!written) engine::Debug::LogError("AdminScreenshot: " + Path().string() + " is not written", this);
    // A failed write is only logged; the picture is still shown and handed on.
    texture_ = frame;
    texture_->SetName("ScreenShot");
    if (engine::RawImage* image = Image.Get()) image->SetTexture(texture_);
    if (engine::SceneObject* window = ImageDisplayWindow.Get()) window->SetActive(true);
    EventExtensions::SafeInvoke(screenshotTaken, texture_);
}

void AdminScreenshot::Close() {
    frameMarker = -1;
    waiting_ = false; // a capture still to come only ends the mark
    if (engine::SceneObject* node = AdminNode.Get()) node->SetActive(true);
    if (engine::SceneObject* window = ImageDisplayWindow.Get()) window->SetActive(false);
    if (engine::RawImage* image = Image.Get()) image->SetTexture(nullptr);
    texture_.reset();
}

void AdminScreenshot::OnDestroy() {
    // A capture this component asked for and will never receive must not block the next one.
    if (waiting_) SetCapturing(false);
    waiting_ = false;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AdminScreenshot) {
    using T = ZestLib::AdminScreenshot;
    type.Base<engine::Behaviour>()
        .Field("AdminNode", &T::AdminNode)
        .Field("Image", &T::Image)
        .Field("ImageDisplayWindow", &T::ImageDisplayWindow)
        .Field("frameMarker", &T::frameMarker)
        .Field("screenshotTaken", &T::screenshotTaken)
        .Property("Texture", &T::Texture)
        .Property("Ready", [](T&) { return T::Ready(); })
        .Method("CaptureScreenshot", &T::CaptureScreenshot)
        .Method("CaptureScreenshotImmediate", &T::CaptureScreenshotImmediate)
        .Method("Close", &T::Close);
}
