/*
 * Forwards a camera draw to one process-wide callback, or to a temporary NullRenderer while that
 * callback is empty, since calling an empty std::function would throw.
 */
#include "engine/render/RenderOnce.h"

#include "engine/render/NullRenderer.h"

#include <utility>

namespace engine {
namespace {
RenderOnce::Backend& Installed() {
    static RenderOnce::Backend backend;
    return backend;
}
} // namespace

void RenderOnce::SetBackend(Backend backend) { Installed() = std::move(backend); }

void RenderOnce::Render(const World& world, Camera& camera, RenderTexture& target) {
    if (Installed()) {
        Installed()(world, camera, target);
        return;
    }
    NullRenderer null;
    null.RenderCamera(world, camera, target);
}

} // namespace engine
