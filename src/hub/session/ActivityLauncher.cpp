/*
 * Plays one activity at a time as a template copy under activityParent. The launch methods gather
 * a Launch from the sequence, a beehive item or the active course and hand it to Start, which sets
 * the application context, empties the hub, builds the copy and listens to its "Finished" task.
 * Finish, AbortActivity and Fail each go through Clear, which destroys the copy and pops a context
 * that Start pushed. Finish and Fail then raise onActivityEnded, while AbortActivity raises no
 * event.
 */
#include "hub/session/ActivityLauncher.h"

#include "hub/hive/ActivityItem.h"
#include "hub/session/DeferredAwake.h"
#include "hub/usage/DailyUsageManager.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseUtility.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/TupleValue.h"
#include "scripting/conditions/Task.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneFile.h"

#include <exception>

namespace ZestLib {

namespace {

constexpr std::string_view kFinished = "Finished";
constexpr std::string_view kArguments = "Arguments";

::Task* FindFinishedTask(const engine::SceneObject& copy) {
    // A task qualifies by its own key or by the name of its object; the first match in the order
    // of the children wins.
    for (::Task* task : copy.GetComponentsInChildren<::Task>(true))
        if (task->key == kFinished || task->Owner()->Name() == kFinished) return task;
    return nullptr;
}

std::string Describe(const std::string& code, int unit) { return code + " " + std::to_string(unit); }

} // namespace

void ActivityLauncher::Awake() {
    if (!activityTemplate.Get()) {
        // A TemplateValue already on the owner is reused before a new one is added, so Start and
        // Finish can use activityTemplate without a null check.
        auto* value = Owner()->GetComponent<TemplateValue>();
        activityTemplate.Reset(value ? value : Owner()->AddComponent<TemplateValue>());
    }
    if (auto* sessions = StudentSessionManager::Instance()) {
        sessions_.Reset(sessions);
        // A null session means nobody is logged in any more; the running activity then ends
        // without counting as completed.
        loginConnection_ = sessions->LoggedInChanged.Add(this, [this](const std::shared_ptr<StudentSession>& session) {
            if (!session) AbortActivity();
        });
    }
}

void ActivityLauncher::OnDestroy() {
    // Both callbacks capture this, so they must be disconnected before the object is gone.
    if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loginConnection_);
    if (auto* task = finished_.Get()) task->onComplete.RemoveListener(finishedConnection_);
}

void ActivityLauncher::LaunchCurrentActivity() {
    const auto* sequence = StudentActivitySequenceManager::Instance();
    const Activity* activity = sequence ? sequence->CurrentActivity() : nullptr;
    const Unit* unit = sequence ? sequence->CurrentUnit() : nullptr;
    if (!activity || !unit) {
        engine::Debug::LogWarning("A lesson building was tapped while the sequence has no current activity; back to the road.",
                                  Owner());
        // The end event goes out although nothing started, so listeners cannot count on a matching
        // onActivityStarted.
        onActivityEnded.Invoke();
        return;
    }
    // The empty context leaves the context stack alone, and the final true lets a failed launch
    // move the sequence on.
    Start({activity->ToString(), unit->Arguments, activity->ID.ToGuid(), unit->Number, {}, true});
}

void ActivityLauncher::LaunchActivityItem(const ActivityItem& item) {
    Start({item.InteractionCode, item.Arguments, item.ActivityID, item.UnitNumber,
           std::string(ApplicationContextManager::Beehive), false});
}

void ActivityLauncher::LaunchActivity(const Guid& activityID, int unitNumber, const std::string& context) {
    LaunchCourseActivity(activityID, unitNumber, context, true);
}

void ActivityLauncher::LaunchFromApplicationContext() {
    const auto* app = ApplicationContextManager::Instance();
    // The activity and unit come from the context itself, so Start writes the same two values
    // back; the final false keeps it from recording a new start.
    LaunchCourseActivity(app->ActivityID(), app->UnitNumber(), {}, false);
}

