// Task: a flag that scene events set; TasksCompleteCondition waits on the tasks under a container.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "scripting/statemachine/ConditionBase.h"

#include <string>
#include <vector>

class Task : public engine::Behaviour {
public:
    std::string key;
    engine::SceneEvent<> onComplete;

    bool IsComplete() const { return isComplete_; }
    void SetIsComplete();
    /// Clears the flag without an event.
    void Restart() { isComplete_ = false; }

private:
    bool isComplete_ = false;
};

namespace ZestLib {

enum class ConditionType { All = 0, Any = 1, ChangeOrNone = 2 };

/// Of the tasks taken at begin and still enabled: all complete, any complete, or (ChangeOrNone) fewer
/// incomplete than were taken, or none incomplete.
class TasksCompleteCondition : public ConditionBase {
public:
    ConditionType conditionType = ConditionType::All;
    /// Empty: tasks of any key.
    std::string key;
    engine::Ref<engine::SceneObject> container;
    bool restartTasksOnAttach = false;

protected:
    /// Without a container the error is logged and the condition is never met.
    void Attach() override;
    void Detach() override { tasks_.clear(); }
    bool InternalIsMet() override;

private:
    std::vector<engine::Ref<::Task>> tasks_;
    bool missingContainer_ = false;
};

} // namespace ZestLib
