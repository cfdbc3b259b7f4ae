/*
 * Turns device state that arrives at arbitrary moments into input that stays fixed for a whole
 * frame. Setters write only the raw members; the world's FrameStarted event runs BeginFrame, which
 * shifts this frame's state into the previous one, latches the raw state, and then derives touches
 * and the horizontal axis from the result. Pressed and released are comparisons of the two latched
 * states. The static Input functions forward to the current system and return idle values when
 * there is none.
 */
#include "engine/input/Input.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {
// Head of a chain linked through previous_: a new system puts itself in front, and its destructor
// hands the place back.
InputSystem* current = nullptr;
constexpr float kAxisSpeed = 3.0f; // units per second towards the pressed direction, and back to rest
constexpr std::string_view kHorizontal = "Horizontal";
} // namespace

InputSystem::InputSystem(World& world) : world_(&world), previous_(current) {
    current = this;
    // The handler captures this, so the destructor has to remove it before the object goes away.
    frameHook_ = world.FrameStarted.Add([this] { BeginFrame(world_->TimeData().unscaledDeltaTime); });
}

InputSystem::~InputSystem() {
    world_->FrameStarted.Remove(frameHook_);
    if (current == this) current = previous_;
}

InputSystem* InputSystem::Current() { return current; }

void InputSystem::SetPointerButton(int button, bool down) {
    if (Valid(button)) rawHeld_[button] = down;
}

// Maps a key to its bit, or -1 for value 0, negatives and anything from kKeyCount up. Callers must
// test for -1, because bitset's operator[] does no range check.
int InputSystem::KeyIndex(KeyCode key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount ? i : -1;
}

void InputSystem::SetKey(KeyCode key, bool down) {
    if (const int i = KeyIndex(key); i >= 0) rawKeys_[i] = down;
}

bool InputSystem::KeyHeld(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && keys_[i];
}
bool InputSystem::KeyPressed(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && keys_[i] && !wasKeys_[i];
}
bool InputSystem::KeyReleased(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && !keys_[i] && wasKeys_[i];
}

void InputSystem::BeginFrame(float unscaledDeltaTime) {
    // The first frame has no earlier position to compare with, so its delta is zero rather than a
    // jump from the initial value.
    pointerDelta_ = havePointer_ ? rawPointer_ - pointer_ : Vector2{};
    pointer_ = rawPointer_;
    havePointer_ = true;
    // The old state must be saved before it is overwritten, or no press or release would ever
    // show. Raw state keeps just the latest value, so a press undone before the next frame start
    // leaves no edge.
    wasHeld_ = held_;
    held_ = rawHeld_;
    wasKeys_ = keys_;
    keys_ = rawKeys_;
    // Mirrors the latched buttons into the Mouse0 run of key codes, overriding what SetKey stored
    // there, so key queries and pointer queries agree.
    for (int b = 0; b < kPointerButtons; ++b) keys_[static_cast<int>(KeyCode::Mouse0) + b] = held_[b];
    acceleration_ = rawAcceleration_;
    // The swap publishes the gathered text and the clear then discards the previous frame's, so
    // each piece of text is readable for one frame.
    text_.swap(rawText_);
    rawText_.clear();

    // With simulation off, an empty list still has to go through UpdateTouches, since that is what
    // ends and later removes touches.
    if (!rawTouches_.empty() || !simulateTouch_) {
        UpdateTouches(rawTouches_);
    } else {
        // The left button stands for finger 0 while it is held.
        mouseTouch_.clear();
        if (held_[0]) mouseTouch_.push_back({0, pointer_});
        UpdateTouches(mouseTouch_);
        // The button's release frame still knows where the pointer went: keep that movement, so a flick of
        // the mouse reads as one.
        if (wasHeld_[0] && !held_[0])
            for (auto& t : touches_)
                if (t.fingerId == 0 && t.phase == TouchPhase::Ended) {
                    // UpdateTouches has just ended this touch with zero movement at its old
                    // position. The delta must be taken before the position is replaced: from (10,
                    // 5) to a release at (16, 5) it is (6, 0).
                    t.deltaPosition = pointer_ - t.position;
                    t.position = pointer_;
                }
    }

    const bool left = KeyHeld(KeyCode::LeftArrow) || KeyHeld(KeyCode::A);
    const bool right = KeyHeld(KeyCode::RightArrow) || KeyHeld(KeyCode::D);
    // Opposite directions held together cancel to 0.
    horizontalRaw_ = static_cast<float>(right) - static_cast<float>(left);
    // A negative delta time counts as 0, so the axis cannot move away from its target. At 0.1
    // seconds a frame the step is 0.3, and a press from rest reads 0.3, 0.6, 0.9, then 1 by
    // clamping.
    const float step = kAxisSpeed * std::max(0.0f, unscaledDeltaTime);
    if (horizontalRaw_ != 0 && horizontalRaw_ * horizontal_ < 0) horizontal_ = 0; // a reversal starts from rest
    if (horizontal_ < horizontalRaw_)
        horizontal_ = std::min(horizontalRaw_, horizontal_ + step);
    else
        horizontal_ = std::max(horizontalRaw_, horizontal_ - step);
}

