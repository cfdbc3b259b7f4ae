/*
 * Conditions that combine other conditions or test one simple fact. AndCondition and AnyCondition
 * walk the conditions on their owner's immediate children to begin, end and test them, and a test
 * stops at the first child that settles the answer. The others check accumulated time, the region
 * version, or a flag that listeners can refresh just before it is read.
 */
#include "scripting/conditions/LogicConditions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "foundation/region/RegionManager.h"
#include "scripting/statemachine/ComponentNames.h"

namespace ZestLib {

namespace {
// Every condition on the immediate children, disabled ones included; f returns false to stop.
template <class F>
void ForEachChildCondition(const engine::SceneObject* owner, F&& f) {
    for (auto& child : owner->Children()) {
        // Activity is looked up on each walk, so the conditions visited can differ between begin,
        // test and end.
        if (!child->ActiveInHierarchy()) continue;
        // One object may carry several conditions; a false from f leaves both loops.
        for (auto& c : child->Components())
            if (auto* condition = dynamic_cast<ConditionBase*>(c.get()))
                if (!f(condition)) return;
    }
}
void BeginChildren(const engine::SceneObject* owner) {
    ForEachChildCondition(owner, [](ConditionBase* c) {
        c->Begin();
        return true;
    });
}
void EndChildren(const engine::SceneObject* owner) {
    ForEachChildCondition(owner, [](ConditionBase* c) {
        c->End();
        return true;
    });
}
} // namespace

std::string ImmediateConditionMinTime::GetName() const { return ConditionBase::GetName() + " - " + ComponentNames::FloatText(minTime); }

bool ImmediateConditionMinTime::InternalIsMet() {
    // Time adds up per test, not per frame, so the result depends on how often this is called. The
    // limit itself is not enough: with minTime 0.5 and steps of 0.25, the third test is the first
    // one met.
    timer_ += engine::Time::DeltaTime();
    return timer_ > minTime;
}

void AndCondition::Attach() { BeginChildren(Owner()); }
void AndCondition::Detach() { EndChildren(Owner()); }
void AnyCondition::Attach() { BeginChildren(Owner()); }
void AnyCondition::Detach() { EndChildren(Owner()); }

bool AndCondition::InternalIsMet() {
    bool all = true;
    // The assignment is also the signal to go on, so conditions after the first unmet one are not
    // asked in this test. Without any child condition the result is true.
    ForEachChildCondition(Owner(), [&](ConditionBase* c) { return all = c->IsMet(); });
    return all;
}

bool AnyCondition::InternalIsMet() {
    bool any = false;
    // Negated, so the walk goes on while conditions are unmet and stops at the first met one.
    // Without any child condition the result is false.
    ForEachChildCondition(Owner(), [&](ConditionBase* c) { return !(any = c->IsMet()); });
    return any;
}

bool ChinaCondition::InternalIsMet() { return RegionManager::IsChinaVersion(); }

bool DEPRECATEDManualCondition::InternalIsMet() {
    // Raised before the flag is read, so a listener that changes isMet affects this same test.
    onRefresh.Invoke();
    return isMet;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ImmediateCondition) { type.Base<ZestLib::ConditionBase>(); }
ZS_REFLECT(ZestLib::ImmediateConditionMinTime) {
    type.Base<ZestLib::ConditionBase>().Field("minTime", &ZestLib::ImmediateConditionMinTime::minTime);
}
ZS_REFLECT(ZestLib::AndCondition) { type.Base<ZestLib::ConditionBase>(); }
ZS_REFLECT(ZestLib::AnyCondition) { type.Base<ZestLib::ConditionBase>(); }
ZS_REFLECT(ZestLib::ChinaCondition) { type.Base<ZestLib::ConditionBase>(); }
ZS_REFLECT(ZestLib::DEPRECATEDManualCondition) {
    using D = ZestLib::DEPRECATEDManualCondition;
    type.Base<ZestLib::ConditionBase>()
        .Field("onRefresh", &D::onRefresh)
        .Field("isMet", &D::isMet)
        .Method("SetMet", &D::SetMet)
        .Method("ClearMet", &D::ClearMet);
}