void ActivityLauncher::LaunchCourseActivity(const Guid& activityID, int unitNumber, const std::string& context,
                                            bool recordStart) {
    const Activity* activity = CourseExtensions::GetActivityAnySection(CourseManager::ActiveCourse(), activityID);
    const Unit* unit = ActivityUnit(activity, unitNumber).Unit();
    if (!unit) {
        engine::Debug::LogError("No activity " + activityID.ToString() + " with a unit " + std::to_string(unitNumber) +
                                    " in the active course; nothing is launched.",
                                Owner());
        onActivityEnded.Invoke();
        return;
    }
    Start({activity->ToString(), unit->Arguments, activityID, unitNumber, context, false, recordStart});
}

void ActivityLauncher::Start(const Launch& launch) {
    // Tested before any state changes, so an ignored launch pushes no context and leaves the hub
    // as it is.
    if (IsActivityRunning()) {
        engine::Debug::LogWarning("The activity " + Describe(code_, unit_) + " is running; the launch of " +
                                      Describe(launch.code, launch.unitNumber) + " is ignored.",
                                  Owner());
        return;
    }
    ApplicationContextManager* app = ApplicationContextManager::Instance();
    if (!launch.context.empty()) {
        app->PushContext(launch.context);
        // Remembered so that Clear pops only what was pushed here.
        pushedContext_ = true;
    }
    app->SetActivityID(launch.activityID);
    app->SetUnitNumber(launch.unitNumber);

    // Listeners run with the new activity and unit already in the context, and before the hub's
    // children are destroyed.
    onLaunching.Invoke();
    engine::World& world = *GetWorld();
    if (engine::SceneObject* hub = hubParent.Get()) world.DestroyChildren(hub);

    engine::SceneObject* copy = nullptr;
    if (!launch.code.empty()) {
        // The scope covers both the build and LoadArguments, so the unit's parameters are in the
        // copy before the scope closes; keep the two together.
        DeferredAwake scope(world);
        copy = engine::scene::InstantiateTemplate(world, launch.code, activityParent.Get());
        if (copy) LoadArguments(*copy, launch.arguments);
    }
    // An empty code ends here too. The context may already be pushed by now, which is why failures
    // go through Fail and its Clear instead of a plain return.
    if (!copy) return Fail(launch, "there is no template of that name, or it does not load");
    ::Task* task = FindFinishedTask(*copy);
    if (!task) {
        // running_ does not refer to this copy yet, so the Clear inside Fail would not destroy it.
        world.Destroy(copy);
        return Fail(launch, "its template has no task \"Finished\"");
    }

    running_.Reset(copy);
    finished_.Reset(task);
    code_ = launch.code;
    unit_ = launch.unitNumber;
    activityTemplate->SetAddress(launch.code);
    // Connected after the running state is stored, because Finish checks and reads that state.
    finishedConnection_ = task->onComplete.AddListener(this, [this] { Finish(); });

    // A fixed game of the beehive is no course activity, and the teacher menu plays without a record or
    // a student's usage.
    counted_ = !app->IsTeacherMenu();
    // An empty ID or a false recordStart skips only the start record; the usage timer below
    // depends on counted_ alone.
    if (launch.recordStart && !launch.activityID.IsEmpty() && counted_)
        StartedActivityManager::Instance()->StartActivityFromApplicationContext();
    if (counted_) DailyUsageManager::Instance()->StartTimer();
    engine::Trace::Line("activity started: " + Describe(code_, unit_));
    onActivityStarted.Invoke();
}

void ActivityLauncher::LoadArguments(engine::SceneObject& copy, const engine::Json& arguments) {
    const engine::Json token = CourseUtility::TokenFromArguments(arguments);
    // Nothing is loaded for a null token, so the template keeps its own values.
    if (token.is_null()) return;
    engine::SceneObject* holder = copy.Find(kArguments);
    TupleValue* tuple = holder ? holder->GetComponent<TupleValue>() : nullptr;
    if (!tuple) {
        engine::Debug::LogWarning("The activity " + copy.Name() + " has no TupleValue \"Arguments\"; the unit's parameters are not used.",
                                  &copy);
        return;
    }
    try {
        tuple->Load(token, true);
    } catch (const std::exception& e) {
        // The activity plays on with what loaded; the content check names the unit.
        engine::Debug::LogError("The unit's parameters of " + copy.Name() + " did not load: " + e.what(), &copy);
    }
}

