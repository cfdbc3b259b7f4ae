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
        if (hops_.empty()) return WalkSteps(p);
        if (firstDeref_ && !(p = firstDeref_(p))) return nullptr;
        for (const Hop& h : hops_) {
            p = h.step ? RunStep(*h.step, p) : static_cast<char*>(p) + h.offset;
            if (h.deref && !(p = h.deref(p))) return nullptr;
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

} // namespace ZestLib
