// The tween components driven frame by frame: which flags tween and which jump, a second tween cutting off
// the first, the bindable switch, UI elements started from world objects, targets from a picker, paths,
// and opacity over renderers and UI groups.
#include "behaviours/randomisers/RandomChildren.h"
#include "behaviours/tweens/AnimationCurveHolder.h"
#include "behaviours/tweens/ColorHolder.h"
#include "behaviours/tweens/MoveAlongPoints.h"
#include "behaviours/tweens/TweenAlpha.h"
#include "behaviours/tweens/TweenToPoint.h"
#include "behaviours/tweens/TweenToTarget.h"

#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/RectTransform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector2;
using engine::Vector3;
using namespace Tessel::Tidbits;
using testing_support::TestWorld;

namespace {

// Steps the tween components through a test world in fixed frames and compares poses, colours and
// the order of their events with values worked out by hand. The fixture builds a mover, records
// its events in a journal and runs one frame, so that the start pose is in place before a test
// begins. From there a test sets the flags, starts a tween, steps a known number of frames and
// reads pose and journal. The frame length decides which events have come due, so step counts and
// tween times have to be changed together.
constexpr double kDt = 1.0 / 16; // exact in binary: a 0.2 s tween ends in its 4th frame

// Compares axis by axis, not by distance, and a difference of exactly eps already fails.
bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

/// Every event of a TweenToPoint, in the order raised.
std::vector<std::string>* Journal(TweenToPoint* t) {
    // Allocated on the heap because the listeners keep a copy of the pointer. The caller takes
    // ownership and must keep the journal alive for as long as events can be raised.
    auto* log = new std::vector<std::string>();
    t->onTweenStarted.AddListener([log] { log->push_back("started"); });
    t->onTweenCompletedEitherDirection.AddListener([log] { log->push_back("either"); });
    t->onTweenToStartCompleted.AddListener([log] { log->push_back("start"); });
    t->onTweenToEndCompleted.AddListener([log] { log->push_back("end"); });
    t->onNormalizedKeyFrameReached.AddListener([log] { log->push_back("key"); });
    return log;
}

struct Fixture {
    TestWorld world;
    TweenToPoint* tween = nullptr;
    std::unique_ptr<std::vector<std::string>> log;

    // T has to derive from TweenToPoint. The poses are set before the first step because that step
    // runs the jump to the start pose, and the journal is attached before it as well, so events
    // raised by that jump would be recorded.
    template <class T = TweenToPoint>
    T* Make() {
        engine::SceneObject* o = world.Create("Mover");
        auto* t = o->AddComponent<T>();
        t->startPoint = {0, 0, 0};
        t->endPoint = {4, 8, 2};
        t->startScale = t->endScale = {1, 1, 1};
        t->endRotation = {0, 0, 90};
        tween = t;
        log.reset(Journal(t));
        world.Step(kDt); // Start: jumps to the start pose
        return t;
    }
    Vector3 Position() { return tween->Owner()->GetTransform()->LocalPosition(); }
};

} // namespace

TEST(TweenToPoint, FlagsDecideWhatATweenChangesWhileAJumpSetsThePoseRegardless) {
    struct Row {
        // Keeps the outcome of a tween and of a jump apart, since the flags do not act on both in
        // the same way.
        const char* name;
        bool x, y, z, rotation, scale;
        Vector3 tweened;     // position after the tween
        float tweenedAngle;  // z angle after the tween
        Vector3 jumped;      // position after JumpToEnd from the start
        std::vector<std::string> events;
    };
    // In the second row z alone starts no movement, so the tween stays at (0, 0, 0) and only
    // rotates, while the jump still applies z and lands at (0, 0, 2). With all flags off the tween
    // does not even raise its started event.
    const std::vector<Row> rows = {
        {"every flag", true, true, true, true, true, {4, 8, 2}, 90, {4, 8, 2}, {"started", "either", "end"}},
        {"z alone makes no move", false, false, true, true, false, {0, 0, 0}, 90, {0, 0, 2}, {"started", "either", "end"}},
        {"y off keeps y", true, false, false, false, true, {4, 0, 0}, 0, {4, 0, 0}, {"started", "either", "end"}},
        {"rotation off", true, true, true, false, false, {4, 8, 2}, 0, {4, 8, 2}, {"started", "either", "end"}},
        {"all off raises nothing", false, false, false, false, false, {0, 0, 0}, 0, {0, 0, 0}, {}},
    };
    for (const Row& row : rows) {
        Fixture f;
        TweenToPoint* t = f.Make();
        t->changePositionX = row.x;
        t->changePositionY = row.y;
        t->changePositionZ = row.z;
        t->changeRotation = row.rotation;
        t->changeScale = row.scale;
        // At twice the tween time the key frame would come after 0.4 s. The six frames of a row
        // take 0.375 s, so it stays out of the journal to the end.
        t->normalizedKeyFrame = 2; // out of the way
        t->TweenToEndPoint();
        f.world.Steps(4, kDt);
        EXPECT_TRUE(Near(f.Position(), row.tweened)) << row.name;
        EXPECT_NEAR(t->Owner()->GetTransform()->EulerAngles().z, row.tweenedAngle, 1e-3) << row.name;
        EXPECT_EQ(*f.log, row.events) << row.name;

        t->JumpToStart();
        // Cleared after the tween's events were compared, so that what follows is down to the jump
        // alone.
        f.log->clear();
        t->JumpToEnd();
        EXPECT_TRUE(Near(f.Position(), row.jumped)) << row.name;
        EXPECT_NEAR(t->Owner()->GetTransform()->EulerAngles().z, 90, 1e-3) << row.name << ": a jump rotates whatever the flag";
        // Two further frames catch events that a jump might raise late.
        f.world.Steps(2, kDt);
        EXPECT_TRUE(f.log->empty()) << row.name;
    }
}

