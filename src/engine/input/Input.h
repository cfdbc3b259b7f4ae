// Input state of the current frame: pointer, touches, keys, the horizontal axis and tilt.
#pragma once

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin at the bottom left.
    Vector2 position;
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

/// A finger as the platform (or a test) reports it: present with a position, or gone.
struct RawTouch {
    int fingerId = 0;
    Vector2 position;
};

/// Collects raw device state between frames and turns it into per-frame edges at the world's frame start.
/// Backends and tests write the raw state at any time; what `Input` reads changes only at a frame start.
/// The most recently made system still alive is the one `Input` reads. Destroy it before its world.
class InputSystem {
public:
    static constexpr int kPointerButtons = 3;
    static constexpr int kKeyCount = 512;

    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current();

    // Raw state, taken at the next frame start.
    void SetPointerPosition(Vector2 position) { rawPointer_ = position; }
    void SetPointerButton(int button, bool down);
    void SetKey(KeyCode key, bool down);
    /// Real touches; while any are reported, the mouse is not turned into a touch.
    void SetTouches(std::vector<RawTouch> touches) { rawTouches_ = std::move(touches); }
    /// Device acceleration in g; stays zero on desktop.
    void SetAcceleration(Vector3 acceleration) { rawAcceleration_ = acceleration; }
    /// Text typed (UTF-8), gathered until the next frame start; input fields read it as InputString.
    void AddTextInput(std::string_view utf8) { rawText_ += utf8; }
    /// Whether the mouse's left button acts as finger 0 when no real touches are reported (on by default).
    void SetSimulateTouchFromMouse(bool on) { simulateTouch_ = on; }

    /// Latches the raw state into this frame's state; the world's frame start calls it.
    void BeginFrame(float unscaledDeltaTime);

    // Frame state, read through Input.
    Vector2 PointerPosition() const { return pointer_; }
    Vector2 PointerDelta() const { return pointerDelta_; }
    bool PointerHeld(int button) const { return Valid(button) && held_[button]; }
    bool PointerPressed(int button) const { return Valid(button) && held_[button] && !wasHeld_[button]; }
    bool PointerReleased(int button) const { return Valid(button) && !held_[button] && wasHeld_[button]; }
    bool KeyHeld(KeyCode key) const;
    bool KeyPressed(KeyCode key) const;
    bool KeyReleased(KeyCode key) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    Vector3 Acceleration() const { return acceleration_; }
    float HorizontalAxis() const { return horizontal_; }
    float HorizontalAxisRaw() const { return horizontalRaw_; }
    const std::string& InputString() const { return text_; }

private:
    static bool Valid(int button) { return button >= 0 && button < kPointerButtons; }
    static int KeyIndex(KeyCode key);
    void UpdateTouches(const std::vector<RawTouch>& raw);

    World* world_;
    Connection frameHook_;
    InputSystem* previous_ = nullptr;

    Vector2 rawPointer_;
    std::array<bool, kPointerButtons> rawHeld_{};
    std::bitset<kKeyCount> rawKeys_;
    std::vector<RawTouch> rawTouches_;
    Vector3 rawAcceleration_;
    bool simulateTouch_ = true;
    std::string rawText_, text_;

    Vector2 pointer_, pointerDelta_;
    bool havePointer_ = false;
    std::array<bool, kPointerButtons> held_{}, wasHeld_{};
    std::bitset<kKeyCount> keys_, wasKeys_;
    std::vector<Touch> touches_;
    std::vector<RawTouch> mouseTouch_; // reused each frame, no allocation once sized
    Vector3 acceleration_;
    float horizontal_ = 0, horizontalRaw_ = 0;
};

/// Reads the current input system; with none, everything reads as idle.
class Input {
public:
    static Vector2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static int TouchCount();
    /// Out of range gives a default touch and logs an error.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static Vector3 Acceleration();
    /// "Horizontal": left/right arrows and A/D, eased towards the keys at 3 units per second; others read 0
    /// with a warning.
    static float GetAxis(std::string_view name);
    /// The same axis without easing: -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    /// The text typed since the previous frame (UTF-8).
    static const std::string& InputString();
};

} // namespace engine
