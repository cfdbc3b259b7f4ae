// StartedActivityManager: starts and completes the running course activity, records both and announces them.
#pragma once

#include "engine/core/Event.h"
#include "foundation/managers/ManagerBehaviour.h"
#include "learning/course/ActivityUnit.h"
#include "learning/progress/ActivityContext.h"

#include <memory>

namespace ZestLib {

class StartedActivityManager : public ManagerBehaviour<StartedActivityManager> {
public:
    /// After a course activity started; the context is the running one.
    engine::Event<const ActivityContext&> OnActivityStarted;
    /// When the running activity completes; CurrentContext is still set while the handlers run.
    engine::Event<const ActivityIDUnit&> OnActivityCompleted;

    /// The running course activity; null when none runs.
    const std::shared_ptr<ActivityContext>& CurrentContext() const { return currentContext_; }
    void SetCurrentContext(std::shared_ptr<ActivityContext> context) { currentContext_ = std::move(context); }

    /// Starts the activity and unit chosen in the ApplicationContextManager, with the start context its
    /// stack implies (Warp, else Beehive, else Review, else Sequence).
    void StartActivityFromApplicationContext();
    /// Makes the context the running one, queues its start record and raises OnActivityStarted. Refused
    /// (logged, nothing changes) on the teacher menu, without a student session, or for a null context.
    void ActivityStarted(std::shared_ptr<ActivityContext> activityContext);
    /// Queues the completion (COM) of the running activity, raises OnActivityCompleted, then clears
    /// CurrentContext. Logged and ignored when no activity runs.
    void ActivityCompleted();

    void Awake() override { existing_.Reset(this); }
    /// The living instance, never made on demand: for handlers that leave while the scene closes.
    static StartedActivityManager* Existing() { return existing_.Get(); }

private:
    std::shared_ptr<ActivityContext> currentContext_;
    static inline engine::Ref<StartedActivityManager> existing_;
};

} // namespace ZestLib
