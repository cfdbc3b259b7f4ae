/*
 * Runs one wait at a time: Begin clears the clock and opens the wait, Update adds frame time while
 * it is open, and End closes it, called from outside or by Update on a time-out.
 */
#include "scripting/statemachine/ConditionBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/StringExtensions.h"
#include "scripting/statemachine/ComponentNames.h"

namespace ZestLib {

bool ConditionBase::IsMet() { return Enabled() && isWaiting_ && InternalIsMet(); }

void ConditionBase::Begin() {
    // Most waits begin under the name the last one left: the object keeps it then.
    std::string name = GetName();
    if (name != Owner()->Name()) Owner()->SetName(std::move(name));
    waitTime_ = 0;
    isWaiting_ = true;
    // The wait is already open when Attach and the onAttach listeners run; End likewise closes it
    // only after Detach and onDetach.
    Attach();
    EventExtensions::SafeInvoke(onAttach);
}

void ConditionBase::End() {
    Detach();
    EventExtensions::SafeInvoke(onDetach);
    isWaiting_ = false;
}

std::string ConditionBase::GetName() const {
    if (typeName_.empty()) typeName_ = StringExtensions::AddSpacing(ComponentNames::SimpleTypeName(this));
    return typeName_;
}

void ConditionBase::Update() {
    if (!isWaiting_) return;
    waitTime_ += engine::Time::DeltaTime();
    // With a timeout of 2, a wait of exactly 2 seconds goes on. End comes first, so onTimeout
    // listeners find the wait closed and may begin a new one.
    if (timeout > 0 && waitTime_ > timeout) {
        End();
        EventExtensions::SafeInvoke(onTimeout);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ConditionBase) {
    using C = ZestLib::ConditionBase;
    type.Base<engine::Behaviour>()
        .Field("onTimeout", &C::onTimeout)
        .Field("onAttach", &C::onAttach)
        .Field("onDetach", &C::onDetach)
        .Field("timeout", &C::timeout)
        .Property("IsWaiting", &C::IsWaiting)
        .Method("IsMet", &C::IsMet)
        .Method("Begin", &C::Begin)
        .Method("End", &C::End)
        .Method("GetName", &C::GetName);
}
