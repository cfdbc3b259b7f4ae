// A headless world for tests: manual clock, fixed steps, captured log; it owns the process-wide state
// (ProcessState), so what a test changes while the world lives goes back when the world goes.
#pragma once

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include "support/ProcessState.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    TestWorld();
    /// A world on a folder an earlier world released, as the app starting again on the same data; this
    /// world removes the folder unless it releases it in turn.
    explicit TestWorld(std::filesystem::path folder);
    ~TestWorld();

    engine::World& world() { return *world_; }
    engine::World* operator->() { return world_.get(); }
    engine::ManualClock& clock() { return *clock_; }

    /// Advances the clock by dt and runs one frame.
    void Step(double dt = kFrame);
    void Steps(int frames, double dt = kFrame);
    /// Steps frames of dt (pausing a millisecond of real time between them, for servers and files to
    /// move) until done() holds or realSeconds of real time passed; returns done().
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 10, double dt = kFrame);

    /// A fresh folder per world, removed with it; the persistent data, cache and config folders point
    /// inside it ("data", "cache", "config") while the world lives.
    const std::filesystem::path& TempFolder() const { return temp_; }
    /// Keeps the folder when this world goes, for a later TestWorld(folder); returns it.
    const std::filesystem::path& ReleaseFolder() {
        keepFolder_ = true;
        return temp_;
    }

    engine::SceneObject* Create(std::string name, engine::SceneObject* parent = nullptr) {
        return world_->CreateObject(std::move(name), parent);
    }

    /// Scripted input: takes effect at the next Step's frame start.
    engine::InputSystem& input() { return *input_; }
    void PressPointer(engine::Vector2 position, int button = 0);
    void MovePointer(engine::Vector2 position) { input_->SetPointerPosition(position); }
    void ReleasePointer(int button = 0) { input_->SetPointerButton(button, false); }
    /// A tap (press, one frame, release, one frame) at the centre of a UI object's rectangle on screen;
    /// false, doing nothing, when the object has no RectTransform.
    bool Tap(engine::SceneObject* target);
    void PressKey(engine::KeyCode key) { input_->SetKey(key, true); }
    void ReleaseKey(engine::KeyCode key) { input_->SetKey(key, false); }
    /// Text typed on the keyboard, seen by the next frame.
    void TypeText(std::string_view utf8) { input_->AddTextInput(utf8); }
    void SetTouches(std::vector<engine::RawTouch> touches) { input_->SetTouches(std::move(touches)); }

    std::vector<engine::LogEntry> Log() const;
    /// Entries of this type whose message contains the text.
    int CountLog(engine::LogType type, std::string_view contains = {}) const;
    void ClearLog();

private:
    ScopedProcessState processState_; // first: taken before the world changes anything, put back after it
    engine::ManualClock* clock_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::InputSystem> input_;
    mutable std::mutex mutex_;
    std::vector<engine::LogEntry> log_;
    int handler_ = 0;
    std::filesystem::path temp_;
    bool keepFolder_ = false;
};

} // namespace testing_support
