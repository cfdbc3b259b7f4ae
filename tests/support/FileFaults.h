// Fault plans for the file seam: crash (or fail) at the n-th file step from now, to walk a task step by step.
#pragma once

#include "engine/storage/Files.h"

#include <memory>

namespace testing_support {

/// Steps are counted from 0 across every file helper call. With Crash, every step after the chosen one
/// crashes too, as nothing runs after a real crash. Run a task with n = 0, 1, 2, ... until Fired() stays
/// false: that walks a crash through each of its steps.
class ScopedFileFault {
public:
    explicit ScopedFileFault(int at, engine::FileFault fault = engine::FileFault::Crash) : state_(std::make_shared<State>()) {
        state_->at = at;
        engine::Files::SetFaultHook([s = state_, fault](engine::FileStep step, const std::filesystem::path&) {
            const int n = s->seen++;
            if (n == s->at || (s->fired && fault == engine::FileFault::Crash)) {
                if (!s->fired) s->step = step;
                s->fired = true;
                return fault;
            }
            return engine::FileFault::None;
        });
    }
    ~ScopedFileFault() { engine::Files::SetFaultHook(nullptr); }
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    bool Fired() const { return state_->fired; }
    int Steps() const { return state_->seen; }
    /// The step the fault hit (meaningful once fired).
    engine::FileStep Step() const { return state_->step; }

private:
    struct State {
        int at = 0;
        int seen = 0;
        bool fired = false;
        engine::FileStep step = engine::FileStep::Open;
    };
    std::shared_ptr<State> state_;
};

} // namespace testing_support
