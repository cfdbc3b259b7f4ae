// ActivityLauncher: the one way an activity is played in a session, from the road, the beehive's list or a
// grown-up screen: the template of its interaction code is copied, given the unit's parameters, started and,
// when its task "Finished" completes, recorded, counted and removed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"

#include <string>
#include <string_view>

struct ActivityItem;
class Task;

namespace ZestLib {

class StudentSessionManager;
class TemplateValue;

/// A launch, in order: the chosen activity and unit go to the ApplicationContextManager (under the launch's
/// context name, when it has one); onLaunching is raised (the scene stores the road's resume point there);
/// the children of `hubParent` are destroyed; the template named by the interaction code is copied under
/// `activityParent` and its root TupleValue "Arguments" is loaded from the unit's Arguments before any of
/// the copy wakes; the start is recorded (StartActivityFromApplicationContext) and the usage timer starts;
/// onActivityStarted is raised. In the teacher menu nothing is recorded or counted.
///
/// When the copy's task "Finished" completes (the first time only): the completion is recorded
/// (ActivityCompleted, when a start was recorded), the activity is counted (IncreaseFinishedActivityCount
/// with `activityTemplate`, or the review count in review mode), the timer stops, the copy is destroyed,
/// the context pushed for the launch is popped and onActivityEnded is raised.
///
/// A template that is missing, does not load or has no task "Finished" is logged and destroyed; an
/// activity of the sequence is then skipped (GoToNextActivity) so that the session goes on, and
/// onActivityEnded is raised all the same. A logout while an activity runs destroys it unrecorded.
class ActivityLauncher : public engine::Behaviour {
public:
    /// Where the copy goes; none: a root of the active scene.
    engine::Ref<engine::SceneObject> activityParent;
    /// The hub's holder: its children go when an activity launches.
    engine::Ref<engine::SceneObject> hubParent;
    /// Names the running activity's template (its resource is the interaction code); made on this object
    /// when the scene sets none.
    engine::Ref<TemplateValue> activityTemplate;
    engine::SceneEvent<> onLaunching;
    engine::SceneEvent<> onActivityStarted;
    /// After a completion or a failed launch: the scene goes back to the road.
    engine::SceneEvent<> onActivityEnded;

    /// The head of the activity sequence. Without one, logs and raises onActivityEnded.
    void LaunchCurrentActivity();
    /// An entry of the beehive's list, under the context "Beehive".
    void LaunchActivityItem(const ActivityItem& item);
    /// An activity of the active course by ID and unit, under `context` (empty: none is pushed, and
    /// the start counts as one of the sequence).
    void LaunchActivity(const Guid& activityID, int unitNumber, const std::string& context);
    /// The activity and unit a grown-up screen put in the ApplicationContextManager, under the context that
    /// screen pushed and with the start it recorded (none is pushed or recorded here).
    void LaunchFromApplicationContext();
    /// Destroys the running activity without recording or counting it.
    void AbortActivity();

    bool IsActivityRunning() const { return running_.Get() != nullptr; }
    /// The running copy; null when none runs.
    engine::SceneObject* RunningActivity() const { return running_.Get(); }
    const std::string& RunningInteractionCode() const { return code_; }
    int RunningUnitNumber() const { return unit_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Launch {
        std::string code;
        engine::Json arguments;
        Guid activityID;
        int unitNumber = 0;
        std::string context;
        bool fromSequence = false;
        bool recordStart = true;
    };
    void LaunchCourseActivity(const Guid& activityID, int unitNumber, const std::string& context, bool recordStart);
    void Start(const Launch& launch);
    /// Logs, removes what was made and lets the session go on.
    void Fail(const Launch& launch, const std::string& why);
    void Finish();
    /// Destroys the copy, pops the launch's context and clears the running state.
    void Clear();
    void LoadArguments(engine::SceneObject& copy, const engine::Json& arguments);

    engine::Ref<engine::SceneObject> running_;
    engine::Ref<::Task> finished_;
    engine::Ref<StudentSessionManager> sessions_;
    engine::Connection finishedConnection_, loginConnection_;
    std::string code_;
    int unit_ = 0;
    bool pushedContext_ = false;
    bool counted_ = false;
};

} // namespace ZestLib
