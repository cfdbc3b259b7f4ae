// FieldPathBind: a member path made only of fields, compiled into raw member steps.
#pragma once

#include "scripting/bindpath/IBind.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

namespace ZestLib {

/// What Value::InstancePointer gives for one type, with the cast of a scene object remembered for the
/// most-derived class last seen: within one class a base lies at one offset, so no dynamic cast is repeated.
class InstanceCast {
public:
    InstanceCast() = default;
    explicit InstanceCast(const engine::reflect::Type* target) : target_(target) {}
    void* Get(const engine::reflect::Value& instance) const;
    /// As MutableInstancePointer: a boxed struct becomes the value's own first.
    void* GetMutable(engine::reflect::Value& instance) const;
    const engine::reflect::Type* Target() const { return target_; }

private:
    const engine::reflect::Type* target_ = nullptr;
    mutable const std::type_info* seen_ = nullptr;
    mutable std::ptrdiff_t offset_ = 0;
};

/// Reads and writes the last field in place, walking struct fields by address and shared_ptr fields
/// through their pointer: no step boxes its value and a write goes back through no parent. It gives what
/// the general bind it was compiled from gives, which still serves an instance of another type.
class FieldPathBind final : public IBind {
public:
    /// The compiled form of `bind` when it is a path of two or more plain fields; otherwise `bind` itself.
    static BindPtr Compile(BindPtr bind);

    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    /// The last field's type: a field path's types never depend on the instance.
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value&) const override { return last_->type; }
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value&) const override { return last_->type; }
    bool IsInitialized() const override { return true; }

    /// The first field on `instance` (it lies at one place in a scene object for the object's life); nullptr
    /// when the instance is none of the path's, which the general bind then serves.
    void* FirstField(const engine::reflect::Value& instance) const {
        if (engine::Object* o = instance.ObjectOrNull()) return FirstFieldOf(o);
        return instance.HoldsObject() ? nullptr : FirstFieldOfValue(instance);
    }
    /// The same for a write: a boxed struct becomes the value's own first.
    void* MutableFirstField(engine::reflect::Value& instance) const {
        if (engine::Object* o = instance.ObjectOrNull()) return FirstFieldOf(o);
        return instance.HoldsObject() ? nullptr : MutableFirstFieldOfValue(instance);
    }
    /// The last field from the first; nullptr when an empty shared pointer ends the walk.
    void* LastField(void* first) const { return WalkFrom(first); }
    const engine::reflect::Member* Last() const { return last_; }

    struct Step {
        const engine::reflect::Member* field;
        /// The static type of the object the field is read on, when the field is declared on a base of it.
        const engine::reflect::Type* castFrom;
        /// Fields of structs read on the struct itself: where the field lies in it, found on the first walk
        /// (a struct has no virtual base, so it is the same in every instance); -1 until then or for others.
        mutable std::ptrdiff_t offset = -1;
        bool fixed = false;
    };
    FieldPathBind(BindPtr general, std::vector<Step> steps);

private:
    struct Hop {
        std::ptrdiff_t offset;
        void* (*deref)(void*);
        const Step* step; ///< set when the hop runs this step the long way
    };
    /// The last field inside `root` (a pointer to the first field's declaring type), nullptr when an empty
    /// shared pointer ends the walk.
    void* Walk(void* root) const;
    /// The same from the first field itself. Inline once folded: every get and set runs it.
    void* WalkFrom(void* p) const {
        // Taken before the calls below, which never change the hops, so they stay in registers.
        const Hop* h = hops_.data();
        const Hop* const end = h + hops_.size();
        if (h == end) return WalkSteps(p);
        if (firstDeref_ && !(p = firstDeref_(p))) return nullptr;
        for (; h != end; ++h) {
            p = h->step ? RunStep(*h->step, p) : static_cast<char*>(p) + h->offset;
            if (h->deref && !(p = h->deref(p))) return nullptr;
        }
        return p;
    }
    /// Step by step, learning the struct offsets, until the path can be folded.
    void* WalkSteps(void* first) const;
    static void* RunStep(const Step& s, void* p);
    /// The first field of a scene object, from where it lay in the last object of the same class (a class
    /// has one layout); nullptr when the object is none of the path's.
    void* FirstFieldOf(engine::Object* object) const {
        return objectClass_ == &typeid(*object) ? reinterpret_cast<char*>(object) + firstField_ : FindFirstField(object);
    }
    void* FindFirstField(engine::Object* object) const;
    /// The first field of a struct or record instance.
    void* FirstFieldOfValue(const engine::reflect::Value& instance) const;
    void* MutableFirstFieldOfValue(engine::reflect::Value& instance) const;
    /// Once every struct step's offset is known, runs of them fold into one hop each, ended by a pointer
    /// to follow; a step needing its address function or a cast stays a hop of its own.
    void Fold() const;


    BindPtr general_;
    InstanceCast root_;
    std::vector<Step> steps_;
    const engine::reflect::Member* last_;
    void* (*firstDeref_)(void*);
    mutable const std::type_info* objectClass_ = nullptr;
    mutable std::ptrdiff_t firstField_ = 0;
    mutable std::vector<Hop> hops_;
};

/// Where a bind of plain fields keeps its value on an instance, so that a copy goes from address to address
/// in the field's own C++ type with no Value between: one field, or a compiled field path ending in one.
/// Found in two parts: the first field, which a caller may keep while its scene object lives, and the walk
/// from there, made on each use because it follows shared pointers that may be replaced. It keeps no hold
/// on the bind it was taken from, which must outlive it.
class FieldAddress {
public:
    FieldAddress() = default;
    /// Empty unless `bind` is a writable field of a plain type (Member::assign) or a path compiled from them.
    static FieldAddress Of(const IBind* bind);
    explicit operator bool() const { return last_ != nullptr; }
    /// The last field: its type and its typed operations.
    const engine::reflect::Member* Field() const { return last_; }

    /// nullptr when the instance is none of the bind's (the general bind reports it).
    void* First(const engine::reflect::Value& instance) const {
        if (path_) return path_->FirstField(instance);
        void* self = cast_.Get(instance);
        return self ? last_->address(self) : nullptr;
    }
    void* MutableFirst(engine::reflect::Value& instance) const {
        if (path_) return path_->MutableFirstField(instance);
        void* self = cast_.GetMutable(instance);
        return self ? last_->address(self) : nullptr;
    }
    /// nullptr when an empty shared pointer on the way leaves no field to read or write.
    void* Last(void* first) const { return path_ ? path_->LastField(first) : first; }
    /// Both in one, for a single use.
    const void* Find(const engine::reflect::Value& instance) const {
        void* first = First(instance);
        return first ? Last(first) : nullptr;
    }
    void* FindMutable(engine::reflect::Value& instance) const {
        void* first = MutableFirst(instance);
        return first ? Last(first) : nullptr;
    }

private:
    const FieldPathBind* path_ = nullptr;
    const engine::reflect::Member* last_ = nullptr;
    InstanceCast cast_; // a single field: its declaring type
};

} // namespace ZestLib