TEST(TweenToPoint, ASecondTweenCutsOffTheFirstsCompletionButNotItsKeyFrame) {
    Fixture f;
    TweenToPoint* t = f.Make();
    t->tweenType = engine::TweenEase::Linear;
    t->TweenToEndPoint();
    f.world.Step(kDt);
    f.world.Step(kDt); // 0.125 s: past the key frame at 0.1
    EXPECT_EQ(*f.log, (std::vector<std::string>{"started", "key"}));
    t->TweenToStartPoint();
    // Six frames are 0.375 s, enough for the whole way back. No "end" appears, because the first
    // tween was cut off before it completed.
    f.world.Steps(6, kDt);
    EXPECT_EQ(*f.log, (std::vector<std::string>{"started", "key", "started", "key", "either", "start"}));
    EXPECT_TRUE(Near(f.Position(), {0, 0, 0}));

    // The first's key frame is still raised after the second cut in before it.
    f.log->clear();
    t->TweenToEndPoint();
    // At 0.0625 s the first tween has not yet reached its key frame at 0.1 s.
    f.world.Step(kDt);
    t->TweenToStartPoint();
    f.world.Steps(6, kDt);
    // The first key belongs to the tween that was cut off and falls due at 0.1 s, the other to its
    // successor at 0.0625 + 0.1 = 0.1625 s. Both come before the second tween completes.
    EXPECT_EQ(*f.log, (std::vector<std::string>{"started", "started", "key", "key", "either", "start"}));
}

TEST(TweenToPoint, TheSwitchTweensToTheEndThenBackAndAZeroTimeTweenEndsAtOnce) {
    Fixture f;
    TweenToPoint* t = f.Make();
    // Puts the key frame at 100 * 0.2 = 20 s, far beyond the frames run before it is set back.
    t->normalizedKeyFrame = 100;
    f.world.Steps(2, kDt);
    EXPECT_TRUE(f.log->empty()); // false from the start starts nothing
    t->tweenToEnd = true;
    // One frame more than the four a tween of 0.2 s needs.
    f.world.Steps(5, kDt);
    EXPECT_TRUE(Near(f.Position(), {4, 8, 2}));
    t->tweenToEnd = false;
    f.world.Steps(5, kDt);
    EXPECT_TRUE(Near(f.Position(), {0, 0, 0}));
    EXPECT_EQ(*f.log, (std::vector<std::string>{"started", "either", "end", "started", "either", "start"}));

    f.log->clear();
    // With no duration the key frame and the end fall on the same moment, and the journal fixes
    // their order: the key frame comes before the completion.
    t->tweenTime = 0;
    t->normalizedKeyFrame = 0.5f;
    t->TweenToEndPoint();
    f.world.Step(kDt);
    EXPECT_TRUE(Near(f.Position(), {4, 8, 2}));
    EXPECT_EQ(*f.log, (std::vector<std::string>{"started", "key", "either", "end"}));
}

