// Routines: C++20 coroutines owned by a behaviour and resumed by the world's frame loop.
#pragma once

#include "engine/core/Object.h"

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;

/// Resume at the routine phase of the next frame.
struct NextFrame {};
/// Resume at the end of the current frame, after LateUpdate.
struct EndOfFrame {};
/// Resume once this many scaled seconds have passed; stands still while the time scale is 0.
struct WaitForSeconds {
    double seconds;
};
/// Resume once this many real seconds have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
};
/// Resume on the first frame the condition holds (checked each frame from the next one).
struct WaitUntil {
    std::function<bool()> condition;
};
/// Resume on the first frame the condition no longer holds.
struct WaitWhile {
    std::function<bool()> condition;
};

/// Anything with IsDone() (a web request, say) can be awaited; it is polled once per frame.
template <class T>
concept Pollable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Scaled, Real, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;
    std::uint64_t frame = 0; // frame in which the routine suspended
    std::function<bool()> condition;
    std::uint64_t child = 0;
};

/// The return type of a routine body. Starts suspended; StartRoutine runs it at once to its first await.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct ChildAwaiter {
    RoutineScheduler* scheduler;
    std::uint64_t child;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame) { return Suspend(RoutineWait::Kind::NextFrame); }
    std::suspend_always await_transform(std::nullptr_t) { return Suspend(RoutineWait::Kind::NextFrame); }
    std::suspend_always await_transform(EndOfFrame) { return Suspend(RoutineWait::Kind::EndOfFrame); }
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    ChildAwaiter await_transform(Routine child);
    template <Pollable T>
    std::suspend_always await_transform(T& pollable) {
        return await_transform(WaitUntil{[&pollable] { return static_cast<bool>(pollable.IsDone()); }});
    }

private:
    std::suspend_always Suspend(RoutineWait::Kind kind);
};

/// Identifies a started routine for StopRoutine; stale handles are ignored.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Runs the routines of one world. Stopping a routine destroys its frame, so its locals' cleanup runs once.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* owner, ObjectId ownerId, Routine routine, std::uint64_t parent = 0);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    /// Resumes routines whose wait is over; endOfFrame selects the end-of-frame phase.
    void RunPhase(bool endOfFrame);
    void SetClock(double time, double realtime, std::uint64_t frame) {
        time_ = time;
        realtime_ = realtime;
        frame_ = frame;
    }
    double TimeNow() const { return time_; }
    double RealNow() const { return realtime_; }
    std::uint64_t Frame() const { return frame_; }

private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        ObjectId ownerId;
        std::uint64_t id = 0;
        std::uint64_t parent = 0;
        bool running = false;
        bool stopped = false;
    };
    friend struct ChildAwaiter;
    friend struct Routine::promise_type;

    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    void Resume(std::uint64_t id);
    void Finish(std::uint64_t id);
    void Compact();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
    double time_ = 0, realtime_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace engine
