/*
 * Turns a pointer press into one of two events, judged by the conditions on the object's children.
 * The child list is read anew on enable, on disable and at a press, so a press asks the conditions
 * present at that moment.
 */
#include "widgets/uihelpers/ClickTarget.h"

#include "foundation/extensions/EventExtensions.h"
#include "scripting/statemachine/ConditionBase.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

void ClickTarget::OnEnable() {
    for (ZestLib::ConditionBase* c : Owner()->GetComponentsInImmediateChildren<ZestLib::ConditionBase>()) c->Begin();
}

void ClickTarget::OnDisable() {
    for (ZestLib::ConditionBase* c : Owner()->GetComponentsInImmediateChildren<ZestLib::ConditionBase>()) c->End();
}

void ClickTarget::OnPointerDown(engine::PointerEventData&) {
    const auto conditions = Owner()->GetComponentsInImmediateChildren<ZestLib::ConditionBase>();
    // all_of is true for an empty range, which sends a target without conditions to onClick.
    const bool allMet = std::all_of(conditions.begin(), conditions.end(), [](ZestLib::ConditionBase* c) { return c->IsMet(); });
    ZestLib::EventExtensions::SafeInvoke(allMet ? onClick : onClickIncorrect);
}

ZS_REFLECT(ClickTarget) {
    using T = ClickTarget;
    type.Base<engine::Behaviour>().Field("onClick", &T::onClick).Field("onClickIncorrect", &T::onClickIncorrect);
}