TEST(TweenToPoint, IgnoringTheTimeScaleTweensWhileTheGameIsPausedButTheKeyFrameWaits) {
    Fixture f;
    TweenToPoint* t = f.Make();
    t->ignoreTimeScale = true;
    // Scaled time stands still from here on, so only what runs on unscaled time can advance.
    engine::Time::SetTimeScale(0);
    t->TweenToEndPoint();
    f.world.Steps(5, kDt);
    EXPECT_TRUE(Near(f.Position(), {4, 8, 2}));
    // No key yet, although the tween has ended: the key frame waits on scaled time and ignores the
    // flag.
    EXPECT_EQ(*f.log, (std::vector<std::string>{"started", "either", "end"}));
    engine::Time::SetTimeScale(1);
    // 0.125 s of scaled time, just past the 0.1 s the key frame was waiting for.
    f.world.Steps(2, kDt);
    EXPECT_EQ(f.log->back(), "key");
}

TEST(TweenToPoint, AUIElementStartsAtTheScreenPlaceOfAWorldObject) {
    TestWorld world;
    engine::Screen::SetSize(800, 600);
    engine::SceneObject* camObject = world.Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    // An orthographic size of 5 is half the height, so ten units fill 600 pixels. The flower at
    // (1, 1) is 60 pixels right of and above the centre (400, 300), which gives (460, 360), and
    // its depth is dropped.
    cam->SetOrthographicSize(5);
    camObject->GetTransform()->SetPosition({0, 0, -10});
    engine::SceneObject* flower = world.Create("Flower");
    flower->GetTransform()->SetPosition({1, 1, 3});

    auto* canvas = world.Create("Canvas")->AddComponent<engine::Canvas>();
    engine::SceneObject* drop = world.Create("Drop", canvas->Owner());
    auto* rect = drop->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({30, 30});
    auto* t = drop->AddComponent<TweenToPoint>();
    t->jumpToStartOnAwake = false;
    ASSERT_TRUE(t->IsRectTransform());
    ASSERT_TRUE(t->moveLocal);
    t->SetStartPoint(flower->GetTransform());
    // The start point is now a place on the screen and not one relative to the parent, so the
    // component turns local movement off by itself.
    EXPECT_FALSE(t->moveLocal);
    EXPECT_TRUE(Near(t->startPoint, {460, 360, 0})); // 60 pixels a unit from the centre
    EXPECT_EQ(t->startSizeDelta, Vector2(0, 0));     // a world object has no rectangle: the size stays
    t->JumpToStart();
    EXPECT_TRUE(Near(rect->Position(), {460, 360, 0}));
    EXPECT_EQ(rect->SizeDelta(), Vector2(0, 0)); // the jump set the stored size
    // Its own pose again: world position now, as moveLocal stays off.
    rect->SetSizeDelta({30, 30});
    // Without an argument the element's own pose is stored, its current size included.
    t->SetStartPoint();
    EXPECT_FALSE(t->moveLocal);
    EXPECT_EQ(t->startSizeDelta, Vector2(30, 30));

    // An end point at a world position: a helper made and gone, the own scale and rotation kept.
    drop->GetTransform()->SetLocalScale({2, 2, 2});
    t->useSizeDeltaForRectTransform = false;
    t->SetEndPoint(Vector3(100, 50, 0));
    EXPECT_TRUE(Near(t->endPoint, {100, 50, 0}));
    EXPECT_TRUE(Near(t->endScale, {2, 2, 2}));
    // Storing the end point must not leave its helper object behind in the scene.
    EXPECT_EQ(world->FindObject("SecretTweenToPointHelper"), nullptr);
}

