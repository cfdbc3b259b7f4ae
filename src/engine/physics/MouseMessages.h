// MouseMessages: the mouse messages (IMouseHandler) sent to behaviours on the collider under the pointer,
// 2D or 3D, whichever is nearer to the main camera.
#pragma once

namespace engine {

class World;

class MouseMessages {
public:
    /// Makes the world's dispatcher (it runs at each frame start once made); colliders call it as they
    /// are enabled.
    static void Ensure(World& world);
    /// A press does not outlive the world's last 2D collider.
    static void ForgetPress(World& world);
};

} // namespace engine
