/*
 * Builds the road or the beehive by copying a template under this object, and turns what happens
 * in that copy into the host's scene events. Both show methods clear the hub first, so listeners
 * are added to a fresh copy each time. The road's listeners read road_ again when they run, which
 * ties them to ClearHub emptying it. The usage flag outlives the hubs: ShowRoad sets it and a
 * change of login resets it.
 */
#include "hub/session/SessionHost.h"

#include "hub/hive/ActivityItem.h"
#include "hub/hive/BeehiveActivityGrid.h"
#include "hub/hive/BeehiveTimer.h"
#include "hub/hive/HoneyCombManager.h"
#include "hub/road/Building.h"
#include "hub/road/RoadMenuLogic.h"
#include "hub/session/ActivityLauncher.h"
#include "hub/session/DeferredAwake.h"
#include "hub/usage/DailyUsageManager.h"

#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "foundation/values/BoolValue.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"

namespace ZestLib {

void SessionHost::Awake() {
    if (auto* sessions = StudentSessionManager::Instance()) {
        sessions_.Reset(sessions);
        // Any change of login rearms the "usage met" trace for the next ShowRoad.
        loginConnection_ = sessions->LoggedInChanged.Add(this, [this](const std::shared_ptr<StudentSession>&) { usageMetTold_ = false; });
    }
}

void SessionHost::OnDestroy() {
    // Uses the manager kept in Awake, so the listener leaves the same object it joined; it
    // captures this and must not outlive the host.
    if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loginConnection_);
}

void SessionHost::ClearHub() {
    // Emptied before the children go, so Road() is already null whenever their destruction takes
    // effect.
    road_.Reset(nullptr);
    GetWorld()->DestroyChildren(Owner());
}

void SessionHost::ShowRoad() {
    ClearHub();
    const auto* sequence = StudentActivitySequenceManager::Instance();
    const auto* usage = DailyUsageManager::Instance();
    // The flag is tested first, so once told neither manager is asked again. Either condition is
    // enough, and a missing manager counts as not met. The flag is set only when the line is
    // traced: a road first shown with lessons left can still trace it on a later showing.
    if (!usageMetTold_ && ((usage && usage->IsUsageMet()) || (sequence && sequence->IsCourseExhausted()))) {
        usageMetTold_ = true;
        engine::Trace::Line("usage met");
    }
    engine::World& world = *GetWorld();
    engine::SceneObject* copy = nullptr;
    {
        // The beehive's offer is read as the road wakes.
        DeferredAwake scope(world);
        copy = engine::scene::InstantiateTemplate(world, roadTemplate, Owner());
        auto* road = copy ? copy->GetComponentInChildren<InfiniteMap::RoadMenuLogic>(true) : nullptr;
        if (road) {
            road_.Reset(road);
            // No honey meter means no offer. The value must be set inside this scope, because the
            // road reads it on waking.
            if (BoolValue* offer = road->BeehiveAvailableParam.Get()) offer->SetValue(honeyMeter && honeyMeter->IsFull());
        }
    }
    // Read back through the reference, as the road has woken since it was stored.
    InfiniteMap::RoadMenuLogic* road = road_.Get();
    if (!road) {
        engine::Debug::LogError("The road \"" + roadTemplate + "\" cannot be shown: no such template, or no road menu in it.", Owner());
        return;
    }
    road->arrivedAtBuilding.AddListener(this, [this] {
        const InfiniteMap::RoadMenuLogic* r = road_.Get();
        const ::Building* building = r ? r->CurrentBuilding() : nullptr;
        // Standing at no building traces an empty name, and the event is still raised.
        engine::Trace::Line("building: " + (building ? building->BuildingName() : std::string()));
        onArrivedAtBuilding.Invoke();
    });
    road->buildingClicked.AddListener(this, [this] { OnBuildingClicked(); });
}

// The beehive result is tested before the name, so it wins even if the clicked building has an
// end-of-session name. A click without a name is handled as an empty one, and whatever matches
// neither test is a lesson.
void SessionHost::OnBuildingClicked() {
    const InfiniteMap::RoadMenuLogic* road = road_.Get();
    if (!road) return;
    const BoolValue* beehive = road->BeehiveSelectedResult.Get();
    const std::string name = road->ClickedBuildingName().value_or(std::string());
    if (beehive && beehive->value) {
        onBeehiveChosen.Invoke();
    } else if (name.starts_with(InfiniteMap::RoadMenuLogic::kEndOfSessionPrefix)) {
        engine::Trace::Line("end of session");
        onEndOfSessionChosen.Invoke();
    } else {
        onLessonChosen.Invoke();
    }
}

void SessionHost::ShowBeehive() {
    ClearHub();
    engine::SceneObject* copy = engine::scene::InstantiateTemplate(*GetWorld(), beehiveTemplate, Owner());
    if (!copy) {
        engine::Debug::LogError("The beehive \"" + beehiveTemplate + "\" cannot be shown: no such template.", Owner());
        // A beehive that cannot be made is reported as left, so a listener that returns to the
        // road on this event does so here too.
        onBeehiveLeft.Invoke();
        return;
    }
    engine::Trace::Line("beehive");
    // Grid, timer and way out are each optional: a template lacking one still shows, without that
    // route.
    if (auto* grid = copy->GetComponentInChildren<BeehiveActivityGrid>(true))
        grid->onActivityChosen.AddListener(this, [this](const ActivityItem& item) {
            if (ActivityLauncher* l = launcher.Get()) l->LaunchActivityItem(item);
        });
    if (auto* timer = copy->GetComponentInChildren<BeehiveTimer>(true)) timer->onTimerEnded.AddListener(this, [this] { LeaveBeehive(); });
    if (engine::SceneObject* wayOut = copy->Find("WayOut"))
        if (auto* button = wayOut->GetComponent<engine::Button>()) button->onClick.AddListener(this, [this] { LeaveBeehive(); });
}

// Shared by the timer and the way out. With no launcher set, nothing can be running, so the event
// is raised.
void SessionHost::LeaveBeehive() {
    // A launch from the list has taken the beehive down already.
    if (const ActivityLauncher* l = launcher.Get(); l && l->IsActivityRunning()) return;
    onBeehiveLeft.Invoke();
}

// Raises no scene event, so the caller has to move on by itself. A missing manager skips only its
// own step.
void SessionHost::Logout() {
    ClearHub();
    if (auto* sessions = StudentSessionManager::Instance()) sessions->ResetSession();
    if (auto* app = ApplicationContextManager::Instance()) app->ResetContext();
    engine::Trace::Line("logout");
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SessionHost) {
    using T = ZestLib::SessionHost;
    type.Base<engine::Behaviour>()
        .Field("launcher", &T::launcher)
        .Field("honeyMeter", &T::honeyMeter)
        .Field("roadTemplate", &T::roadTemplate)
        .Field("beehiveTemplate", &T::beehiveTemplate)
        .Field("onArrivedAtBuilding", &T::onArrivedAtBuilding)
        .Field("onLessonChosen", &T::onLessonChosen)
        .Field("onBeehiveChosen", &T::onBeehiveChosen)
        .Field("onEndOfSessionChosen", &T::onEndOfSessionChosen)
        .Field("onBeehiveLeft", &T::onBeehiveLeft)
        .Method("ShowRoad", &T::ShowRoad)
        .Method("ShowBeehive", &T::ShowBeehive)
        .Method("ClearHub", &T::ClearHub)
        .Method("Logout", &T::Logout);
}
