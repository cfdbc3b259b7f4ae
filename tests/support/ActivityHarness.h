// ActivityHarness: one activity template played as the session plays it, through the launch block
// (ActivityLauncher), with a unit of the real course, by a student of the fake cloud.
//
//     testing_support::ActivityHarness h;
//     ASSERT_TRUE(h.Launch("VideoLesson", 1));
//     h.Tap(h.Find("Board/Card 1"));           // UI objects and world objects alike
//     EXPECT_TRUE(h.StepUntilFinished());       // the task "Finished" completed, the copy is gone
//     EXPECT_TRUE(h.StepUntilCompletionDelivered());
//
// Only test binaries that include this header link it (and with it the hub's level).
#pragma once

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include "hub/session/ActivityLauncher.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

#include <string>
#include <string_view>

namespace testing_support {

class ActivityHarness {
public:
    static constexpr int kStudentID = 71;

    /// The sample content with the course "K9-MWP" loaded; a student of the fake logged in; a main camera
    /// (orthographic, size 5) and an event system as in "Main"; the launch block on the object "Launcher".
    ActivityHarness();

    /// Launches the first activity of the course with exactly that interaction code that has the unit,
    /// then steps one frame (its Start runs). False when the course has none, or the launch failed (see
    /// the log).
    bool Launch(std::string_view interactionCode, int unitNumber);

    /// The running copy of the template; null before a launch and once it ended.
    engine::SceneObject* Activity() const;
    /// An object by slash-separated path below the running copy; null when there is none.
    engine::SceneObject* Find(std::string_view path) const;
    /// Where the main camera shows a world object's position, in screen pixels.
    engine::Vector2 ScreenPoint(const engine::SceneObject* target) const;
    /// A tap (press, one frame, release, one frame) on a UI object's rectangle or, for other objects, at
    /// their ScreenPoint. False (nothing done) for null.
    bool Tap(engine::SceneObject* target);
    /// A drag of a world object as a finger does it: press on it, move past the drag threshold and on to
    /// the world point in ten frames, hold there `holdFrames` frames, release, one frame.
    void Drag(engine::SceneObject* target, engine::Vector3 to, int holdFrames = 0);
    /// The same finger between two screen points.
    void DragBetween(engine::Vector2 from, engine::Vector2 to, int holdFrames = 0);

    /// The launched activity's task "Finished" completed and the launch block ended it.
    bool Finished() const { return finished_; }
    /// Steps frames until Finished() or for at most that much real time; returns Finished().
    bool StepUntilFinished(double realSeconds = 20);
    /// Steps until the fake holds the completion of this launch's start record; false when it did not
    /// arrive in that much real time.
    bool StepUntilCompletionDelivered(double realSeconds = 10);
    /// The start record's ID of the launch (empty before one, and for activities without a record).
    const std::string& StartedActivityID() const { return startedID_; }

    TestWorld& world() { return world_; }
    FakeCloud& cloud() { return cloud_; }
    ZestLib::ActivityLauncher& launcher() { return *launcher_.Get(); }

private:
    FakeCloud cloud_; // before the world: requests in flight end with the world
    TestWorld world_;
    engine::Ref<ZestLib::ActivityLauncher> launcher_;
    bool finished_ = false;
    std::string startedID_;
};

} // namespace testing_support
