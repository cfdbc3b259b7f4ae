#include "support/TestWorld.h"

namespace testing_support {

TestWorld::TestWorld() {
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    world_ = std::make_unique<engine::World>(std::move(clock));
    input_ = std::make_unique<engine::InputSystem>(*world_);
    echo_ = engine::Debug::Echo();
    engine::Debug::SetEcho(false);
    handler_ = engine::Debug::AddHandler([this](const engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        log_.push_back(e);
    });
}

TestWorld::~TestWorld() {
    input_.reset();
    world_.reset();
    engine::Debug::RemoveHandler(handler_);
    engine::Debug::SetEcho(echo_);
}

void TestWorld::Step(double dt) {
    clock_->Advance(dt);
    world_->Step();
}

void TestWorld::PressPointer(engine::Vector2 position, int button) {
    input_->SetPointerPosition(position);
    input_->SetPointerButton(button, true);
}

void TestWorld::Steps(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

std::vector<engine::LogEntry> TestWorld::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

int TestWorld::CountLog(engine::LogType type, std::string_view contains) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& e : log_)
        if (e.type == type && e.message.find(contains) != std::string::npos) ++n;
    return n;
}

void TestWorld::ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

} // namespace testing_support
