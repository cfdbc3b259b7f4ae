/*
 * Builds an engine world and its input system on a temporary folder and drives them by hand. Game
 * time moves when Step advances the manual clock, and scripted input waits in the input system for
 * the next frame. Log entries reach log_ through a handler registered with the process-wide Debug,
 * and mutex_ guards that list between the handler and the readers.
 */
#include "support/TestWorld.h"

#include "engine/storage/Folders.h"
#include "engine/transform/RectTransform.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

std::filesystem::path NewTempFolder() {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "zs-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

} // namespace

TestWorld::TestWorld() : TestWorld(NewTempFolder()) {}

TestWorld::TestWorld(std::filesystem::path folder) {
    temp_ = std::move(folder);
    // The folders are redirected before the world exists, so whatever it reads or writes while
    // being built lands inside temp_.
    engine::Folders::SetPersistentData(temp_ / "data");
    engine::Folders::SetTemporaryCache(temp_ / "cache");
    engine::Folders::SetConfig(temp_ / "config");
    auto clock = std::make_unique<engine::ManualClock>();
    // The world takes ownership of the clock on the next line, so the raw pointer is taken first
    // and stays valid as long as world_ does.
    clock_ = clock.get();
    world_ = std::make_unique<engine::World>(std::move(clock));
    input_ = std::make_unique<engine::InputSystem>(*world_);
    engine::Debug::SetEcho(false);
    handler_ = engine::Debug::AddHandler([this](const engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        log_.push_back(e);
    });
}

TestWorld::~TestWorld() {
    // The input system was built on the world, so it goes first. The handler is removed after
    // both, which still captures what they log while closing, and before log_ and mutex_, which
    // its lambda reaches through this.
    input_.reset();
    world_.reset();
    engine::Debug::RemoveHandler(handler_);
    if (keepFolder_) return;
    // With an error_code a failed removal is ignored; the throwing overload would end the process
    // from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);
}

void TestWorld::Step(double dt) {
    clock_->Advance(dt);
    world_->Step();
}

void TestWorld::PressPointer(engine::Vector2 position, int button) {
    input_->SetPointerPosition(position);
    input_->SetPointerButton(button, true);
}

bool TestWorld::Tap(engine::SceneObject* target) {
    auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    const engine::Vector3 centre = rect->Position();
    PressPointer({centre.x, centre.y});
    // The press needs a frame of its own; releasing before this step would leave no frame that
    // sees the button down.
    Step();
    ReleasePointer();
    Step();
    return true;
}

void TestWorld::Steps(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool TestWorld::StepUntil(const std::function<bool()>& done, double realSeconds, double dt) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // done() is asked before the time limit, so a condition that already holds costs no frame, and
    // one met by the last step still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step(dt);
    }
    return true;
}

std::vector<engine::LogEntry> TestWorld::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

int TestWorld::CountLog(engine::LogType type, std::string_view contains) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // An empty text is found at position 0 of every message, so the default argument counts all
    // entries of the type.
    for (auto& e : log_)
        if (e.type == type && e.message.find(contains) != std::string::npos) ++n;
    return n;
}

void TestWorld::ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

} // namespace testing_support
