/*
 * These conditions turn a value, a pair of values, a bound member, an iterator or another machine
 * into a yes or no at each test. Most of the work is deciding what a missing reference means, and
 * the answer differs by condition: some stay unmet whatever their negation flag says, while others
 * treat absence as a value of its own. Negation is written as a comparison with the flag, which
 * flips the result when the flag is set. BoundCondition alone caches between tests, since it
 * builds a binder from text.
 */
#include "scripting/conditions/ValueConditions.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "foundation/extensions/StringExtensions.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/ListIterator.h"
#include "foundation/values/ValueBase.h"
#include "scripting/bindings/BoolConverters.h"
#include "scripting/statemachine/ComponentNames.h"
#include "scripting/statemachine/StateMachine.h"

#include <typeinfo>

namespace ZestLib {

// ---- BoolValueCondition

bool BoolValueCondition::InternalIsMet() {
    const BoolValue* t = target.Get();
    // A missing target is unmet even with convertNot, because the null check comes before the
    // negation.
    return t && t->value != convertNot;
}

std::string BoolValueCondition::GetName() const {
    return (convertNot ? "!" : "") + ComponentNames::NameOf(target.Get()) + " (BoolValue)";
}

// ---- ValuesEqualCondition

bool ValuesEqualCondition::IsMet() const {
    const ValueBase* a = value1.Get();
    const ValueBase* b = value2.Get();
    // Absence is compared like a value: two missing sides are equal and one missing side is
    // unequal, and convertNot applies to both outcomes.
    if (!a && !b) return !convertNot;
    if (!a || !b) return convertNot;
    // Values of different kinds differ even where their saved texts agree ("NaN" and a float NaN).
    const bool equal = typeid(*a) == typeid(*b) && engine::JsonEquals(a->Save(), b->Save());
    // Equal values with convertNot set give true != true, so the condition is not met.
    return equal != convertNot;
}

std::string ValuesEqualCondition::GetName() const {
    auto side = [](const ValueBase* v) {
        return v ? v->Owner()->Name() + "." + StringExtensions::AddSpacing(ComponentNames::SimpleTypeName(v)) : std::string("null");
    };
    return side(value1.Get()) + (convertNot ? " != " : " == ") + side(value2.Get());
}

// ---- BoundCondition

bool BoundCondition::InternalIsMet() {
    engine::Object* src = source.Get();
    if (!src) return false;
    // The object's id is the cache key, so an unchanged source skips straight to reading the
    // value.
    if (src->Id() != builtFor_) {
        builtFor_ = src->Id();
        sourceValue_ = engine::reflect::Value::FromObject(src);
        const engine::reflect::Type* type = sourceValue_.GetType();
        // A new source of the same type only swaps sourceValue_ and keeps the binder. built_ makes
        // the first build happen even if the type is null, which is also what builtType_ starts
        // as.
        if (!built_ || type != builtType_) {
            // Both marks are set before the binder is built, so a failed attempt is not repeated
            // until a source of another type arrives.
            built_ = true;
            builtType_ = type;
            binder_ = {}; // a statement that fails to parse stays unbound rather than failing every frame
            binder_ = Binder::FromBindingStatement(sourceValue_, sourceMemberName, nullptr, this);
        }
    }
    // Returns before the negation, so convertToNot cannot turn an unbound path into a met
    // condition.
    if (!binder_.IsInitialized()) return false;
    return ConvertIsTruey::IsTruey(binder_.GetValue(sourceValue_)) != convertToNot;
}

std::string BoundCondition::GetName() const {
    return (convertToNot ? " ! " : "") + ComponentNames::NameOf(source.Get()) + "." + sourceMemberName + " (BoundValue)";
}

// ---- ListIteratorCondition

void ListIteratorCondition::Awake() {
    // An iterator that was assigned beforehand takes precedence over the one on this object.
    if (!iterator) iterator.Reset(GetComponent<ListIterator>());
}

void ListIteratorCondition::Attach() {
    // The move happens at begin, so later tests judge the position after it.
    if (ListIterator* it = iterator.Get(); it && advance) it->Next();
}

bool ListIteratorCondition::InternalIsMet() {
    const ListIterator* it = iterator.Get();
    const bool wantFinished = satisfiedWhen == ListIteratorSatisfaction::Finished;
    // A missing iterator counts as not finished: met for NotFinished, unmet for Finished.
    if (!it) return !wantFinished;
    return it->IsFinished() == wantFinished;
}

std::string ListIteratorCondition::GetName() const {
    const char* satisfaction = satisfiedWhen == ListIteratorSatisfaction::Finished ? "Finished" : "Not Finished";
    return ComponentNames::NameOf(iterator.Get()) + " is " + satisfaction + " (ListIterator)";
}

// ---- StateMachineFinishedCondition

bool StateMachineFinishedCondition::InternalIsMet() {
    const StateMachine* m = machine.Get();
    // skipped_ stands on its own, so Skip ends the wait even without a machine.
    return (m && m->IsFinished()) || skipped_;
}

std::string StateMachineFinishedCondition::GetName() const {
    std::string name = "NULL";
    if (const StateMachine* m = machine.Get()) {
        // The parent's name tells apart machines on objects of the same name: one on "Door" under
        // "Hall" reads "Hall.Door". An object without a parent shows its own name alone.
        const engine::SceneObject* parent = m->Owner()->Parent();
        name = parent ? parent->Name() + "." + m->Owner()->Name() : m->Owner()->Name();
    }
    return "Wait For [" + name + "] To Finish";
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BoolValueCondition) {
    using C = ZestLib::BoolValueCondition;
    type.Base<ZestLib::ConditionBase>().Field("target", &C::target).Field("convertNot", &C::convertNot);
}
ZS_REFLECT(ZestLib::ValuesEqualCondition) {
    using C = ZestLib::ValuesEqualCondition;
    // IsMet is published from this class, so a binding path reads the plain comparison; the cast
    // selects the const member.
    type.Base<ZestLib::ConditionBase>()
        .Field("value1", &C::value1)
        .Field("value2", &C::value2)
        .Field("convertNot", &C::convertNot)
        .Property("IsMet", static_cast<bool (C::*)() const>(&C::IsMet));
}
ZS_REFLECT(ZestLib::BoundCondition) {
    using C = ZestLib::BoundCondition;
    type.Base<ZestLib::ConditionBase>()
        .Field("source", &C::source)
        .Field("sourceMemberName", &C::sourceMemberName)
        .Field("convertToNot", &C::convertToNot);
}
ZS_REFLECT(ZestLib::ListIteratorSatisfaction) {
    using S = ZestLib::ListIteratorSatisfaction;
    type.Enum("Finished", S::Finished).Enum("NotFinished", S::NotFinished);
}
ZS_REFLECT(ZestLib::ListIteratorCondition) {
    using C = ZestLib::ListIteratorCondition;
    type.Base<ZestLib::ConditionBase>()
        .Field("iterator", &C::iterator)
        .Field("advance", &C::advance)
        .Field("satisfiedWhen", &C::satisfiedWhen);
}
ZS_REFLECT(ZestLib::StateMachineFinishedCondition) {
    using C = ZestLib::StateMachineFinishedCondition;
    // Skip is published as a method so that it can be called by name to end a wait early.
    type.Base<ZestLib::ConditionBase>().Field("machine", &C::machine).Method("Skip", &C::Skip);
}
