// OneArgEvent<T>: a scene event with one argument whose listeners may also take none.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/events/IEventListener.h"

#include <array>
#include <functional>
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ZestLib {

/// Raising calls the listeners from scene data first, then those added from code (with or without the
/// argument) in the order they were added. A listener without argument is known by its receiver and
/// member (or by its function), so the same pair removes it again; adding it twice calls it twice, and
/// each removal takes away the latest registration left. A receiver that is a scene object or
/// component is held by handle: once destroyed it is skipped, never called.
template <class T>
class OneArgEvent : public engine::SceneEvent<T>, public IEventListener {
    using Base = engine::SceneEvent<T>;

public:
    OneArgEvent() { this->SetPersistentFirst(true); }

    engine::Connection AddListenerWithoutArgument(const engine::Object* receiver, std::function<void()> callback) override {
        auto call = [callback = std::move(callback)](T) { callback(); };
        return receiver ? Base::AddListener(receiver, std::move(call)) : Base::AddListener(std::move(call));
    }
    void RemoveListenerWithoutArgument(engine::Connection connection) override { Base::RemoveListener(connection); }

    using Base::AddListener;
    using Base::RemoveListener;

    template <class R, class C>
        requires std::is_base_of_v<C, R>
    void AddListener(R* receiver, void (C::*method)()) {
        C* self = receiver;
        auto call = [self, method](T) { (self->*method)(); };
        engine::Connection c;
        if constexpr (std::is_base_of_v<engine::Object, R>)
            c = Base::AddListener(static_cast<const engine::Object*>(receiver), std::move(call));
        else
            c = Base::AddListener(std::move(call));
        noArgListeners_.push_back({MakeKey(self, method), c});
    }
    template <class R, class C>
        requires std::is_base_of_v<C, R>
    void RemoveListener(R* receiver, void (C::*method)()) {
        C* self = receiver;
        RemoveKey(MakeKey(self, method));
    }

    void AddListener(void (*function)()) {
        if (!function) return;
        const engine::Connection c = Base::AddListener([function](T) { function(); });
        noArgListeners_.push_back({MakeKey(static_cast<const void*>(nullptr), function), c});
    }
    void RemoveListener(void (*function)()) { RemoveKey(MakeKey(static_cast<const void*>(nullptr), function)); }

    /// Registrations without argument still held (for inspection and tests).
    std::size_t NoArgListenerCount() const { return noArgListeners_.size(); }

private:
    struct Key {
        const void* receiver = nullptr;
        engine::ObjectId id;
        std::type_index callableType = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> bits{};
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        engine::Connection connection;
    };

    template <class Receiver, class Callable>
    static Key MakeKey(Receiver* receiver, Callable callable) {
        static_assert(sizeof(Callable) <= sizeof(Key::bits));
        Key k;
        k.receiver = receiver;
        if constexpr (std::is_base_of_v<engine::Object, Receiver>) k.id = receiver->Id();
        k.callableType = typeid(Callable);
        std::memcpy(k.bits.data(), &callable, sizeof(Callable));
        return k;
    }
    void RemoveKey(const Key& key) {
        for (auto it = noArgListeners_.rbegin(); it != noArgListeners_.rend(); ++it) {
            if (!(it->key == key)) continue;
            Base::RemoveListener(it->connection);
            noArgListeners_.erase(std::next(it).base());
            return;
        }
    }

    std::vector<Entry> noArgListeners_;
};

} // namespace ZestLib