TEST(TweenToTarget, ReadsItsEndFromTheTargetAndTakesTargetsFromAPicker) {
    Fixture f;
    auto* t = f.Make<TweenToTarget>();
    t->changeRotation = false;
    engine::SceneObject* slots = f.world.Create("Slots");
    auto* picker = slots->AddComponent<ZestLib::RandomChildren>();
    engine::SceneObject* a = f.world.Create("A", slots);
    engine::SceneObject* b = f.world.Create("B", slots);
    a->GetTransform()->SetLocalPosition({1, 2, 0});
    b->GetTransform()->SetLocalPosition({-3, 5, 0});
    // Separates local from world values: both children keep a local scale of 1 but get a world
    // scale of 2, and their world positions are twice their local ones.
    slots->GetTransform()->SetLocalScale({2, 2, 2});

    // No target: the stored end stays.
    t->JumpToEnd();
    EXPECT_TRUE(Near(f.Position(), {4, 8, 2}));

    engine::Random::InitState(1);
    t->SetTarget(picker);
    // Which child comes first depends on the draw, so the checks below are written relative to it
    // instead of naming A or B.
    engine::SceneObject* first = t->target.Get()->Owner();
    t->TweenToEndPoint();
    f.world.Steps(4, kDt);
    EXPECT_TRUE(Near(f.Position(), first->GetTransform()->LocalPosition())); // moveLocal: the target's local position
    EXPECT_TRUE(Near(t->Owner()->GetTransform()->LocalScale(), {2, 2, 2})); // the target's world scale
    t->SetTarget(picker);
    ASSERT_NE(t->target.Get(), nullptr);
    // The picker does not hand out a child twice, so with two of them the second pick is certain
    // to be the other one.
    EXPECT_NE(t->target.Get()->Owner(), first);
    // Every child handed out: no target, and the last end pose stays.
    t->SetTarget(picker);
    EXPECT_EQ(t->target.Get(), nullptr);
    // Read before the jump, because the check is that a jump without a target leaves the stored
    // end as it was.
    const Vector3 kept = t->endPoint;
    t->JumpToEnd();
    EXPECT_TRUE(Near(f.Position(), kept));
    // The events of a single tween: neither the jumps nor the changes of target added to them.
    EXPECT_EQ(*f.log, (std::vector<std::string>{"started", "key", "either", "end"}));
}

TEST(MoveAlongPoints, ThreePointsInOneSplineAndOnePointByWaiting) {
    TestWorld world;
    engine::SceneObject* bee = world.Create("Bee");
    auto* m = bee->AddComponent<MoveAlongPoints>();
    std::vector<std::string> log;
    m->onMovementStarted.AddListener([&] { log.push_back("started"); });
    m->onMovementComplete.AddListener([&] { log.push_back("complete"); });
    m->onMovementCancelled.AddListener([&] { log.push_back("cancelled"); });

    m->StartMovement(); // no point: nothing
    world.Step(kDt);
    EXPECT_TRUE(log.empty());

    m->movementPoints = {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}};
    m->StartMovement();
    EXPECT_EQ(log, (std::vector<std::string>{"started"}));
    world.Steps(3, kDt); // 0.1875 s of 0.4
    // At 0.1875 of 0.4 s the bee is a little short of the middle point, hence the wide tolerance.
    EXPECT_TRUE(Near(bee->GetTransform()->Position(), {2, 2, 0}, 0.5f));
    world.Steps(3, kDt);
    // 0.375 s have passed, one frame before the end, and completion must not have been raised yet.
    EXPECT_EQ(log.size(), 1u);
    world.Step(kDt); // 0.4375
    EXPECT_EQ(log, (std::vector<std::string>{"started", "complete"}));
    EXPECT_TRUE(Near(bee->GetTransform()->Position(), {4, 0, 0}));

    log.clear();
    m->StartMovement();
    world.Step(kDt);
    m->Cancel();
    // Runs well past the 0.4 s, so a completion that survived the cancel would show up.
    world.Steps(10, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"started", "cancelled"}));

    log.clear();
    // Starting the movement has to wake the object up again.
    bee->SetActive(false);
    m->movementPoints = {{7, 7, 0}};
    m->StartMovement();
    EXPECT_TRUE(bee->ActiveSelf());
    // With one point there is no path: the object is put there at once, no started event is
    // raised, and completion follows after the usual time.
    EXPECT_TRUE(Near(bee->GetTransform()->Position(), {7, 7, 0}));
    world.Steps(6, kDt); // 0.375 of 0.4
    EXPECT_TRUE(log.empty());
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST(TweenAlpha, ChildrenEachGetTheirOwnTweenAndEventAndJumpsKeepTheColour) {
    TestWorld world;
    engine::SceneObject* parent = world.Create("Parent");
    // The three renderers have different colours, so a tween that wrote more than the alpha would
    // be noticed.
    parent->AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color(1, 0, 0, 1));
    engine::SceneObject* line = world.Create("Line", parent);
    line->AddComponent<engine::LineRenderer>()->SetStartColor(engine::Color(0, 1, 0, 0.5f));
    engine::SceneObject* text = world.Create("Text", parent);
    text->AddComponent<engine::TextMesh>()->SetColor(engine::Color(0, 0, 1, 1));
    world.Create("Bare", parent); // no renderer: skipped
    engine::SceneObject* hidden = world.Create("Hidden", parent);
    hidden->AddComponent<engine::SpriteRenderer>();
    hidden->SetActive(false);

    auto* fade = world.Create("Fader")->AddComponent<TweenAlpha>();
    fade->target = parent;
    fade->applyToChildren = true;
    fade->tweenTime = 0.25f;
    int completed = 0;
    fade->onTweenComplete.AddListener([&] { ++completed; });
    fade->TweenToMin();
    // Parent, line and text get one tween apiece. The bare child has nothing to fade and the
    // hidden one is inactive.
    EXPECT_EQ(engine::TweenRunner::Of(world.world()).RunningCount(), 3u);
    world.Steps(2, kDt);
    EXPECT_FLOAT_EQ(parent->GetComponent<engine::SpriteRenderer>()->GetColor().a, 0.5f);
    // The fade begins at the start colour's alpha of 0.5, so halfway to 0 it is 0.25, and the
    // value is written to the end colour as well.
    EXPECT_FLOAT_EQ(line->GetComponent<engine::LineRenderer>()->EndColor().a, 0.25f);
    world.Steps(2, kDt);
    // Completion is raised once per tween, not once per call, so a listener on a fade with
    // children hears it several times.
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(parent->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color(1, 0, 0, 0));
    EXPECT_EQ(line->GetComponent<engine::LineRenderer>()->StartColor(), engine::Color(0, 1, 0, 0));
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->GetColor(), engine::Color(0, 0, 1, 0));
    EXPECT_EQ(hidden->GetComponent<engine::SpriteRenderer>()->GetColor().a, 1);

    // A jump: at once, no event, the colour kept.
    fade->applyToChildren = false;
    fade->minAlpha = 0.3f;
    parent->GetComponent<engine::SpriteRenderer>()->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1));
    fade->JumpToMin();
    EXPECT_EQ(parent->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.3f));
    world.Steps(2, kDt);
    EXPECT_EQ(completed, 3);

    // A renderer destroyed mid-tween is never written again; its tween ends without an event.
    fade->TweenToMax();
    world.Step(kDt);
    world->DestroyImmediate(parent);
    world.Steps(6, kDt);
    EXPECT_EQ(completed, 3);
    // The tween must have left the runner, not merely have stopped writing.
    EXPECT_EQ(engine::TweenRunner::Of(world.world()).RunningCount(), 0u);
}

