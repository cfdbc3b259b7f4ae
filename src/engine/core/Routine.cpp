/*
 * Steps coroutines from frame to frame: a co_await records a wait in the promise, and RunPhase
 * later tests that wait against the clock and resumes the body. Start runs a routine to its first
 * suspension, Resume steps it, and Finish destroys its frame and may wake the parent. Entries are
 * looked up by id because a running body can start routines and so move the vector. Dead entries
 * stay in place until RunPhase ends with no body on the stack.
 */
#include "engine/core/Routine.h"

#include "engine/core/Guard.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9; // sums of frame steps fall a hair short of the exact wait
}

std::suspend_always Routine::promise_type::Suspend(RoutineWait::Kind kind) {
    wait = {};
    wait.kind = kind;
    // RunPhase asks for a later frame than this one, so a NextFrame wait made in frame 7 ends in
    // frame 8 and not in the pass that is still going on.
    wait.frame = scheduler ? scheduler->Frame() : 0;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // Suspend resets the whole wait, so the deadline must be set after it. At time 2.0 a wait of
    // 0.5 gives until = 2.5.
    Suspend(RoutineWait::Kind::Scaled);
    wait.until = (scheduler ? scheduler->TimeNow() : 0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Suspend(RoutineWait::Kind::Real);
    wait.until = (scheduler ? scheduler->RealNow() : 0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    Suspend(RoutineWait::Kind::Until);
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    Suspend(RoutineWait::Kind::While);
    wait.condition = std::move(w.condition);
    return {};
}

ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    Suspend(RoutineWait::Kind::Child);
    if (!scheduler) return {nullptr, 0};
    // The child takes over its parent's owner, so StopAll for that owner reaches both.
    auto* self = scheduler->Find(id);
    auto handle = self ? scheduler->Start(self->owner, self->ownerId, std::move(child), id)
                       : scheduler->Start(nullptr, {}, std::move(child), id);
    wait.child = handle.id;
    return {scheduler, handle.id};
}

// Start has already run the child to its first await. If it ended there, the parent must go on
// without suspending, because the Finish that would have woken it is already past.
bool ChildAwaiter::await_ready() const noexcept { return !scheduler || !scheduler->IsRunning({child}); }

RoutineScheduler::~RoutineScheduler() {
    // The handle is emptied before the frame is destroyed, so cleanup code that calls Stop on the
    // same routine finds nothing left to destroy.
    for (auto& e : entries_)
        if (e.handle) std::exchange(e.handle, {}).destroy();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, ObjectId ownerId, Routine routine, std::uint64_t parent) {
    auto handle = routine.Release();
    if (!handle) return {};
    const std::uint64_t id = nextId_++;
    // Awaits in the body read the scheduler and the id, so both must be set before the first
    // Resume.
    handle.promise().scheduler = this;
    handle.promise().id = id;
    Entry e;
    e.handle = handle;
    e.owner = owner;
    e.ownerId = ownerId;
    e.id = id;
    e.parent = parent;
    entries_.push_back(std::move(e));
    // A body that never suspends is finished when this returns, and the handle given back is then
    // already stale.
    Resume(id);
    return {id};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto* e = Find(handle.id);
    return e && !e->stopped && e->handle;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped && e.handle; }));
}

void RoutineScheduler::Resume(std::uint64_t id) {
    auto* e = Find(id);
    // Resuming a coroutine that is executing or done is undefined behaviour, hence the running and
    // done tests.
    if (!e || e->stopped || e->running || !e->handle || e->handle.done()) return;
    auto h = e->handle;
    const ObjectId ownerId = e->ownerId;
    e->running = true;
    ++depth_;
    h.resume();
    --depth_;
    // The body may have grown entries_, so the old pointer can dangle. The entry itself is still
    // there, because Compact spares running ones.
    e = Find(id);
    e->running = false;
    if (auto error = std::exchange(h.promise().error, nullptr)) {
        Guarded(Object::Resolve(ownerId), [&] { std::rethrow_exception(error); });
    }
    // A Stop made from inside the body only set the flag; the frame is destroyed here, once the
    // body has suspended.
    if (e->stopped || h.done()) Finish(id);
}

void RoutineScheduler::Finish(std::uint64_t id) {
    auto* e = Find(id);
    if (!e || !e->handle) return;
    const bool completed = e->handle.done() && !e->stopped && !e->handle.promise().error;
    const std::uint64_t parent = e->parent;
    // Emptying the handle first makes a nested Finish or Stop for this id harmless while the
    // frame's locals are cleaned up.
    auto h = std::exchange(e->handle, {});
    e->stopped = true;
    dirty_ = true;
    h.destroy();
    // Children do not outlive their parent. The loop indexes afresh each time because cleanup code
    // may add entries.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].parent == id && !entries_[i].stopped) Stop({entries_[i].id});
    // A child ended by Stop does not resume its parent; one that reached its final suspend point
    // does, if the parent is waiting for this very child.
    if (completed && parent) {
        auto* p = Find(parent);
        if (p && p->handle && p->handle.promise().wait.kind == RoutineWait::Kind::Child &&
            p->handle.promise().wait.child == id)
            Resume(parent);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto* e = Find(handle.id);
    if (!e || e->stopped) return;
    // Set before the children are stopped, so a call that comes back for the same routine returns
    // early.
    e->stopped = true;
    dirty_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].parent == handle.id && !entries_[i].stopped) Stop({entries_[i].id});
    e = Find(handle.id);
    // A frame must not be destroyed while its body executes, so a running routine is left for
    // Resume to finish.
    if (!e->running && e->handle) std::exchange(e->handle, {}).destroy();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == owner && !entries_[i].stopped) Stop({entries_[i].id});
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    using K = RoutineWait::Kind;
    // Routines started during this pass have already run to their first await, and are not looked
    // at before a later pass.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto& e = entries_[i];
        if (e.stopped || e.running || !e.handle) continue;
        auto& w = e.handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == K::EndOfFrame;
        } else if (frame_ > w.frame) {
            switch (w.kind) {
            case K::NextFrame: ready = true; break;
            // Ten steps of 0.1 add up to 0.9999999999999999, and the epsilon lets a wait of 1.0
            // end on the tenth step.
            case K::Scaled: ready = time_ + kTimeEpsilon >= w.until; break;
            case K::Real: ready = realtime_ + kTimeEpsilon >= w.until; break;
            case K::Until:
            case K::While: {
                // Cleared only when the condition returns, so a condition that throws gets its
                // routine stopped instead of being polled again.
                bool value = false, failed = true;
                const std::uint64_t id = e.id;
                Guarded(Object::Resolve(e.ownerId), [&] {
                    value = w.condition ? w.condition() : true;
                    failed = false;
                });
                if (failed) {
                    Stop({id});
                    continue;
                }
                ready = entries_[i].handle.promise().wait.kind == K::Until ? value : !value;
                break;
            }
            // Child waits are not polled; the child's Finish ends them. EndOfFrame waits belong to
            // the other pass.
            default: break;
            }
        }
        if (ready) Resume(entries_[i].id);
    }
    if (dirty_ && depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle && !e.running; });
    dirty_ = false;
}

} // namespace engine
