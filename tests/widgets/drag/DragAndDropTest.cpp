/*
 * Drives pointer drags through a simulated world, frame by frame, and checks where the dragged
 * object ends up and which events it raised. A scene builds the object with its listeners. Its
 * helpers set the pointer and then step the world, and the tests read the shared journal or the
 * transform afterwards. A press gets a frame of its own before the pointer moves, so that press
 * and movement are seen separately. Steps after the release give a slide home the time to run.
 */
#include "widgets/drag/DragAndDrop.h"
#include "widgets/drag/Draggable.h"

#include "widgets/WidgetWorld.h"

#include "engine/events/EventSystem.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector3;
using Tessel::Tidbits::DragAndDrop;

namespace {

struct Journal {
    std::vector<std::string> log;
    // Compares whole entries, and gives 0 for an event that never came.
    int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

// A 1 × 1 box at the world's centre carrying a DragAndDrop whose events go to the journal.
struct DragScene : Journal, widgets_test::WidgetWorld {
    DragAndDrop* drag = nullptr;
    engine::Transform* t = nullptr;

    // The listeners capture this, so a scene has to stay at the address where it was built.
    explicit DragScene(float threshold = 10) {
        auto* o = w.Create("Pear");
        o->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        drag = o->AddComponent<DragAndDrop>();
        drag->dragDistanceThreshold = threshold;
        t = o->GetTransform();
        drag->onDragStarted.AddListener([this] { log.push_back("started"); });
        drag->onDropSuccess.AddListener([this] { log.push_back("success"); });
        drag->onDropFailure.AddListener([this] { log.push_back("failure"); });
        drag->onSlideHomeStarted.AddListener([this] { log.push_back("slide"); });
        drag->onSlideHomeEnded.AddListener([this] { log.push_back("home"); });
    }
    void Press(float x, float y) {
        w.PressPointer(Pixel(x, y));
        w.Step();
    }
    // The pointer jumps straight to the point; the frames only give the drag time to follow.
    void MoveTo(float x, float y, int frames = 2) {
        w.MovePointer(Pixel(x, y));
        w.Steps(frames);
    }
    void Release() {
        w.ReleasePointer();
        w.Step();
    }
    /// Press at the centre, start the drag half a unit to the right, on to (x, y), release.
    void DragTo(float x, float y) {
        Press(t->Position().x, t->Position().y);
        // Half a unit is 50 pixels at 100 pixels a unit, past the default threshold of 10. The
        // object does not jump when the drag starts, so with that threshold it trails the pointer
        // by 0.5 from here: DragTo(3, 2) from the origin leaves it at (2.5, 2).
        MoveTo(t->Position().x + 0.5f, t->Position().y);
        MoveTo(x, y);
        Release();
    }
};

void ExpectAt(const engine::Transform* t, Vector3 p, float tolerance = 1e-3f) {
    EXPECT_NEAR((t->Position() - p).Magnitude(), 0, tolerance) << t->Position().x << ", " << t->Position().y;
}

} // namespace

TEST(DragAndDrop, TheDragStartsOnlyPastTheThresholdInPixels) {
    struct Case {
        float wobble; // pixels
        bool starts;
    };
    // The two cases stand on either side of the limit: a move of exactly 10 pixels does not start
    // a drag, one of 11 does.
    for (const Case c : {Case{10, false}, Case{11, true}}) {
        SCOPED_TRACE(c.wobble);
        DragScene s;
        s.w.PressPointer({500, 500});
        s.w.Step();
        s.w.MovePointer({500 + c.wobble, 500});
        s.w.Steps(2);
        EXPECT_EQ(s.drag->IsDragging(), c.starts);
        EXPECT_EQ(s.Count("started"), c.starts ? 1 : 0);
        ExpectAt(s.t, {0, 0, 0}); // no jump when the drag starts
        // After a wobble of 11 the offset is 0.11 units, so the object comes to x = 1.89. After 10
        // the drag starts only with this move, and the object has not left the origin yet.
        s.MoveTo(2, 1);
        // A drag that starts only now keeps the object's offset from the pointer from here.
        ExpectAt(s.t, c.starts ? Vector3(2 - c.wobble / 100, 1, 0) : Vector3(0, 0, 0));
    }
}

TEST(DragAndDrop, APressSeenByTheMouseAndTheUiStartsOneDrag) {
    DragScene s(0);
    s.w->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    // With an event system and this raycaster on the camera, the same press reaches the object by
    // both routes. A drag started twice would show as a second "started" in the log.
    engine::Physics2DRaycaster::EnsureOn(*s.camera->Owner());
    s.Press(0.2f, 0.2f);
    s.MoveTo(1.2f, 0.2f);
    s.Release();
    // "home" is absent because only the single frame of the release has run since the drop.
    EXPECT_EQ(s.log, (std::vector<std::string>{"started", "failure", "slide"}));
}

TEST(DragAndDrop, AFailedDropSlidesHomeAndTurnsBackInHalfASecond) {
    DragScene s;
    // Set before the press, so 30 degrees belongs to the home that the slide must restore, not the
    // 120 found at the release.
    s.t->SetEulerAngles({0, 0, 30});
    s.Press(0, 0);
    s.MoveTo(0.5f, 0);
    s.MoveTo(3, 2);
    s.t->SetEulerAngles({0, 0, 120}); // as a knock would turn it
    s.Release();
    EXPECT_EQ(s.log, (std::vector<std::string>{"started", "failure", "slide"}));
    s.w.Steps(15); // a quarter of a second: on the way
    EXPECT_GT(s.t->Position().Magnitude(), 0.01f);
    EXPECT_EQ(s.Count("home"), 0);
    // With the 15 before, 31 frames have passed, just over half a second at 60 frames a second.
    s.w.Steps(16);
    ExpectAt(s.t, {0, 0, 0});
    EXPECT_NEAR(s.t->EulerAngles().z, 30, 1e-2f);
    // Another half second would bring out a second "home" if the slide reported its end more than
    // once.
    s.w.Steps(30);
    EXPECT_EQ(s.Count("home"), 1);
}

TEST(DragAndDrop, ADropWhereTheSceneAllowsItStaysAndSucceeds) {
    DragScene s;
    s.drag->EnableDrop();
    s.DragTo(3, 2);
    // Longer than the 30 frames or so of a slide home, so an unwanted slide would show in both the
    // log and the position.
    s.w.Steps(40);
    EXPECT_EQ(s.log, (std::vector<std::string>{"started", "success"}));
    ExpectAt(s.t, {2.5f, 2, 0});
    s.drag->DisableDrop();
    EXPECT_FALSE(s.drag->CanDropHere());
}

// The locks hold the transform only. The pointer still passes the threshold, so the drag starts
// and the release is judged by whether drops are enabled.
TEST(DragAndDrop, WithBothAxesLockedTheObjectStaysButTheDropStillReports) {
    for (bool canDrop : {true, false}) {
        SCOPED_TRACE(canDrop);
        DragScene s;
        s.drag->lockHorizontalMovement = s.drag->lockVerticalMovement = true;
        if (canDrop) s.drag->EnableDrop();
        s.Press(0, 0);
        s.MoveTo(0.5f, 0);
        s.MoveTo(3, 2);
        ExpectAt(s.t, {0, 0, 0});
        s.Release();
        EXPECT_EQ(s.Count(canDrop ? "success" : "failure"), 1);
        EXPECT_EQ(s.Count(canDrop ? "failure" : "success"), 0);
    }
}

TEST(DragAndDrop, ANewHomeSetDuringTheDragIsWhereTheFailedDropSlides) {
    DragScene s;
    auto* bowl = s.w.Create("Bowl");
    bowl->GetTransform()->SetPosition({-3, 1, 0});
    s.Press(0, 0);
    s.MoveTo(0.5f, 0);
    // The drag has already begun with the origin as its home, so this replaces the home in
    // mid-drag.
    s.drag->SetNewHome(bowl->GetTransform());
    s.MoveTo(3, 2);
    s.Release();
    s.w.Steps(40);
    ExpectAt(s.t, {-3, 1, 0});
    EXPECT_EQ(s.Count("home"), 1);

    // The next drag starts from there and takes it as home again.
    s.DragTo(2, 0);
    s.w.Steps(40);
    ExpectAt(s.t, {-3, 1, 0});
}

TEST(DragAndDrop, PickingTheObjectUpWhileItSlidesStopsTheSlide) {
    DragScene s(0);
    s.DragTo(3, 0);
    s.w.Steps(10);
    // Read in mid-slide, because the next press has to hit the box where it is now, not at either
    // end of its way.
    const Vector3 there = s.t->Position();
    s.Press(there.x, there.y);
    // The 40 frames outlast a whole slide: one still running would pull the object off the pointer
    // and log "home".
    s.MoveTo(there.x, -2, 40);
    ExpectAt(s.t, {there.x, -2, 0});
    EXPECT_EQ(s.Count("home"), 0);
    EXPECT_EQ(s.Count("started"), 2);
}

TEST(DragAndDrop, KeptOnScreenAndNeverBelowWhereTheDragBegan) {
    DragScene s(0);
    s.drag->keepOnScreen = true;
    s.drag->dontLetGoBelowDragStartPosition = true;
    s.Press(-0.4f, 0); // grabbed left of the centre
    // The offset takes the object past the right edge; kept on screen, it stops at the edge.
    s.MoveTo(4.8f, -3);
    // Grabbed at -0.4, the object keeps an offset of +0.4, so 4.8 would give 5.2; the view ends at
    // 5. The pointer's y of -3 is held at 0, the height where the drag began.
    ExpectAt(s.t, {5, 0, 0});
    // The pointer's world point is clamped into view before the offset is added.
    s.MoveTo(-6, 2);
    // The x of -6 is first brought to the left edge at -5, and the offset of 0.4 then gives -4.6.
    ExpectAt(s.t, {-4.6f, 2, 0});
}

TEST(DragAndDrop, PhysicsPullsByImpulseAndTurnsTowardsTheGrabPoint) {
    struct Case {
        const char* what;
        float grabX; // where on the box it is pressed
        float toX, toY;
        int velocityX, velocityY, turn; // signs
    };
    const Case cases[] = {
        {"centre to the right", 0, 2, 0, 1, 0, 0},
        {"left edge upwards", -0.45f, -0.45f, 2, 0, 1, -1}, // the left side rises: clockwise
        {"right edge upwards", 0.45f, 0.45f, 2, 0, 1, 1},
    };
    // The narrow band around zero keeps small numerical remainders from counting as movement or
    // turning.
    auto sign = [](float v) { return v > 1e-3f ? 1 : v < -1e-3f ? -1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragScene s(0);
        auto* body = s.t->Owner()->AddComponent<engine::Rigidbody2D>();
        // Without gravity, vertical speed can come only from the pull of the drag.
        body->SetGravityScale(0);
        s.drag->_rigidbody = body;
        s.drag->usePhysics = true;
        s.Press(c.grabX, 0);
        s.MoveTo(c.toX, c.toY, 3);
        EXPECT_EQ(sign(body->Velocity().x), c.velocityX);
        EXPECT_EQ(sign(body->Velocity().y), c.velocityY);
        EXPECT_EQ(sign(body->AngularVelocity()), c.turn);
        s.Release();
        EXPECT_EQ(body->Velocity(), engine::Vector2::Zero()); // the slide home stills the body
        EXPECT_EQ(body->AngularVelocity(), 0);
    }
}

TEST(Draggable, FollowsThePointerOnScreenAndAlwaysSucceeds) {
    widgets_test::WidgetWorld s;
    auto* o = s.w.Create("Bee");
    o->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* drag = o->AddComponent<Draggable>();
    // Checked before the first step: adding the component is enough to provide the raycaster and
    // the event system.
    EXPECT_NE(s.camera->Owner()->GetComponent<engine::Physics2DRaycaster>(), nullptr);
    EXPECT_NE(engine::EventSystem::Current(), nullptr);
    std::vector<std::string> log;
    drag->onDragStarted.AddListener([&](engine::SceneObject* x) { log.push_back("started " + x->Name()); });
    drag->onDropSuccess.AddListener([&](engine::SceneObject* x) { log.push_back("dropped " + x->Name()); });

    s.w.PressPointer(s.Pixel(-0.3f, 0));
    s.w.Step();
    EXPECT_TRUE(drag->IsDragging()); // a threshold of 0 starts on the press
    s.w.MovePointer(s.Pixel(7, 1));
    s.w.Steps(2);
    // Grabbed at -0.3, the object would follow the pointer to 7.3; it stops at the right edge of
    // the view, 5.
    ExpectAt(o->GetTransform(), {5, 1, 0});
    s.w.ReleasePointer();
    s.w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"started Bee", "dropped Bee"}));
    EXPECT_EQ(engine::EventSystem::Current()->CurrentSelectedObject(), o); // the UI path selected it
}
