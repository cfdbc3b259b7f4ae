// Base of everything that lives in a scene, and the generation-checked handle to it.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// Identifies one live object; a destroyed object's id never resolves again.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no object
    bool operator==(const ObjectId&) const = default;
};

class Object;

namespace detail {
// Objects live on the main thread; the slot table needs no lock.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<ObjectSlot> slots; // index 0 is never used (reserved by the first object)
    std::vector<std::uint32_t> free;
};
// Constant-initialised, so objects made by static initialisers find it ready.
extern constinit ObjectTable objectTable;
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    /// True once Destroy was asked for; the object still exists until the end of the frame.
    bool IsDestroying() const { return destroying_; }
    /// The text the console log shows for this object as a context ("~/a/b" for scene objects).
    virtual std::string LogPath() const { return {}; }

    /// Resolves an id to its live object, or nullptr once that object was destroyed. Inline: every handle
    /// read runs it.
    static Object* Resolve(ObjectId id);

protected:
    friend class World;
    friend class SceneObject;
    bool destroying_ = false;

private:
    ObjectId id_;
};

inline Object* Object::Resolve(ObjectId id) {
    const auto& slots = detail::objectTable.slots;
    // Slot 0 holds no object, so the id of no object resolves to nullptr without a test of its own.
    if (id.index >= slots.size()) return nullptr;
    const detail::ObjectSlot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

/// A handle that reads as empty once its object is destroyed. Copyable, cheap, never dangles.
/// T may be an interface implemented by an Object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) { Reset(ptr); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    void Reset(T* ptr = nullptr) {
        ptr_ = ptr;
        if (!ptr) {
            id_ = {};
        } else if constexpr (std::is_base_of_v<Object, T>) {
            id_ = static_cast<const Object*>(ptr)->Id();
        } else {
            auto* o = dynamic_cast<const Object*>(ptr);
            id_ = o ? o->Id() : ObjectId{};
            if (!o) ptr_ = nullptr;
        }
    }

    T* Get() const { return id_.generation && Object::Resolve(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

} // namespace engine
