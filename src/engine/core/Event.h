// Code events (multicast delegates) and scene events (the inspector-style events of components).
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Token of one subscription; removing with a stale token does nothing.
struct Connection {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Listeners are called in subscription order, each inside the guard. A listener added during a raise
/// is first called by the next raise; one removed during a raise is not called by it. Raising again from
/// a listener is allowed. A listener tied to an object is skipped once that object is destroyed.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    template <class F>
    Connection Add(F&& f) {
        return AddTied(ObjectId{}, nullptr, std::forward<F>(f));
    }
    /// Tied to owner: skipped (and dropped) once owner is destroyed; errors are logged with owner's path.
    template <class F>
    Connection Add(const Object* owner, F&& f) {
        return AddTied(owner ? owner->Id() : ObjectId{}, owner, std::forward<F>(f));
    }
    void Remove(Connection c) {
        for (auto* list : {&slots_, &added_})
            for (auto& s : *list)
                if (s.id == c.id && !s.removed) {
                    s.removed = true;
                    dirty_ = true;
                }
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& s : slots_) s.removed = true;
        added_.clear();
        dirty_ = true;
        if (raising_ == 0) Compact();
    }
    /// True when no listener was ever added or all were compacted away; cheaper than Count.
    bool Empty() const { return slots_.empty() && added_.empty(); }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto* list : {&slots_, &added_})
            for (auto& s : *list)
                if (!s.removed) ++n;
        return n;
    }

    void Raise(Args... args) { RaiseWith<true>(args...); }
    void operator()(Args... args) { Raise(args...); }
    /// As Raise, but a listener's exception ends the raise and reaches the caller.
    void RaiseUnguarded(Args... args) { RaiseWith<false>(args...); }

private:
    template <bool Guard>
    void RaiseWith(Args... args) {
        ++raising_;
        struct EndRaise {
            Event* e;
            ~EndRaise() { e->EndRaising(); }
        } endRaise{this};
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto& s = slots_[i];
            if (s.removed) continue;
            const Object* owner = nullptr;
            if (s.tied) {
                owner = Object::Resolve(s.owner);
                if (!owner) {
                    s.removed = true;
                    dirty_ = true;
                    continue;
                }
            }
            if constexpr (Guard)
                Guarded(owner, [&] { s.fn(args...); });
            else
                s.fn(args...);
        }
    }
    void EndRaising() {
        if (--raising_ == 0) {
            if (!added_.empty()) {
                for (auto& s : added_) slots_.push_back(std::move(s));
                added_.clear();
            }
            if (dirty_) Compact();
        }
    }

    struct Slot {
        std::uint64_t id;
        Listener fn;
        ObjectId owner;
        bool tied;
        bool removed;
    };

    template <class F>
    Connection AddTied(ObjectId owner, const Object* ownerPtr, F&& f) {
        const std::uint64_t id = nextId_++;
        // Slots are not moved while a raise walks them; additions wait until it ends.
        (raising_ ? added_ : slots_).push_back(Slot{id, Listener(std::forward<F>(f)), owner, ownerPtr != nullptr, false});
        return {id};
    }
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return s.removed; });
        dirty_ = false;
    }

    std::vector<Slot> slots_, added_;
    std::uint64_t nextId_ = 1;
    int raising_ = 0;
    bool dirty_ = false;
};

struct PersistentCall;
namespace reflect {
class Type;
}

/// Shared part of scene events: the persistent listeners of scene data, called after the runtime ones.
/// Each is guarded; one whose target object or component was destroyed is skipped.
class SceneEventBase {
public:
    SceneEventBase();
    virtual ~SceneEventBase();
    SceneEventBase(const SceneEventBase&) = delete;
    SceneEventBase& operator=(const SceneEventBase&) = delete;
    SceneEventBase(SceneEventBase&&) noexcept;
    SceneEventBase& operator=(SceneEventBase&&) noexcept;

    /// The listeners from scene data, in order (see engine/scene/PersistentCall.h).
    const std::vector<PersistentCall>& PersistentCalls() const;
    /// `eventType` is the registered type of this event (it turns the event's argument into a Value).
    void SetPersistentCalls(std::vector<PersistentCall> calls, const reflect::Type* eventType);
    std::size_t PersistentCallCount() const;

protected:
    /// `argument` points at the event's one argument, or is null when it has none. Unguarded, a
    /// listener's exception ends the walk and reaches the caller.
    void InvokePersistent(const void* argument, bool guarded = true);
    bool HasPersistent() const { return persistent_ != nullptr; }

private:
    struct Calls;
    std::unique_ptr<Calls> persistent_;
};

/// A component's scene event (a field named on…): runtime listeners, and the persistent ones of scene data.
/// With one argument, listeners may also take no argument.
template <class... Args>
class SceneEvent : public SceneEventBase {
public:
    /// The engine event a named event kind derives from (its argument is the kind's argument).
    using SceneEventType = SceneEvent<Args...>;

    template <class F>
    Connection AddListener(F&& f) {
        return listeners_.Add(Adapt(std::forward<F>(f)));
    }
    template <class F>
    Connection AddListener(const Object* owner, F&& f) {
        return listeners_.Add(owner, Adapt(std::forward<F>(f)));
    }
    void RemoveListener(Connection c) { listeners_.Remove(c); }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }
    /// False when a raise would call nothing, so callers on per-frame paths can skip it.
    bool HasListeners() const { return HasPersistent() || !listeners_.Empty(); }

    /// Runtime listeners in the order they were added, then the persistent ones (the other way round for
    /// kinds that ask for scene data first).
    void Invoke(Args... args) {
        if (persistentFirst_ && HasPersistent()) InvokePersistent(ArgumentPointer(args...));
        listeners_.Raise(args...);
        if (!persistentFirst_ && HasPersistent()) InvokePersistent(ArgumentPointer(args...));
    }
    /// As Invoke, but a listener's exception ends the raise and reaches the caller.
    void InvokeUnguarded(Args... args) {
        if (persistentFirst_ && HasPersistent()) InvokePersistent(ArgumentPointer(args...), false);
        listeners_.RaiseUnguarded(args...);
        if (!persistentFirst_ && HasPersistent()) InvokePersistent(ArgumentPointer(args...), false);
    }

protected:
    /// Event kinds whose scene-data listeners run before those added from code.
    void SetPersistentFirst(bool first) { persistentFirst_ = first; }

private:
    static const void* ArgumentPointer(const Args&... args) {
        if constexpr (sizeof...(Args) == 1) {
            const void* argument = nullptr;
            ((argument = static_cast<const void*>(&args)), ...);
            return argument;
        } else {
            return nullptr;
        }
    }
    template <class F>
    static auto Adapt(F&& f) {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            return std::function<void(Args...)>(std::forward<F>(f));
        } else {
            static_assert(std::is_invocable_v<F&>, "listener must take the event's arguments or none");
            return std::function<void(Args...)>([g = std::forward<F>(f)](Args...) mutable { g(); });
        }
    }
    Event<Args...> listeners_;
    bool persistentFirst_ = false;
};

} // namespace engine
