// Conditions that hold at once, after a minimum time, over child conditions, by region, or by hand.
#pragma once

#include "engine/core/Event.h"
#include "scripting/statemachine/ConditionBase.h"

#include <string>

namespace ZestLib {

class ImmediateCondition : public ConditionBase {
protected:
    bool InternalIsMet() override { return true; }
};

/// Holds once more than `minTime` seconds of scaled time passed in frames where it was tested.
class ImmediateConditionMinTime : public ConditionBase {
public:
    float minTime = 0;
    std::string GetName() const override;

protected:
    void Attach() override { timer_ = 0; }
    bool InternalIsMet() override;

private:
    float timer_ = 0;
};

/// Waits on the conditions on its immediate children: every one met (true when there are none).
class AndCondition : public ConditionBase {
protected:
    void Attach() override;
    void Detach() override;
    bool InternalIsMet() override;
};

/// As AndCondition, but one met child is enough (false when there are none).
class AnyCondition : public ConditionBase {
protected:
    void Attach() override;
    void Detach() override;
    bool InternalIsMet() override;
};

class ChinaCondition : public ConditionBase {
public:
    std::string GetName() const override { return "China condition"; }

protected:
    bool InternalIsMet() override;
};

/// Set and cleared by scene events; asks for a refresh at every test.
class DEPRECATEDManualCondition : public ConditionBase {
public:
    engine::SceneEvent<> onRefresh;
    bool isMet = false;
    void SetMet() { isMet = true; }
    void ClearMet() { isMet = false; }

protected:
    void Attach() override { isMet = false; }
    bool InternalIsMet() override;
};

} // namespace ZestLib
