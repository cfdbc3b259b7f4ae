/*
 * Carries one course activity from start to completion. A start checks the teacher menu, the
 * session and the context in turn, then makes the context current, queues its record through
 * ProgressManager and raises OnActivityStarted. Completion queues the COM record, raises
 * OnActivityCompleted and clears the context. currentContext_ is the one piece of state both
 * share, so a completion needs a context set before it.
 */
#include "learning/progress/StartedActivityManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/ProgressManager.h"
#include "learning/session/StudentSessionManager.h"

namespace ZestLib {

void StartedActivityManager::StartActivityFromApplicationContext() {
    auto* app = ApplicationContextManager::Instance();
    if (!app) return;
    // Sequence stands when none of the three tests holds; their order decides when several do, so
    // a warp in review mode is recorded as Warp.
    StartedActivityContext context = StartedActivityContext::Sequence;
    if (app->IsWarp())
        context = StartedActivityContext::Warp;
    else if (app->IsBeehive())
        context = StartedActivityContext::Beehive;
    else if (app->IsReviewMode())
        context = StartedActivityContext::Review;
    ActivityStarted(ActivityContext::Create(app->ActivityID(), app->UnitNumber(), context));
}

void StartedActivityManager::ActivityStarted(std::shared_ptr<ActivityContext> activityContext) {
    if (const auto* app = ApplicationContextManager::Instance(); app && app->IsTeacherMenu()) {
        engine::Debug::LogError("A StartedActivity should not be created in the context of the teacher menu.", Owner());
        return;
    }
    const auto* sessions = StudentSessionManager::Instance();
    if (!sessions || !sessions->Session()) {
        engine::Debug::LogWarning("A StartedActivity can only be created with a valid student session. Since there is no valid "
                                  "session the StartedActivity will be skipped.",
                                  Owner());
        return;
    }
    if (!activityContext) {
        engine::Debug::LogWarning("A StartedActivity could not be created because the activity context was null. If this is a "
                                  "non-course activity this warning is harmless.",
                                  Owner());
        return;
    }
    // Set before recording and raising, so that handlers which read CurrentContext find the new
    // activity.
    currentContext_ = std::move(activityContext);
    // Held here: a handler may replace the running context while the event is raised.
    const std::shared_ptr<ActivityContext> started = currentContext_;
    ProgressManager::RecordActivityStarted(started->StartedActivity());
    OnActivityStarted.Raise(*started);
}

void StartedActivityManager::ActivityCompleted() {
    if (!currentContext_) {
        engine::Debug::LogError("ActivityCompleted was called when no ActivityContext was set.", Owner());
        return;
    }
    // A second owner, so the context outlives a handler that replaces the running one.
    const std::shared_ptr<ActivityContext> completed = currentContext_;
    ProgressManager::RecordCompleteActivity(completed->StartedActivity(), ActivityResultCode::COM, std::nullopt);
    // The ID is worked out only when someone listens; it comes from the course activity, or from
    // the start record when the context has no activity.
    if (OnActivityCompleted.Count() > 0) {
        const Guid id = completed->Activity() ? completed->Activity()->ID.ToGuid() : completed->StartedActivity().ActivityID;
        OnActivityCompleted.Raise(ActivityIDUnit{id, completed->UnitNumber()});
    }
    currentContext_ = nullptr;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::StartedActivityManager) {
    using M = ZestLib::StartedActivityManager;
    type.Base<engine::Behaviour>()
        .Method("StartActivityFromApplicationContext", &M::StartActivityFromApplicationContext)
        .Method("ActivityCompleted", &M::ActivityCompleted);
}
