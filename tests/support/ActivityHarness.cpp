/*
 * Sets up a small stage with a logged-in student and plays activities of the course on it through
 * the launch block. The constructor prepares the fake cloud, the configuration, the course, the
 * session and the scene in that order, since each later step reads what an earlier one set. Launch
 * then starts an activity and remembers its start record's ID, the pointer methods play the finger
 * frame by frame, and the StepUntil methods wait for the end event or for the completion to reach
 * the fake.
 */
#include "support/ActivityHarness.h"

#include "hub/session/ActivityLauncher.h"

#include "learning/course/CourseManager.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSession.h"
#include "learning/session/StudentSessionManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"


namespace testing_support {

namespace {

// What "Main" gives an activity: its camera and event system, and the launch block.
constexpr std::string_view kStage = R"({"objects": [
  {"id": 1, "name": "Main Camera", "active": true, "tag": "MainCamera", "layer": 0,
   "transform": {"LocalPosition": {"x": 0, "y": 0, "z": -10}},
   "components": [{"id": 2, "type": "Camera", "enabled": true,
                   "fields": {"Orthographic": true, "OrthographicSize": 5}}], "children": []},
  {"id": 3, "name": "EventSystem", "active": true, "tag": "Untagged", "layer": 0,
   "components": [{"id": 4, "type": "EventSystem", "enabled": true, "fields": {}}], "children": []},
  {"id": 5, "name": "Launcher", "active": true, "tag": "Untagged", "layer": 0,
   "components": [{"id": 6, "type": "ZestLib.ActivityLauncher", "enabled": true, "fields": {}}], "children": []}
]})";

} // namespace

ActivityHarness::ActivityHarness() {
    // Must come before ReloadConfiguration, which would otherwise read settings that do not yet
    // name the fake.
    cloud_.PointAppAtMe();
    ZestLib::ServiceManager::ReloadConfiguration();
    ZestLib::CourseManager::Initialize("K9-MWP");
    // The fake would give a session to an unknown ID too, but with an empty name and course code,
    // so the student is added before the login.
    cloud_.AddStudent({kStudentID, "Ada", "1234"});
    ZestLib::StudentSessionManager::Instance()->SetFromSession(
        ZestLib::ParseStudentSession(cloud_.LoginStudent(kStudentID), "harness session"));
    engine::scene::LoadDocumentText(world_.world(), kStage, "activity harness");
    launcher_.Reset(world_->FindObjectOfType<ZestLib::ActivityLauncher>());
    // The listener captures this, so the harness must stay at its address while the launcher can
    // raise the event.
    launcher_->onActivityEnded.AddListener([this] { finished_ = true; });
    world_.Step();
}

bool ActivityHarness::Launch(std::string_view interactionCode, int unitNumber) {
    finished_ = false;
    // Cleared before the search, so a failed launch leaves no ID of an earlier one behind.
    startedID_.clear();
    const ZestLib::Course* course = ZestLib::CourseManager::ActiveCourse();
    if (!course) return false;
    for (const auto& section : course->Sections)
        for (const auto& activity : section.Activities) {
            if (activity.ToString() != interactionCode) continue;
            for (const auto& unit : activity.Units) {
                // An activity with the right code but without this unit does not end the search; a
                // later one with the same code may have it.
                if (unit.Number != unitNumber) continue;
                launcher_->LaunchActivity(activity.ID.ToGuid(), unitNumber, {});
                if (!launcher_->IsActivityRunning()) return false;
                if (const auto& context = ZestLib::StartedActivityManager::Instance()->CurrentContext())
                    startedID_ = context->StartedActivity().ID.ToString();
                // Drops an end event raised during LaunchActivity itself. One raised in the step
                // below still counts for the new copy.
                finished_ = false;
                world_.Step();
                return true;
            }
        }
    return false;
}

engine::SceneObject* ActivityHarness::Activity() const { return launcher_ ? launcher_->RunningActivity() : nullptr; }

engine::SceneObject* ActivityHarness::Find(std::string_view path) const {
    engine::SceneObject* copy = Activity();
    return copy ? copy->Find(path) : nullptr;
}

// Without a main camera or target the result is a default vector, which a caller cannot tell from
// a real point.
engine::Vector2 ActivityHarness::ScreenPoint(const engine::SceneObject* target) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !target) return {};
    const engine::Vector3 p = camera->WorldToScreenPoint(target->GetTransform()->Position());
    return {p.x, p.y};
}

bool ActivityHarness::Tap(engine::SceneObject* target) {
    if (!target) return false;
    // UI objects are left to the world's own Tap; other objects are pressed where the camera shows
    // them.
    if (target->GetComponent<engine::RectTransform>()) return world_.Tap(target);
    world_.PressPointer(ScreenPoint(target));
    world_.Step();
    world_.ReleasePointer();
    world_.Step();
    return true;
}

void ActivityHarness::Drag(engine::SceneObject* target, engine::Vector3 to, int holdFrames) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !target) return;
    const engine::Vector3 end = camera->WorldToScreenPoint(to);
    // Both ends are projected once, before the press, so a camera that moves during the drag is
    // not followed.
    DragBetween(ScreenPoint(target), {end.x, end.y}, holdFrames);
}

void ActivityHarness::DragBetween(engine::Vector2 from, engine::Vector2 to, int holdFrames) {
    world_.PressPointer(from);
    world_.Step();
    for (int i = 1; i <= 10; ++i) {
        // Equal steps that end exactly on the target: from x 100 to 200 the moves go to 110, 120
        // and so on up to 200.
        world_.MovePointer(from + (to - from) * (i / 10.0f));
        world_.Step();
    }
    world_.Steps(holdFrames);
    world_.ReleasePointer();
    world_.Step();
}

bool ActivityHarness::StepUntilFinished(double realSeconds) {
    return world_.StepUntil([this] { return finished_; }, realSeconds);
}

bool ActivityHarness::StepUntilCompletionDelivered(double realSeconds) {
    // Without a start record there is no path to wait for, so this returns at once instead of
    // using up the time.
    if (startedID_.empty()) return false;
    const std::string path = "/started-activity/" + startedID_ + "/completed";
    return world_.StepUntil(
        [&] {
            // Writes returns a copy taken under the fake's lock, so the server can go on recording
            // while this loop runs.
            for (const FakeWrite& write : cloud_.Writes(FakeWriteKind::CompletedActivity))
                if (write.path == path) return true;
            return false;
        },
        realSeconds);
}

} // namespace testing_support
