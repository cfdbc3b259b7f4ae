/*
 * Keeps a stack of names and, beside it, one activity ID with a unit number. Pushing leaves that
 * activity choice alone, while popping and resetting clear it, so a choice must be set after those
 * calls to survive. ApplicationContext holds no state of its own and passes its tests on to the
 * manager instance.
 */
#include "learning/progress/ApplicationContextManager.h"

#include "engine/reflect/Reflect.h"
#include "foundation/extensions/StringExtensions.h"
#include "foundation/values/GuidValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ResourceValue.h"

#include <algorithm>

namespace ZestLib {

void ApplicationContextManager::PushContext(std::string newContext) { contextStack_.push_back(std::move(newContext)); }

void ApplicationContextManager::PushContext(const TemplateValue* newContext) {
    // A null template still adds an entry, made from empty text, so a later PopContext removes
    // that entry and not the one beneath it.
    PushContext(StringExtensions::AddSpacing(newContext ? newContext->Address() : std::string()));
}

void ApplicationContextManager::PopContext() {
    // The choice goes even when the stack is already empty and nothing is popped.
    ClearChoice();
    if (!contextStack_.empty()) contextStack_.pop_back();
}

void ApplicationContextManager::ResetContext() {
    ClearChoice();
    contextStack_.clear();
}

void ApplicationContextManager::ResetContextAndPush(std::string newContext) {
    // Leaves exactly one entry: ["Login", "Warp"] followed by a reset and a push of "Login" gives
    // ["Login"], for which IsLogin is true again.
    ResetContext();
    PushContext(std::move(newContext));
}

void ApplicationContextManager::ResetContextAndPush(const TemplateValue* newContext) {
    ResetContext();
    PushContext(newContext);
}

// A null value sets the empty GUID, the same state that ClearChoice leaves.
void ApplicationContextManager::SetActivityID(const GuidValue* id) { activityID_ = id ? id->value.ToGuid() : Guid{}; }

void ApplicationContextManager::SetUnitNumber(const IntValue* unitNumber) { unitNumber_ = unitNumber ? unitNumber->value : 0; }

bool ApplicationContextManager::Contains(std::string_view name) const {
    // Looks through the whole stack and not just at its top: with ["Teacher Menu", "Warp"] both
    // IsTeacherMenu and IsWarp are true.
    return std::find(contextStack_.begin(), contextStack_.end(), name) != contextStack_.end();
}

void ApplicationContextManager::ClearChoice() {
    activityID_ = Guid{};
    unitNumber_ = 0;
}

namespace {
// The test is a template argument, so one body serves the four properties below. With no manager
// instance the answer is false.
template <bool (ApplicationContextManager::*Test)() const>
bool Ask() {
    const auto* manager = ApplicationContextManager::Instance();
    return manager && (manager->*Test)();
}
} // namespace

bool ApplicationContext::IsTeacherMenu() const { return Ask<&ApplicationContextManager::IsTeacherMenu>(); }
bool ApplicationContext::IsLogin() const { return Ask<&ApplicationContextManager::IsLogin>(); }
bool ApplicationContext::IsWarp() const { return Ask<&ApplicationContextManager::IsWarp>(); }
bool ApplicationContext::IsReviewMode() const { return Ask<&ApplicationContextManager::IsReviewMode>(); }

} // namespace ZestLib

ZS_REFLECT(ZestLib::ApplicationContextManager) {
    using M = ZestLib::ApplicationContextManager;
    // The casts choose one overload, since the address of an overloaded member is ambiguous
    // without a target type. ContextStack has no setter, so bindings can only read it.
    type.Base<engine::Behaviour>()
        .Property("ContextStack", [](M& m) { return m.ContextStack(); })
        .Property("ActivityID", &M::ActivityID, static_cast<void (M::*)(const ZestLib::Guid&)>(&M::SetActivityID))
        .Property("UnitNumber", &M::UnitNumber, static_cast<void (M::*)(int)>(&M::SetUnitNumber))
        .Property("IsTeacherMenu", &M::IsTeacherMenu)
        .Property("IsWarp", &M::IsWarp)
        .Property("IsReviewMode", &M::IsReviewMode)
        .Property("IsBeehive", &M::IsBeehive)
        .Property("IsLogin", &M::IsLogin)
        .Property("IsChinaLogin", &M::IsChinaLogin)
        .Method("PushContext", static_cast<void (M::*)(std::string)>(&M::PushContext))
        .Method("PushContext", static_cast<void (M::*)(const ZestLib::TemplateValue*)>(&M::PushContext))
        .Method("PopContext", &M::PopContext)
        .Method("ResetContext", &M::ResetContext)
        .Method("ResetContextAndPush", static_cast<void (M::*)(std::string)>(&M::ResetContextAndPush))
        .Method("ResetContextAndPush", static_cast<void (M::*)(const ZestLib::TemplateValue*)>(&M::ResetContextAndPush))
        .Method("SetActivityID", static_cast<void (M::*)(const ZestLib::GuidValue*)>(&M::SetActivityID))
        .Method("SetUnitNumber", static_cast<void (M::*)(const ZestLib::IntValue*)>(&M::SetUnitNumber));
}

ZS_REFLECT(ZestLib::ApplicationContext) {
    using C = ZestLib::ApplicationContext;
    type.Base<engine::Behaviour>()
        .Property("IsTeacherMenu", &C::IsTeacherMenu)
        .Property("IsLogin", &C::IsLogin)
        .Property("IsWarp", &C::IsWarp)
        .Property("IsReviewMode", &C::IsReviewMode);
}
