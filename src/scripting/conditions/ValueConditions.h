// Conditions on values: a bool value, two equal values, a bound member, a list iterator, a finished machine.
#pragma once

#include "engine/core/Object.h"
#include "engine/reflect/Value.h"
#include "scripting/bindpath/Binder.h"
#include "scripting/statemachine/ConditionBase.h"

#include <string>

namespace ZestLib {

class BoolValue;
class ListIterator;
class StateMachine;
class ValueBase;

class BoolValueCondition : public ConditionBase {
public:
    engine::Ref<BoolValue> target;
    bool convertNot = false;
    std::string GetName() const override;

protected:
    bool InternalIsMet() override;
};

/// The JSON forms of both values equal (both missing counts as equal, one missing as unequal).
class ValuesEqualCondition : public ConditionBase {
public:
    engine::Ref<ValueBase> value1;
    engine::Ref<ValueBase> value2;
    bool convertNot = false;
    std::string GetName() const override;
    /// The comparison alone, whether or not the condition is enabled or waiting (for binding paths).
    /// It hides ConditionBase::IsMet; transitions reach the base one.
    bool IsMet() const;

protected:
    bool InternalIsMet() override { return IsMet(); }
};

/// The truthiness of a member path of `source`; never met while the path cannot be bound.
class BoundCondition : public ConditionBase {
public:
    engine::Ref<engine::Object> source;
    std::string sourceMemberName;
    bool convertToNot = false;
    std::string GetName() const override;

protected:
    bool InternalIsMet() override;

private:
    Binder binder_;
    engine::reflect::Value sourceValue_; // of the object the binder was built for
    engine::ObjectId builtFor_;
    const engine::reflect::Type* builtType_ = nullptr;
    bool built_ = false;
};

enum class ListIteratorSatisfaction { Finished = 0, NotFinished = 1 };

class ListIteratorCondition : public ConditionBase {
public:
    /// When not set, the iterator on the same object.
    engine::Ref<ListIterator> iterator;
    /// Moves the iterator on once at every begin.
    bool advance = false;
    ListIteratorSatisfaction satisfiedWhen = ListIteratorSatisfaction::Finished;
    std::string GetName() const override;
    void Awake() override;

protected:
    void Attach() override;
    bool InternalIsMet() override;
};

class StateMachineFinishedCondition : public ConditionBase {
public:
    engine::Ref<StateMachine> machine;
    /// Counts as finished until the next begin.
    void Skip() { skipped_ = true; }
    std::string GetName() const override;

protected:
    void Attach() override { skipped_ = false; }
    bool InternalIsMet() override;

private:
    bool skipped_ = false;
};

} // namespace ZestLib
