/*
 * Translates SDL events into calls on the input system and the world. SetSizes must supply the
 * current window and drawable sizes first, because mouse and finger positions are both scaled with
 * them. Fingers are remembered between events, and the complete list of touches is sent again
 * after each finger event. Handle's result tells the caller whether the event was used.
 */
#include "engine/platform/SdlInput.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // The lower limit of 1 keeps ToScreen from dividing by zero when a size is reported as 0.
    windowW_ = std::max(windowWidth, 1);
    windowH_ = std::max(windowHeight, 1);
    drawableW_ = std::max(drawableWidth, 1);
    drawableH_ = std::max(drawableHeight, 1);
}

// The flip is done in window points, before scaling: in an 800x600 window with a 1600x1200
// drawable, (100,50) becomes (200, (600 - 50) * 2) = (200,1100).
Vector2 SdlInput::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(drawableW_) / windowW_, sy = static_cast<float>(drawableH_) / windowH_;
    return {x * sx, (static_cast<float>(windowH_) - y) * sy};
}

KeyCode SdlInput::MapKey(SDL_Keycode key) {
    // Printable keys and the few control keys share their ASCII codes on both sides.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: break;
    }
    // This offset needs F1 to F12 to be consecutive in KeyCode, as they are in SDL.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    return KeyCode::None;
}

bool SdlInput::Handle(const SDL_Event& e, World& world, InputSystem& input) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        input.SetPointerPosition(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        // Other buttons are left unhandled before the pointer position is touched.
        if (button < 0) return false;
        // The position goes in before the button, so a press takes effect where it happened even
        // if no motion event came first.
        input.SetPointerPosition(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        input.SetPointerButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.sdl == e.tfinger.fingerId; });
        // SDL gives finger positions as fractions from 0 to 1 with y down, so they scale straight
        // to the drawable: (0.25,0.25) on 1600x1200 becomes (400,900).
        const Vector2 at{e.tfinger.x * drawableW_, (1 - e.tfinger.y) * drawableH_};
        if (e.type == SDL_FINGERUP) {
            // Lifting a finger that was never recorded changes nothing.
            if (it != fingers_.end()) fingers_.erase(it);
        } else if (it != fingers_.end()) {
            it->touch.position = at;
        } else {
            // The lowest id not in use, as touch screens number fingers.
            int id = 0;
            while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.fingerId == id; })) ++id;
            // A motion from an unknown finger also lands here and is treated as a new touch. With
            // ids 0 and 1 down, lifting 0 makes the next finger 0 again, while the other keeps 1.
            fingers_.push_back({e.tfinger.fingerId, {id, at}});
        }
        // Rebuilt from fingers_ each time, so a lifted finger disappears from the list and the SDL
        // ids stay private.
        touches_.clear();
        for (const Finger& f : fingers_) touches_.push_back(f.touch);
        input.SetTouches(touches_);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode key = MapKey(e.key.keysym.sym);
        if (key == KeyCode::None) return false;
        // Key-down events repeated by a held key are passed on too and set the same state again.
        input.SetKey(key, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_TEXTINPUT: input.AddTextInput(e.text.text); return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            world.SetApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            return true;
        }
        return false;
    case SDL_QUIT: world.Quit(); return true;
    default: return false;
    }
}

} // namespace engine