// Advances the touch list by one frame by matching finger ids. Touches that ended last frame leave
// first, so a finger that comes back with the same id starts a fresh touch instead of reviving the
// old one.
void InputSystem::UpdateTouches(const std::vector<RawTouch>& raw) {
    // Ended touches were reported for one frame; drop them now.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        auto it = std::find_if(raw.begin(), raw.end(), [&](const RawTouch& r) { return r.fingerId == t.fingerId; });
        if (it == raw.end()) {
            t.deltaPosition = {};
            t.phase = TouchPhase::Ended;
            continue;
        }
        // Relies on t.position still being last frame's, so it comes before the assignment below.
        t.deltaPosition = it->position - t.position;
        t.position = it->position;
        t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    for (auto& r : raw) {
        const bool known = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
            return t.fingerId == r.fingerId && t.phase != TouchPhase::Ended;
        });
        // The search for a known finger includes touches added by this loop, so an id repeated in
        // raw yields a single touch.
        if (!known) touches_.push_back({r.fingerId, r.position, {}, TouchPhase::Began, 1});
    }
}

namespace {
const InputSystem* Sys() { return InputSystem::Current(); }
// Callers test Sys() first, so an unknown axis name is reported only while a system exists.
bool IsHorizontal(std::string_view name) {
    if (name == kHorizontal) return true;
    Debug::LogWarning("Input axis " + std::string(name) + " is not set up.");
    return false;
}
} // namespace

const std::string& Input::InputString() {
    // A static empty string gives the returned reference something to point at when no system
    // exists; Touches does the same with a vector.
    static const std::string none;
    return Sys() ? Sys()->InputString() : none;
}
Vector2 Input::MousePosition() { return Sys() ? Sys()->PointerPosition() : Vector2{}; }
bool Input::GetMouseButton(int button) { return Sys() && Sys()->PointerHeld(button); }
bool Input::GetMouseButtonDown(int button) { return Sys() && Sys()->PointerPressed(button); }
bool Input::GetMouseButtonUp(int button) { return Sys() && Sys()->PointerReleased(button); }
bool Input::GetKey(KeyCode key) { return Sys() && Sys()->KeyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return Sys() && Sys()->KeyPressed(key); }
bool Input::GetKeyUp(KeyCode key) { return Sys() && Sys()->KeyReleased(key); }

const std::vector<Touch>& Input::Touches() {
    static const std::vector<Touch> none;
    return Sys() ? Sys()->Touches() : none;
}
int Input::TouchCount() { return static_cast<int>(Touches().size()); }
// Returns a copy, which stays as it was when the next frame changes the list behind Touches.
Touch Input::GetTouch(int index) {
    auto& touches = Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Debug::LogError("Index out of bounds in GetTouch: " + std::to_string(index));
        return {};
    }
    return touches[static_cast<std::size_t>(index)];
}
Vector3 Input::Acceleration() { return Sys() ? Sys()->Acceleration() : Vector3{}; }
float Input::GetAxis(std::string_view name) { return Sys() && IsHorizontal(name) ? Sys()->HorizontalAxis() : 0.0f; }
float Input::GetAxisRaw(std::string_view name) {
    return Sys() && IsHorizontal(name) ? Sys()->HorizontalAxisRaw() : 0.0f;
}

} // namespace engine

ZS_REFLECT(engine::TouchPhase) {
    using P = engine::TouchPhase;
    type.Enum("Began", P::Began).Enum("Moved", P::Moved).Enum("Stationary", P::Stationary).Enum("Ended", P::Ended).Enum("Canceled", P::Canceled);
}
