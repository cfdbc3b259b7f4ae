// SdlInput: SDL events turned into the engine's raw input state, application focus and quit.
#pragma once

#include "engine/input/Input.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class World;

/// Window coordinates (y down, in window points) become screen pixels (y up, in drawable pixels, which
/// may be more than the points on high-density screens). Mouse events SDL makes up from touches are
/// ignored: the input system makes its own touch from the mouse instead.
class SdlInput {
public:
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Applies one event; false for events it has no use for.
    bool Handle(const SDL_Event& event, World& world, InputSystem& input);
    /// The engine key for an SDL key, or KeyCode::None.
    static KeyCode MapKey(SDL_Keycode key);

private:
    Vector2 ToScreen(float windowX, float windowY) const;
    struct Finger {
        SDL_FingerID sdl;
        RawTouch touch;
    };
    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    std::vector<Finger> fingers_;
    std::vector<RawTouch> touches_;
};

} // namespace engine
