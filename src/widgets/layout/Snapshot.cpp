/*
 * Captures what a camera sees into a texture of a requested size. The size of the whole render
 * target is worked out and checked first, then a routine renders into it, waits for the end of the
 * frame, copies out the viewport's block and announces the result. The globally active render
 * texture is borrowed for this, so it is saved at the beginning and put back afterwards.
 */
#include "widgets/layout/Snapshot.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/image/RenderTexture.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderOnce.h"
#include "foundation/extensions/EventExtensions.h"

#include <cmath>

namespace {
/// Puts back the render texture that was active, however the capture ends.
struct RestoreActive {
    // Held as a reference because the routine spans a wait, during which the saved texture may be
    // destroyed.
    engine::Ref<engine::RenderTexture> saved{engine::RenderTexture::Active()};
    ~RestoreActive() { engine::RenderTexture::SetActive(saved.Get()); }
};
} // namespace

bool Snapshot::RenderSize(const engine::Rect& viewport, int resWidth, int resHeight, int& fullWidth, int& fullHeight) {
    // Written as a negated comparison so that a NaN side is refused as well as zero or a negative
    // one.
    if (!(viewport.width > 0) || !(viewport.height > 0) || resWidth <= 0 || resHeight <= 0) return false;
    // The viewport is a fraction of the target: 300 pixels at width 0.5 need a target 600 wide.
    const double w = std::floor(resWidth / static_cast<double>(viewport.width));
    const double h = std::floor(resHeight / static_cast<double>(viewport.height));
    // Checked while still a double, since a tiny viewport could give a value that does not fit an
    // int. On failure the outputs stay untouched.
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) return false;
    fullWidth = static_cast<int>(w);
    fullHeight = static_cast<int>(h);
    return true;
}

void Snapshot::TakeSnapshot() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Debug::LogError("No screenshot camera specified", this);
        return;
    }
    int fullWidth = 0, fullHeight = 0;
    if (!RenderSize(camera->ViewportRect(), resWidth, resHeight, fullWidth, fullHeight)) {
        engine::Debug::LogError("Snapshot: the camera's viewport has no area or needs a render texture over " +
                                    std::to_string(kMaxSide) + " pixels a side; nothing is captured",
                                this);
        return;
    }
    StartRoutine(Capture(camera, fullWidth, fullHeight));
}

engine::Routine Snapshot::Capture(engine::Camera* camera, int fullWidth, int fullHeight) {
    // Lives in the coroutine's frame, so its destructor also runs when the routine is destroyed
    // while waiting.
    RestoreActive restore;
    // Copied before the wait, so the block read later matches the one rendered, and the camera is
    // not touched after the suspension.
    const engine::Rect viewport = camera->ViewportRect();
    auto target = std::make_shared<engine::RenderTexture>(fullWidth, fullHeight, 24);
    target->SetName("Snapshot");
    engine::RenderTexture::SetActive(target.get());
    engine::RenderOnce::Render(*Owner()->GetWorld(), *camera, *target);
    co_await engine::EndOfFrame{};

    auto texture = std::make_shared<engine::Texture2D>(
        resWidth, resHeight, applyTransparent ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24);
    texture->SetName("Snapshot");
    // The active one may have been changed during the frame; the capture reads its own.
    engine::RenderTexture::SetActive(target.get());
    // The block starts at the viewport's corner in target pixels: x 0.5 of a 600 wide target is
    // 300.
    texture->ReadPixels({viewport.x * static_cast<float>(fullWidth), viewport.y * static_cast<float>(fullHeight),
                         static_cast<float>(resWidth), static_cast<float>(resHeight)},
                        0, 0);
    // Restored before the target is released and the event is raised, so handlers don't run with
    // the capture's target active.
    engine::RenderTexture::SetActive(restore.saved.Get());
    target.reset();
    // Stored ahead of the event, so a handler that reads `Texture` gets the new capture.
    texture_ = texture;
    ZestLib::EventExtensions::SafeInvoke(OnSnapshotReady, texture_);
}

ZS_REFLECT(Snapshot) {
    type.Base<engine::Behaviour>()
        .Field("resWidth", &Snapshot::resWidth)
        .Field("resHeight", &Snapshot::resHeight)
        .Field("applyTransparent", &Snapshot::applyTransparent)
        .Field("OnSnapshotReady", &Snapshot::OnSnapshotReady)
        .Property("Texture", &Snapshot::Texture)
        .Method("TakeSnapshot", &Snapshot::TakeSnapshot);
}
