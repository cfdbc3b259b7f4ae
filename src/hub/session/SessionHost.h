// SessionHost: the hub of a session in "Main": the road ("RoadHub") or the beehive ("Beehive") made under
// this object for the session's state machine, their taps passed on as scene events, and the logout.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

class HoneyCombManager;

namespace InfiniteMap {
class RoadMenuLogic;
}

namespace ZestLib {

class ActivityLauncher;
class StudentSession;
class StudentSessionManager;

/// Only one hub shows at a time: showing one destroys the other (the launcher destroys either, as the
/// hub's parent). Trace lines: "usage met" when the road is entered with the day's lessons over (once per
/// login), "building: <name>" when the car stands at a building, "end of session" when the end-of-session
/// building is tapped, "beehive" when the beehive opens, "logout".
class SessionHost : public engine::Behaviour {
public:
    engine::Ref<ActivityLauncher> launcher;
    /// Offers the beehive on the road when it is full.
    engine::Ref<::HoneyCombManager> honeyMeter;
    std::string roadTemplate = "RoadHub";
    std::string beehiveTemplate = "Beehive";
    engine::SceneEvent<> onArrivedAtBuilding;
    engine::SceneEvent<> onLessonChosen;
    engine::SceneEvent<> onBeehiveChosen;
    engine::SceneEvent<> onEndOfSessionChosen;
    /// The beehive's way out was tapped or its time ran out.
    engine::SceneEvent<> onBeehiveLeft;

    void ShowRoad();
    void ShowBeehive();
    /// Destroys the hub shown.
    void ClearHub();
    /// Ends the student's session (a running activity goes with it) and forgets the screen context.
    void Logout();

    /// The road shown; null when none is.
    InfiniteMap::RoadMenuLogic* Road() const { return road_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBuildingClicked();
    void LeaveBeehive();

    engine::Ref<InfiniteMap::RoadMenuLogic> road_;
    engine::Ref<StudentSessionManager> sessions_;
    engine::Connection loginConnection_;
    bool usageMetTold_ = false;
};

} // namespace ZestLib
