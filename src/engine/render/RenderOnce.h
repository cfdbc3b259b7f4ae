// RenderOnce: one camera drawn once into a render texture by whichever drawing backend the program runs.
#pragma once

#include <functional>

namespace engine {

class Camera;
class RenderTexture;
class World;

class RenderOnce {
public:
    using Backend = std::function<void(const World&, Camera&, RenderTexture&)>;

    /// The program's drawing backend installs itself; an empty one (the default) is the null renderer,
    /// which clears the target to the camera's background.
    static void SetBackend(Backend backend);
    static void Render(const World& world, Camera& camera, RenderTexture& target);
};

} // namespace engine
