/*
 * A task is a completion flag with an event, and the condition counts such flags under a
 * container. Attach takes a fixed list of matching tasks, and InternalIsMet recounts that list at
 * every test, so tasks added later are not seen.
 */
#include "scripting/conditions/Task.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/TransformExtensions.h"

void Task::SetIsComplete() {
    // Set before the event so that listeners already read the task as complete. A repeated call
    // raises the event again.
    isComplete_ = true;
    onComplete.Invoke();
}

namespace ZestLib {

void TasksCompleteCondition::Attach() {
    tasks_.clear();
    const engine::SceneObject* root = container.Get();
    // Remembered because an empty task list alone would satisfy All and ChangeOrNone.
    missingContainer_ = !root;
    if (!root) {
        engine::Debug::LogError("TasksCompleteCondition - no container specified on " + TransformExtensions::GetFullPath(Owner()), this);
        return;
    }
    for (::Task* t : root->GetComponentsInChildren<::Task>()) {
        // A task disabled at this moment stays out for the whole wait, even if it is enabled
        // later.
        if (!t->Enabled() || (!key.empty() && t->key != key)) continue;
        if (restartTasksOnAttach) t->Restart();
        tasks_.emplace_back(t);
    }
}

bool TasksCompleteCondition::InternalIsMet() {
    if (missingContainer_) return false;
    int enabled = 0, complete = 0;
    for (const auto& ref : tasks_) {
        const ::Task* t = ref.Get();
        // Tasks disabled or destroyed since Attach leave both counts, so they cannot hold up All.
        if (!t || !t->Enabled()) continue;
        ++enabled;
        if (t->IsComplete()) ++complete;
    }
    const int incomplete = enabled - complete;
    switch (conditionType) {
    case ConditionType::All: return incomplete == 0;
    case ConditionType::Any: return complete > 0;
    // With 3 tasks taken, 0 complete gives 3 != 3, not met; 1 complete gives 2 != 3, met.
    // Disabling one has the same effect, and an empty list is met through the second test.
    case ConditionType::ChangeOrNone: return incomplete != static_cast<int>(tasks_.size()) || incomplete == 0;
    }
    return false;
}

} // namespace ZestLib

ZS_REFLECT(Task) {
    type.Base<engine::Behaviour>()
        .Field("key", &Task::key)
        .Field("onComplete", &Task::onComplete)
        .Property("IsComplete", &Task::IsComplete)
        .Method("SetIsComplete", &Task::SetIsComplete)
        .Method("Restart", &Task::Restart);
}
ZS_REFLECT(ZestLib::ConditionType) {
    using C = ZestLib::ConditionType;
    type.Enum("All", C::All).Enum("Any", C::Any).Enum("ChangeOrNone", C::ChangeOrNone);
}
ZS_REFLECT(ZestLib::TasksCompleteCondition) {
    using C = ZestLib::TasksCompleteCondition;
    type.Base<ZestLib::ConditionBase>()
        .Field("conditionType", &C::conditionType)
        .Field("key", &C::key)
        .Field("container", &C::container)
        .Field("restartTasksOnAttach", &C::restartTasksOnAttach);
}
