// The event relays: direct events against guarded ones, the switch, named events, movement, timelines,
// contacts in 2D and 3D, selection, broadcasts and the iterator.
#include "behaviours/counters/SimpleCounter.h"
#include "behaviours/relays/BroadcastMessageHelper.h"
#include "behaviours/relays/Collision2DEvent.h"
#include "behaviours/relays/CollisionEvents.h"
#include "behaviours/relays/AudioEvents.h"
#include "behaviours/relays/EnabledEvents.h"
#include "behaviours/relays/EventIterator.h"
#include "behaviours/relays/EventSwitch.h"
#include "behaviours/relays/FrameEvent.h"
#include "behaviours/relays/KeyButton.h"
#include "behaviours/relays/MovementEvents.h"
#include "behaviours/relays/NamedEvents.h"
#include "behaviours/relays/SelectionManager.h"
#include "behaviours/relays/SimpleEvent.h"
#include "behaviours/relays/TimelineHelper.h"
#include "behaviours/relays/TrainIsAway.h"

#include "support/TestWorld.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Contacts3D.h"
#include "foundation/extensions/EventExtensions.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::LogType;
using engine::SceneObject;
using testing_support::TestWorld;
using namespace Tessel::Tidbits;

namespace {

/// Records the order in which events were raised.
struct Journal {
    // Entries stand in the order the events were raised, which is what most checks compare.
    std::vector<std::string> entries;
    auto Note(std::string what) {
        // The listener owns a copy of the text but only points at the journal, so the journal must
        // stay where it is while its events can be raised.
        return [this, what] { entries.push_back(what); };
    }
    // Handing the entries out also empties the journal, so each check sees only what happened
    // since the one before.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

using Names = std::vector<std::string>;

} // namespace

TEST(DirectEvents, AListenersExceptionReachesTheEngineGuardWhileSafeOnesLogAndGoOn) {
    TestWorld world;
    SceneObject* o = world.Create("Relays");
    auto* sw = o->AddComponent<EventSwitch>();
    auto* simple = o->AddComponent<SimpleEvent>();
    sw->eventA.AddListener([] { throw std::runtime_error("listener failed"); });
    // The switch raises its event directly, so whoever calls Fire gets the listener's exception.
    EXPECT_THROW(sw->Fire(), std::runtime_error);

    simple->onTriggered.AddListener([] { throw std::runtime_error("listener failed"); });
    // The same failure behind a guarded event stays inside Trigger and is only logged.
    EXPECT_NO_THROW(simple->Trigger());
    EXPECT_EQ(world.CountLog(LogType::Exception, "listener failed"), 1);

    // Raised from a frame callback, the direct one ends up in the engine's guard, which logs it.
    auto* frame = o->AddComponent<FrameEvent>();
    frame->callEveryFrame = true;
    auto* iterator = o->AddComponent<EventIterator>();
    iterator->iterations = 3;
    int runs = 0;
    iterator->onIteration.AddListener([&] {
        // Throwing on the second of three runs shows that a direct event also breaks off the loop
        // around it: the third run does not take place.
        if (++runs == 2) throw std::runtime_error("second run failed");
    });
    // The exception passes through Iterate and the frame event before it leaves the component's
    // callback.
    frame->onFrame.AddListener([&] { iterator->Iterate(); });
    world.Step();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(world.CountLog(LogType::Exception, "second run failed"), 1);
}

TEST(EventSwitch, TogglingTwiceFiresTheEventSelectedBefore) {
    TestWorld world;
    auto* sw = world.Create("Switch")->AddComponent<EventSwitch>();
    Journal j;
    sw->eventA.AddListener(j.Note("A"));
    sw->eventB.AddListener(j.Note("B"));
    sw->Fire();
    sw->Toggle();
    sw->Fire();
    sw->Toggle();
    sw->Fire();
    sw->SetToEventB();
    sw->Fire();
    // A value outside the enumeration selects neither event, so this last Fire adds nothing to the
    // journal.
    sw->selection = static_cast<EventSelection>(7);
    sw->Fire();
    EXPECT_EQ(j.Take(), (Names{"A", "B", "A", "B"}));
}

TEST(EventIterator, RaisesItsEventTheSetNumberOfTimes) {
    TestWorld world;
    auto* it = world.Create("Iterator")->AddComponent<EventIterator>();
    int n = 0;
    it->onIteration.AddListener([&] { ++n; });
    // Zero and negative counts are both taken as no runs at all.
    for (auto [iterations, expected] : {std::pair{0, 0}, {3, 3}, {-2, 0}}) {
        n = 0;
        it->iterations = iterations;
        it->Iterate();
        EXPECT_EQ(n, expected) << iterations;
    }
}

TEST(NamedEvents, MatchesExactNamesAndListsTheKnownOnes) {
    TestWorld world;
    auto* named = world.Create("Named")->AddComponent<NamedEvents>();
    named->AddEvent("Open");
    named->AddEvent("Close");
    std::vector<std::string> got;
    // The same listener sits on all events, so a stray raise would appear as an extra name.
    for (auto& e : named->_eventValues) e->AddListener([&](const std::string& name) { got.push_back(name); });
    named->FireEvent("Close");
    EXPECT_EQ(got, (Names{"Close"}));
    EXPECT_EQ(world.CountLog(LogType::Log, "Firing event: Close"), 1);
    named->FireEvent("close");
    EXPECT_EQ(got.size(), 1u);
    // Case matters, so close does not match Close. The message lists the names in the order they
    // were added.
    EXPECT_EQ(world.CountLog(LogType::Error, "Couldn't find event named close. Only the following events exist here: Open, Close"), 1);
}

TEST(NamedEvents, SortMovesEachEventWithItsKeyAndKeepsRepeatedKeys) {
    TestWorld world;
    auto* named = world.Create("Named")->AddComponent<NamedEvents>();
    for (const char* k : {"b", "a", "b", "c"}) named->AddEvent(k);
    Journal j;
    // Listeners are labelled with the place each event had before sorting, which makes its
    // movement traceable afterwards.
    for (std::size_t i = 0; i < named->_eventValues.size(); ++i) named->_eventValues[i]->AddListener(j.Note(std::to_string(i)));
    named->Sort();
    EXPECT_EQ(named->_eventKeys, (Names{"a", "b", "b", "c"}));
    ASSERT_EQ(named->_eventValues.size(), 4u);
    for (auto& e : named->_eventValues) ZestLib::EventExtensions::SafeInvoke(e.get(), std::string());
    // The event of a came from place 1 and is now first. The two b events came from 0 and 2 and
    // keep that order, and c stays last, giving 1, 0, 2, 3; the repeated key loses neither of its
    // events.
    EXPECT_EQ(j.Take(), (Names{"1", "0", "2", "3"}));
}

TEST(MovementEvents, RightThenStillAndDiagonalHorizontalFirst) {
    TestWorld world;
    SceneObject* ball = world.Create("Ball");
    auto* m = ball->AddComponent<MovementEvents>();
    Journal j;
    m->OnStartedMovingLeft.AddListener(j.Note("left"));
    m->OnStartedMovingRight.AddListener(j.Note("right"));
    m->OnStartedMovingUp.AddListener(j.Note("up"));
    m->OnStartedMovingDown.AddListener(j.Note("down"));
    m->OnStoppedMoving.AddListener(j.Note("stopped"));
    world.Step();
    // The first frame has no movement to report, so it must raise nothing, not even that the ball
    // stopped.
    EXPECT_TRUE(j.Take().empty());
    for (int i = 1; i <= 3; ++i) {
        ball->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
        world.Step();
    }
    // Three frames of steady movement raise the event once, because only the change from still to
    // moving counts.
    EXPECT_EQ(j.Take(), (Names{"right"}));
    EXPECT_FLOAT_EQ(m->DeltaX(), 1);
    // One unit in a default frame of a sixtieth of a second is 60 units a second.
    EXPECT_NEAR(m->DeltaXOverTime(), 60, 0.01);
    world.Steps(2);
    // Likewise two still frames after the movement give a single stop.
    EXPECT_EQ(j.Take(), (Names{"stopped"}));

    ball->GetTransform()->SetPosition({2, 1, 0});
    world.Step();
    // From (3, 0) to (2, 1) the ball goes left and up in the same frame, and the horizontal event
    // is raised first.
    EXPECT_EQ(j.Take(), (Names{"left", "up"}));
    EXPECT_FLOAT_EQ(m->DeltaY(), 1);

    // A frame that took no time gives no speed rather than infinity.
    engine::Time::SetTimeScale(0);
    ball->GetTransform()->SetPosition({2, 3, 0});
    world.Step();
    // The distance is still measured while time stands still: from y = 1 to y = 3 is 2. Only the
    // speeds fall back to 0.
    EXPECT_FLOAT_EQ(m->DeltaY(), 2);
    EXPECT_EQ(m->DeltaXOverTime(), 0);
    EXPECT_EQ(m->DeltaYOverTime(), 0);
    // The time scale is set through a static call and not on this world, so it is put back before
    // the test ends.
    engine::Time::SetTimeScale(1);
}

TEST(TimelineHelper, ALoopEndsInTheJumpsFrameAndStartsInTheNext) {
    TestWorld world;
    SceneObject* o = world.Create("Show");
    auto* director = o->AddComponent<engine::PlayableDirector>();
    // Without this the director could already be playing in the two idle frames below.
    director->playOnAwake = false;
    director->extrapolationMode = engine::DirectorWrapMode::Loop;
    // The duration of 0.1 is not a multiple of the 0.04 frame, so the jump falls in the middle of
    // a frame: 0.12 wraps to 0.02.
    director->SetPlayableAsset(engine::TimelineAsset::FromJson(R"({"name": "Loop", "duration": 0.1, "tracks": []})"));
    auto* helper = o->AddComponent<TimelineHelper>();
    Journal j;
    helper->onTimelineStarted.AddListener(j.Note("started"));
    helper->onTimelineEnded.AddListener(j.Note("ended"));
    world.Steps(2, 0.04);
    EXPECT_TRUE(j.Take().empty());
    director->Play();
    std::vector<std::string> perFrame;
    for (int i = 0; i < 4; ++i) {
        world.Step(0.04); // 0.04, 0.08, then the jump back to 0.02, 0.06
        const auto got = j.Take();
        // A dash stands for a quiet frame, which keeps the list aligned with the frame numbers.
        perFrame.push_back(got.empty() ? "-" : got.front());
    }
    // In the third frame the time is lower than before, which is reported as an end. The start of
    // the next round follows one frame later, so the two are not raised together.
    EXPECT_EQ(perFrame, (Names{"started", "-", "ended", "started"}));
    EXPECT_TRUE(helper->IsPlaying());
    director->Pause();
    world.Step(0.04);
    // Pausing counts as an end, and it is noticed when the next frame compares states, not in the
    // call to Pause.
    EXPECT_EQ(j.Take(), (Names{"ended"}));
    EXPECT_FALSE(helper->IsPlaying());
}

TEST(SelectionManager, SelectAndSelectOnceOnTheCurrentSelection) {
    TestWorld world;
    auto* sm = world.Create("Selection")->AddComponent<SelectionManager>();
    SceneObject* a = world.Create("a");
    SceneObject* b = world.Create("b");
    Journal j;
    // These events pass the object concerned, so its name is recorded with the event, or none for
    // a null object.
    auto note = [&](std::string what) { return [&j, what](SceneObject* o) { j.entries.push_back(what + " " + (o ? o->Name() : "none")); }; };
    sm->SelectionChanged.AddListener(note("changed"));
    sm->ReSelected.AddListener(note("reselected"));
    sm->DeSelected.AddListener(note("deselected"));
    sm->SelectionCleared.AddListener(j.Note("cleared"));
    sm->Select(a);
    sm->Select(a);
    sm->SelectOnce(a);
    sm->SelectOnce(b);
    sm->ClearSelection();
    // Selecting a again with Select raises reselected, while SelectOnce on the current selection
    // raises nothing. Changing to b first reports a as deselected, and clearing reports b before
    // the general event.
    EXPECT_EQ(j.Take(), (Names{"changed a", "reselected a", "deselected a", "changed b", "deselected b", "cleared"}));
    EXPECT_EQ(sm->Selection(), nullptr);
}

namespace {

struct ContactScene {
    TestWorld world;
    /// One frame holding one physics step.
    void Step() { world.Step(engine::Time::FixedDeltaTime()); }
    SceneObject* Box(const char* name, engine::Vector2 at, bool trigger, bool dynamic = false) {
        SceneObject* o = world.Create(name);
        o->GetTransform()->SetPosition({at.x, at.y, 0});
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        // With sides of 1, two boxes touch once their centres are no more than 1 apart on both
        // axes.
        box->SetSize({1, 1});
        box->SetIsTrigger(trigger);
        if (dynamic) o->AddComponent<engine::Rigidbody2D>();
        return o;
    }
};

} // namespace

TEST(Collision2DEvent, DisabledItStillRelaysTriggersWithItsColliderButNotCollisions) {
    for (bool trigger : {true, false}) {
        ContactScene s;
        SceneObject* floor = s.Box("Floor", {0, 0}, trigger);
        auto* relay = floor->AddComponent<Collision2DEvent>();
        int enters = 0;
        relay->onEnter.AddListener([&] { ++enters; });
        // The crate's lower edge starts at y = 1 and the floor's upper edge is at 0.5, so it has
        // half a unit to fall before they meet.
        SceneObject* crate = s.Box("Crate", {0, 1.5f}, false, /*dynamic=*/true); // falls onto the floor
        relay->otherCollider = crate->GetComponent<engine::Collider2D>();
        // One step runs while the relay is still enabled, so it has started normally before it is
        // switched off; the crate is still in the air then.
        s.Step();
        relay->SetEnabled(false);
        for (int i = 0; i < 40; ++i) s.Step();
        // Matching by collider ignores the enabled state for triggers but respects it for
        // collisions, so only the trigger run counts an entry.
        EXPECT_EQ(enters, trigger ? 1 : 0) << "trigger " << trigger;
    }
}

TEST(Collision2DEvent, ANameMatchCountsOnlyWhileEnabled) {
    ContactScene s;
    SceneObject* zone = s.Box("Zone", {0, 0}, true);
    auto* relay = zone->AddComponent<Collision2DEvent>();
    // A part of the name is enough: rate is found inside Crate.
    relay->otherName = "rate";
    Journal j;
    relay->onEnter.AddListener(j.Note("enter"));
    relay->onExit.AddListener(j.Note("exit"));
    SceneObject* crate = s.Box("Crate", {3, 0}, false);
    s.Step();
    crate->GetTransform()->SetPosition({0, 0, 0});
    s.Step();
    crate->GetTransform()->SetPosition({3, 0, 0});
    s.Step();
    EXPECT_EQ(j.Take(), (Names{"enter", "exit"}));
    relay->SetEnabled(false);
    crate->GetTransform()->SetPosition({0, 0, 0});
    s.Step();
    // The crate enters exactly as before, so the silence is due to the disabled relay. Matching by
    // name differs in this from the collider match tested above.
    EXPECT_TRUE(j.Take().empty());
    EXPECT_EQ(s.world.CountLog(LogType::Error), 0);
}

TEST(CollisionEvents, MatchesByTagIn2DAnd3DAndReportsTheSetUpErrors) {
    ContactScene s;
    SceneObject* gate = s.Box("Gate", {0, 0}, true);
    // The gate carries a 2D and a 3D collider, so one relay can be tested with both kinds of
    // contact.
    gate->AddComponent<engine::BoxCollider>();
    auto* relay = gate->AddComponent<CollisionEvents>();
    relay->otherColliderTags = {"Player"};
    Journal j;
    relay->onEnter.AddListener(j.Note("enter"));
    relay->onExit.AddListener(j.Note("exit"));
    SceneObject* car = s.Box("Car", {3, 0}, false);
    car->SetTag("Player");
    SceneObject* dog = s.Box("Dog", {-3, 0}, false);
    s.Step();
    dog->GetTransform()->SetPosition({0, 0, 0});
    s.Step();
    // Dog overlapped the gate but has no matching tag. It also stays there, so the later events
    // must come from Car alone.
    EXPECT_TRUE(j.Take().empty());
    car->GetTransform()->SetPosition({0, 0, 0});
    s.Step();
    car->GetTransform()->SetPosition({3, 0, 0});
    s.Step();
    EXPECT_EQ(j.Take(), (Names{"enter", "exit"}));

    // 3D contacts through the engine's dispatch, matched the same way, also while disabled.
    auto* car3D = car->AddComponent<engine::SphereCollider>();
    auto* dog3D = dog->AddComponent<engine::SphereCollider>();
    auto* mine = gate->GetComponent<engine::BoxCollider>();
    relay->SetEnabled(false);
    // The gate's collider is passed second here and first in the next calls, so the relay must be
    // reached whichever side it is on.
    engine::Contacts3D::Begin(*car3D, *mine);
    engine::Contacts3D::Begin(*mine, *dog3D);
    // Becoming a trigger between the two calls sends the exit through the trigger route, which
    // must be matched like a collision.
    mine->SetIsTrigger(true);
    engine::Contacts3D::End(*mine, *car3D);
    EXPECT_EQ(j.Take(), (Names{"enter", "exit"}));
    EXPECT_EQ(s.world.CountLog(LogType::Error), 0);

    SceneObject* bare = s.world.Create("Bare");
    // This object has neither a collider nor anything to match against, so both set-up errors are
    // due, once each, when it starts.
    bare->AddComponent<CollisionEvents>();
    s.Step();
    EXPECT_EQ(s.world.CountLog(LogType::Error, "Collision Events need a Collider attached"), 1);
    EXPECT_EQ(s.world.CountLog(LogType::Error, "You must specify an otherCollider, or tags, or set triggerWithAnyCollider to true."), 1);
}

TEST(TrainIsAway, OnlyACabooseSetsItOff) {
    ContactScene s;
    SceneObject* station = s.Box("Station", {0, 0}, true);
    int away = 0;
    station->AddComponent<TrainIsAway>()->TrainIsAwayEvent.AddListener([&] { ++away; });
    SceneObject* engineCar = s.Box("Engine", {3, 0}, false);
    // This name breaks off before the full word, so it tests that a name too short to compare is
    // passed over quietly.
    SceneObject* shortName = s.Box("Cabo", {3, 3}, false);
    SceneObject* caboose = s.Box("Caboose 2", {3, 6}, false);
    s.Step();
    for (SceneObject* car : {engineCar, shortName, caboose}) {
        // A car passes right through and is clear of the station before the next one comes, so
        // contacts do not overlap.
        car->GetTransform()->SetPosition({0, 0, 0});
        s.Step();
        car->GetTransform()->SetPosition({-3, 0, 0});
        s.Step();
    }
    // Caboose 2 counts although its name goes on after the word, so the name need not match as a
    // whole.
    EXPECT_EQ(away, 1);
}

TEST(BroadcastMessageHelper, CallsTheMethodDownTheTreeAndComplainsWithoutReceiver) {
    TestWorld world;
    SceneObject* root = world.Create("Root");
    auto* helper = root->AddComponent<BroadcastMessageHelper>();
    auto* own = root->AddComponent<SimpleCounter>();
    auto* child = world.Create("Child", root)->AddComponent<SimpleCounter>();
    SceneObject* hidden = world.Create("Hidden", root);
    auto* off = hidden->AddComponent<SimpleCounter>();
    hidden->SetActive(false);
    helper->BroadcastMessageWithOptions("Increment");
    // The call reaches the object itself and its active child, but not the inactive one.
    EXPECT_EQ((std::vector<int>{own->count, child->count, off->count}), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(world.CountLog(LogType::Error), 0);

    helper->BroadcastMessageWithOptions("Jump");
    EXPECT_EQ(world.CountLog(LogType::Error, "BroadcastMessage Jump has no receiver."), 1);
    helper->options = engine::SendMessageOptions::DontRequireReceiver;
    helper->BroadcastMessageWithOptions("Jump");
    // The count is still the one error from before, so with this option a missing receiver is
    // passed over in silence.
    EXPECT_EQ(world.CountLog(LogType::Error), 1);
}

TEST(FrameEvent, CountsFromOneAcrossDisablingAndCanBeReset) {
    TestWorld world;
    auto* f = world.Create("Frames")->AddComponent<FrameEvent>();
    f->frameNumber = 3;
    std::vector<int> firedAt;
    // The frame counter is recorded along with the event, to show that it already stands at 3 when
    // the event is raised.
    f->onFrame.AddListener([&] { firedAt.push_back(f->_actualFrame); });
    world.Steps(2);
    f->SetEnabled(false);
    world.Steps(2);
    f->SetEnabled(true);
    world.Steps(2);
    f->Reset();
    world.Steps(3);
    // Frames 1 and 2 are counted, the two disabled ones are not, so the first frame after enabling
    // is number 3 and fires. Frame 4 does nothing. Reset starts over, and the third of the last
    // frames fires again.
    EXPECT_EQ(firedAt, (std::vector<int>{3, 3}));
}

TEST(EnabledEvents, TellsEachSwitch) {
    TestWorld world;
    SceneObject* o = world.Create("Switched");
    auto* e = o->AddComponent<EnabledEvents>();
    Journal j;
    e->onEnable.AddListener(j.Note("on"));
    e->onDisable.AddListener(j.Note("off"));
    e->SetEnabled(false);
    e->SetEnabled(true);
    o->SetActive(false);
    // Switching the whole object off counts as disabling the component too. The events come within
    // the calls, as no frame is stepped.
    EXPECT_EQ(j.Take(), (Names{"off", "on", "off"}));
}

TEST(AudioEvents, StartAndEndSeenOncePerFrameAndPausedCountsAsStopped) {
    TestWorld world;
    SceneObject* o = world.Create("Speaker");
    auto* relay = o->AddComponent<AudioEvents>();
    Journal j;
    relay->onAudioStarted.AddListener(j.Note("started"));
    relay->onAudioEnded.AddListener(j.Note("ended"));
    world.Step();
    auto* source = o->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr); // added on first use
    // 48000 samples at 48000 a second last one second, far longer than the few frames here, so the
    // clip cannot end by itself and add an event.
    source->SetClip(engine::AudioClip::Create("Beep", 48000, 1, 48000));
    source->Play();
    world.Step();
    source->Pause();
    world.Step();
    // Played and stopped between two frames, the sound is not seen at all, because the relay
    // compares the state once per frame.
    source->Play();
    source->Stop();
    world.Step();
    EXPECT_EQ(j.Take(), (Names{"started", "ended"}));
}

TEST(KeyButton, ClicksOnReleaseOnlyWhileOnScreen) {
    TestWorld world;
    SceneObject* cam = world.Create("Camera");
    // The on-screen test needs a main camera, and the camera is found by this tag.
    cam->SetTag(engine::Camera::kMainTag);
    cam->GetTransform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographic(true);
    SceneObject* o = world.Create("Key");
    auto* button = o->AddComponent<engine::Button>();
    o->AddComponent<KeyButton>()->key = engine::KeyCode::Space;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->SetInteractable(false); // not asked
    // The first place is in the camera's view and the second is far outside it; the key is used in
    // the same way at both.
    for (float x : {0.0f, 500.0f}) {
        o->GetTransform()->SetPosition({x, 0, 0});
        world.PressKey(engine::KeyCode::Space);
        world.Step();
        // Pressing alone must not click: the count is still 0 in the first round, and still the 1
        // from that round in the second.
        EXPECT_EQ(clicks, x == 0 ? 0 : 1);
        world.ReleaseKey(engine::KeyCode::Space);
        world.Step();
        world.Step();
    }
    EXPECT_EQ(clicks, 1);
}