void ActivityLauncher::Fail(const Launch& launch, const std::string& why) {
    engine::Debug::LogError("The activity " + Describe(launch.code, launch.unitNumber) + " cannot be played: " + why +
                                (launch.fromSequence ? "; it is skipped." : "."),
                            Owner());
    // Clearing comes before the event so that a listener may launch again at once without its
    // context being popped by this failure.
    Clear();
    // Moves past the entry that cannot be played; otherwise the sequence would offer the same
    // activity again.
    if (launch.fromSequence)
        if (auto* sequence = StudentActivitySequenceManager::Instance()) sequence->GoToNextActivity();
    onActivityEnded.Invoke();
}

void ActivityLauncher::Finish() {
    if (!IsActivityRunning()) return;
    // Disconnected first, so a task that completes again cannot count the activity twice.
    if (auto* task = finished_.Get()) task->onComplete.RemoveListener(finishedConnection_);
    auto* started = StartedActivityManager::Instance();
    if (started && started->CurrentContext()) started->ActivityCompleted();
    // Uses the answer stored at launch, so the timer is stopped here exactly when Start started
    // it, even if the teacher menu state has changed since.
    if (counted_) {
        auto* usage = DailyUsageManager::Instance();
        // A review raises its own counter; otherwise the count receives activityTemplate, whose
        // address Start set to the launched code.
        if (const auto* app = ApplicationContextManager::Instance(); app && app->IsReviewMode())
            usage->IncreaseFinshedReviewActivityCount();
        else
            usage->IncreaseFinishedActivityCount(activityTemplate.Get());
        usage->StopTimer();
    }
    engine::Trace::Line("activity completed: " + Describe(code_, unit_));
    // Clear empties code_ and unit_, so it follows the trace line. It precedes the event, so a
    // listener that launches the next activity is not turned away by the running check in Start.
    Clear();
    onActivityEnded.Invoke();
}

void ActivityLauncher::AbortActivity() {
    if (!IsActivityRunning()) return;
    engine::Debug::Log("The activity " + Describe(code_, unit_) + " is ended unfinished.", Owner());
    if (auto* task = finished_.Get()) task->onComplete.RemoveListener(finishedConnection_);
    // Dropping the context without calling ActivityCompleted ends the activity without reporting
    // it as completed.
    if (auto* started = StartedActivityManager::Existing()) started->SetCurrentContext(nullptr);
    if (auto* usage = DailyUsageManager::Instance()) usage->StopTimer();
    Clear();
}

void ActivityLauncher::Clear() {
    if (engine::SceneObject* copy = running_.Get()) GetWorld()->Destroy(copy);
    running_.Reset(nullptr);
    finished_.Reset(nullptr);
    code_.clear();
    unit_ = 0;
    // The flag is reset before the pop, so calling Clear again does not take a context that
    // someone else pushed.
    if (pushedContext_) {
        pushedContext_ = false;
        if (auto* app = ApplicationContextManager::Instance()) app->PopContext();
    }
}

} // namespace ZestLib

// The registered names are strings separate from the C++ identifiers, so a renamed member can keep
// the name by which reflection finds it.
ZS_REFLECT(ZestLib::ActivityLauncher) {
    using T = ZestLib::ActivityLauncher;
    type.Base<engine::Behaviour>()
        .Field("activityParent", &T::activityParent)
        .Field("hubParent", &T::hubParent)
        .Field("activityTemplate", &T::activityTemplate)
        .Field("onLaunching", &T::onLaunching)
        .Field("onActivityStarted", &T::onActivityStarted)
        .Field("onActivityEnded", &T::onActivityEnded)
        .Property("IsActivityRunning", &T::IsActivityRunning)
        .Property("RunningInteractionCode", &T::RunningInteractionCode)
        .Property("RunningUnitNumber", &T::RunningUnitNumber)
        .Method("LaunchCurrentActivity", &T::LaunchCurrentActivity)
        .Method("LaunchActivityItem", &T::LaunchActivityItem)
        .Method("LaunchActivity", &T::LaunchActivity)
        .Method("LaunchFromApplicationContext", &T::LaunchFromApplicationContext)
        .Method("AbortActivity", &T::AbortActivity);
}