TEST(TweenAlpha, UIGroupIsAddedOnItsOwnObjectAndNothingRendersNoEvent) {
    TestWorld world;
    engine::SceneObject* star = world.Create("Star");
    auto* fade = star->AddComponent<TweenAlpha>();
    fade->tweenTime = 0.125f;
    int completed = 0;
    fade->onTweenComplete.AddListener([&] { ++completed; });
    // No target is set, so the component works on its own object, which has no renderer at this
    // point. Whoever waits for the completion event would wait in vain.
    fade->TweenToMin(); // no renderer anywhere
    world.Steps(3, kDt);
    EXPECT_EQ(completed, 0);
    // The UI variant adds the missing group itself, which is why it is looked up after this call.
    fade->TweenToMinUI();
    auto* group = star->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    world.Steps(2, kDt);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(completed, 1);
    fade->JumpToMaxUI();
    EXPECT_EQ(group->Alpha(), 1);
    // The later jump reused the group from the tween instead of adding a second one.
    EXPECT_EQ(star->GetComponents<engine::CanvasGroup>().size(), 1u);

    auto* holder = star->AddComponent<ColorHolder>();
    EXPECT_EQ(holder->GetColor(), engine::Color::White());
}

TEST(TweenToPoint, ACustomCurveFromItsHolderShapesTheTween) {
    Fixture f;
    TweenToPoint* t = f.Make();
    auto* holder = t->Owner()->AddComponent<AnimationCurveHolder>();
    holder->animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f); // half the way, then a jump at the end
    t->tweenCurve = holder;
    t->tweenType = engine::TweenEase::CustomCurve;
    // With rotation off, the curve is judged by position alone.
    t->changeRotation = false;
    t->tweenTime = 0.25f;
    t->TweenToEndPoint();
    f.world.Steps(2, kDt);
    // Halfway through the time the curve stands at 0.25, and a quarter of (4, 8, 2) is (1, 2,
    // 0.5).
    EXPECT_TRUE(Near(f.Position(), {1, 2, 0.5f}));
    f.world.Steps(2, kDt);
    // At full time the mover rests where the curve ends, at 0.5 of the way, and not on the end
    // point.
    EXPECT_TRUE(Near(f.Position(), {2, 4, 1}));
}
