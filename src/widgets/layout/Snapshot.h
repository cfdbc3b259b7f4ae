// Snapshot: the view of the camera on its object rendered once into a texture for scene events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/image/Texture2D.h"
#include "engine/math/Rect.h"
#include "foundation/events/EventKinds.h"

#include <memory>

namespace engine {
class Camera;
}

/// The camera draws into a render texture so large that its viewport covers resWidth × resHeight pixels;
/// that block is read at the end of the frame. A viewport without area, or a render texture over
/// kMaxSide pixels a side, is logged and nothing is captured. The active render texture is restored
/// on every path, also when the component goes before the read.
class Snapshot : public engine::Behaviour {
public:
    static constexpr int kMaxSide = 8192;

    int resWidth = 300;
    int resHeight = 400;
    bool applyTransparent = false;
    ZestLib::Texture2DEvent OnSnapshotReady;

    void TakeSnapshot();
    /// The latest capture, for bindings.
    const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }

    /// The render texture's size for a viewport; false when it has no area or is too large.
    static bool RenderSize(const engine::Rect& viewport, int resWidth, int resHeight, int& fullWidth, int& fullHeight);

private:
    engine::Routine Capture(engine::Camera* camera, int fullWidth, int fullHeight);

    std::shared_ptr<engine::Texture2D> texture_;
};
