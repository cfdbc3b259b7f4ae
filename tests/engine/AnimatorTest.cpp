/*
 * Runs animators against controllers written as JSON text and checks the state entered, the
 * parameters, the events delivered and the members that clip curves write. Time moves in two ways:
 * a direct Update call gives the animator an exact number of seconds, while stepping the TestWorld
 * runs whole frames and so also covers time scale. Events reach their receivers by three routes,
 * each tested here: a static dispatcher hook, a table of handlers on the object, and component
 * methods registered by name. Log counts are part of the checks, so a test clears the log first
 * when earlier messages could be counted too.
 */
#include "support/TestWorld.h"

#include "engine/animation/Animator.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace ZestLib {
// A scene component whose methods animation events reach by name through the registry.
class EventProbe : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    void Blink(int n) { calls.push_back("Blink" + std::to_string(n)); }
    void Flap() { calls.push_back("Flap"); }
    void Say(std::string text) { calls.push_back("Say " + text); }
    void Fail() { throw std::runtime_error("boom"); }
};
} // namespace ZestLib

// The strings given here are the ones an animation event carries in its "function" entry, so a
// renamed string breaks the lookup even though the C++ still compiles.
ZS_REFLECT(ZestLib::EventProbe) {
    using P = ZestLib::EventProbe;
    type.Base<engine::Behaviour>().Method("Blink", &P::Blink).Method("Flap", &P::Flap).Method("Say", &P::Say).Method("Fail", &P::Fail);
}

namespace {

// Idle is second in the list, so starting there proves that defaultState is read and not the list
// order. Fly leaves for Rest only when both its exit time (one full pass, 0.5 s) and Speed below 1
// hold; the default Speed of 0.5 already meets the second. Lives starts at 3, which keeps the
// "Any" transition quiet until a test sets it to 0.
constexpr const char* kController = R"({
  "name": "Bird",
  "parameters": [
    {"name": "FlyIn", "type": "Trigger"},
    {"name": "Speed", "type": "Float", "default": 0.5},
    {"name": "Lives", "type": "Int", "default": 3},
    {"name": "Happy", "type": "Bool", "default": true}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Land", "length": 1},
    {"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Blink", "int": 7}]},
    {"name": "Fly", "length": 0.5, "events": [{"time": 0, "function": "Flap"}]},
    {"name": "Rest", "length": 1}
  ],
  "transitions": [
    {"from": "Idle", "to": "Fly", "conditions": [{"parameter": "FlyIn", "mode": "If"}]},
    {"from": "Fly", "to": "Rest", "hasExitTime": true, "exitTime": 1,
     "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 1}]},
    {"from": "Any", "to": "Land", "conditions": [{"parameter": "Lives", "mode": "Equals", "threshold": 0}]}
  ]
})";

// Members are built in declaration order: the world must exist before bird, and bird before its
// animator. The handlers capture this, so a Fixture must stay where it was built and not be
// copied.
struct Fixture {
    TestWorld w;
    std::shared_ptr<const AnimatorController> controller = AnimatorController::FromJson(kController);
    SceneObject* bird = w.Create("bird");
    Animator* animator = bird->AddComponent<Animator>();
    std::vector<std::string> calls;

    Fixture() {
        // The table sits on the same object as the animator, which is where events look for their
        // handlers.
        auto* table = bird->AddComponent<AnimationEventHandlers>();
        table->Add("Blink", [this](const AnimationEvent& e) { calls.push_back("Blink" + std::to_string(e.intParameter)); });
        table->Add("Flap", [this](const AnimationEvent&) { calls.push_back("Flap"); });
        animator->SetRuntimeAnimatorController(controller);
    }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST(Animator, ParametersStartAtDefaultsAndReadByNameOrHash) {
    Fixture f;
    ASSERT_TRUE(f.controller);
    EXPECT_EQ(f.animator->ParameterCount(), 4);
    EXPECT_FLOAT_EQ(f.animator->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(f.animator->GetInteger(StringToHash("Lives")), 3);
    EXPECT_TRUE(f.animator->GetBool("Happy"));
    f.animator->SetFloat(StringToHash("Speed"), 2);
    EXPECT_FLOAT_EQ(f.animator->GetFloat("Speed"), 2);
    EXPECT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).shortNameHash, StringToHash("Idle"));
    // IsName accepts the name with its layer in front as well as the bare state name that In
    // usually gets.
    EXPECT_TRUE(f.In("Base Layer.Idle"));

    f.w.ClearLog();
    f.animator->SetFloat("Lives", 1);   // wrong kind
    f.animator->SetBool("Missing", true); // unknown
    // The refused write leaves the Int at its default; 1 is not converted and stored.
    EXPECT_EQ(f.animator->GetInteger("Lives"), 3);
    EXPECT_EQ(f.w.CountLog(LogType::Warning), 2);
    EXPECT_EQ(f.w.CountLog(LogType::Warning, "'Missing' does not exist"), 1);
}

TEST(Animator, TriggerIsConsumedByTheTransitionItFires) {
    Fixture f;
    f.animator->SetTrigger("FlyIn");
    EXPECT_TRUE(f.animator->GetBool("FlyIn"));
    // An update of zero seconds still tests transitions, so the state changes without any time
    // passing.
    f.animator->Update(0);
    EXPECT_TRUE(f.In("Fly"));
    EXPECT_FALSE(f.animator->GetBool("FlyIn"));

    // A trigger set where no transition tests it stays set until reset.
    f.animator->SetTrigger("FlyIn");
    // From Fly the only ways out test Speed with an exit time, or Lives, so nothing here uses up
    // the trigger.
    f.animator->Update(0);
    EXPECT_TRUE(f.animator->GetBool("FlyIn"));
    f.animator->ResetTrigger("FlyIn");
    EXPECT_FALSE(f.animator->GetBool("FlyIn"));
}

TEST(Animator, ExitTimeWaitsAndFramesUseScaledTime) {
    Fixture f;
    f.animator->Play("Fly");
    f.w.Steps(10, 0.02); // 0.2 s of 0.5
    EXPECT_TRUE(f.In("Fly"));
    Time::SetTimeScale(0);
    // 30 steps are 0.6 s of real time, more than the 0.3 s Fly has left, so an animator on
    // unscaled time would already be in Rest.
    f.w.Steps(30, 0.02);
    EXPECT_TRUE(f.In("Fly"));
    Time::SetTimeScale(1);
    // Adds 0.32 s to the earlier 0.2 s: 0.52 s is past the exit time at 0.5 s, and Speed is still
    // below 1.
    f.w.Steps(16, 0.02);
    EXPECT_TRUE(f.In("Rest"));
}

TEST(Animator, AnyStateTransitionAndUnknownStateInPlay) {
    Fixture f;
    f.animator->SetInteger("Lives", 0);
    f.animator->Update(0);
    EXPECT_TRUE(f.In("Land"));
    f.animator->Update(0); // no re-entry into the state it is in
    f.animator->Update(0.3f);
    // Land lasts 1 s, so 0.3 s reads as 0.3. Lives is still 0 at each update, and entering Land
    // again would put the time back to its start.
    EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5);

    f.w.ClearLog();
    f.animator->Play("Nowhere");
    // Playing an unknown name warns and leaves the current state running.
    EXPECT_TRUE(f.In("Land"));
    EXPECT_EQ(f.w.CountLog(LogType::Warning, "could not be found"), 1);
}

TEST(Animator, EventsFireOncePerPassIncludingAtEntry) {
    Fixture f;
    f.animator->Update(0.4f);
    EXPECT_TRUE(f.calls.empty());
    f.animator->Update(0.1f); // reaches 0.5 exactly
    f.animator->Update(0.2f);
    // The time is now 0.7. The event at 0.5 fired when it was reached and did not fire again on
    // the next update; the 7 is the event's "int" value.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"Blink7"}));
    // Goes from 0.7 to 1.7, and the looping state meets its event once more, at 1.5.
    f.animator->Update(1.0f); // one more lap
    EXPECT_EQ(f.calls.size(), 2u);

    f.calls.clear();
    f.animator->Play("Fly");
    // Flap sits at time 0, so it must fire on entry even when no time passes, and the 0.1 s update
    // that follows must not repeat it.
    f.animator->Update(0);
    f.animator->Update(0.1f);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"Flap"}));

    f.w.ClearLog();
    // Starts Idle at 0.4 of its length, so that the 0.2 s update crosses the event at 0.5.
    f.animator->Play("Idle", 0, 0.4f);
    f.bird->GetComponent<AnimationEventHandlers>()->Add("Blink", [](const AnimationEvent&) { throw std::runtime_error("x"); });
    // The throwing handler must not break out of Update: the exception ends up in the log.
    f.animator->Update(0.2f);
    EXPECT_EQ(f.w.CountLog(LogType::Exception), 1);
}

TEST(Animator, DispatcherHookTakesEventsFirstAndMissingReceiverWarns) {
    Fixture f;
    std::string seen;
    // The hook is static and so shared by all animators. Returning true claims the event and keeps
    // it from the handler table, which is why calls stays empty below.
    auto previous = Animator::SetEventDispatcher([&](SceneObject& o, const AnimationEvent& e) {
        seen = o.Name() + "." + e.functionName;
        return e.functionName == "Blink";
    });
    f.animator->Update(0.6f);
    // The lambda refers to the local string seen, so the hook has to be put back before this test
    // returns.
    Animator::SetEventDispatcher(previous);
    EXPECT_EQ(seen, "bird.Blink");
    EXPECT_TRUE(f.calls.empty());

    // This object has an animator but no handler table, so the same Blink event finds nobody to
    // take it.
    auto* other = f.w.Create("plain")->AddComponent<Animator>();
    other->SetRuntimeAnimatorController(f.controller);
    f.w.ClearLog();
    other->Update(0.6f);
    EXPECT_EQ(f.w.CountLog(LogType::Warning, "has no receiver"), 1);
}

TEST(Animator, EventsCallRegisteredMethodsByName) {
    TestWorld w;
    auto controller = AnimatorController::FromJson(R"({"states": [{"name": "S", "length": 1, "events": [
        {"time": 0.1, "function": "Blink", "int": 4}, {"time": 0.2, "function": "Flap"},
        {"time": 0.3, "function": "Say", "string": "hi"}, {"time": 0.4, "function": "Fail"}]}]})");
    auto* o = w.Create("probe");
    // No AnimationEventHandlers is added here, so the calls can only come through the registered
    // methods.
    auto* probe = o->AddComponent<ZestLib::EventProbe>();
    auto* animator = o->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // One update crosses all four events, which are delivered in time order. Blink gets the
    // event's int, Say its string, and Flap is called without an argument.
    animator->Update(0.5f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Blink4", "Flap", "Say hi"}));
    // Fail was found and called, so its exception is logged as such and does not count as a
    // missing receiver.
    EXPECT_EQ(w.CountLog(LogType::Exception, "boom"), 1);
    EXPECT_EQ(w.CountLog(LogType::Warning, "no receiver"), 0);
}

TEST(Animator, ControllersAndTimelinesLoadAsResources) {
    TestWorld w;
    const auto root = w.TempFolder() / "content";
    std::filesystem::create_directories(root / "Resources" / "Anim");
    Files::WriteText(root / "Resources" / "Anim" / "Bird.json", kController);
    Files::WriteText(root / "Resources" / "Anim" / "Dudiv_Jump.json", R"({"duration": 2, "tracks": []})");
    // Must come before the loads: resource names are paths below this root's Resources folder,
    // without the file extension.
    Folders::SetContent(root);
    auto c = Resources::Load<AnimatorController>("Anim/Bird");
    auto t = Resources::Load<TimelineAsset>("Anim/Dudiv_Jump");
    auto missing = Resources::Load<TimelineAsset>("Anim/None");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "Bird");
    EXPECT_EQ(c->states.size(), 4u);
    ASSERT_TRUE(t);
    // The JSON holds no name, so the timeline takes that of its file, without folder or extension.
    EXPECT_EQ(t->name, "Dudiv_Jump");
    EXPECT_DOUBLE_EQ(t->duration, 2.0);
    EXPECT_EQ(missing, nullptr);
}

TEST(Animator, ControllerSwapResetsAndNoneEmpties) {
    Fixture f;
    f.animator->SetFloat("Speed", 9);
    f.animator->Play("Rest");
    auto second = AnimatorController::FromJson(R"({"states": [{"name": "A"}], "parameters": [{"name": "Speed", "type": "Float"}]})");
    f.animator->SetRuntimeAnimatorController(second);
    // The new controller gives Speed no default, so it reads 0: neither the 9 set earlier nor the
    // old default of 0.5 carries over.
    EXPECT_FLOAT_EQ(f.animator->GetFloat("Speed"), 0);
    // With no defaultState named, the first state in the list is entered.
    EXPECT_TRUE(f.In("A"));
    f.animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(f.animator->ParameterCount(), 0);
    EXPECT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    f.animator->Update(1); // nothing to run
}

TEST(AnimatorController, BrokenInputIsLoggedAndSkipped) {
    TestWorld w;
    EXPECT_EQ(AnimatorController::FromJson("[1,2", "bad"), nullptr);
    // Five entries are wrong, with one warning each: the type Vector, the state without a name,
    // the target T, the condition on Z and the default state Q. Each faulty entry is dropped on
    // its own, leaving Y, S and the last transition, and the default falls back to index 0.
    auto c = AnimatorController::FromJson(R"({
      "parameters": [{"name": "X", "type": "Vector"}, {"name": "Y", "type": "Bool"}],
      "states": [{"name": "S"}, {}],
      "transitions": [{"from": "S", "to": "T"}, {"from": "S", "to": "S", "conditions": [{"parameter": "Z"}]},
                      {"from": "S", "to": "S", "conditions": [{"parameter": "Y", "mode": "IfNot"}]}],
      "defaultState": "Q"})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->parameters.size(), 1u);
    EXPECT_EQ(c->states.size(), 1u);
    EXPECT_EQ(c->transitions.size(), 1u);
    EXPECT_EQ(c->defaultState, 0);
    // The one error belongs to the cut-off JSON text above, which gives no controller at all.
    EXPECT_EQ(w.CountLog(LogType::Error), 1);
    EXPECT_EQ(w.CountLog(LogType::Warning), 5);
}

TEST(Animator, StringToHashIsCrc32) {
    EXPECT_EQ(StringToHash(""), 0);
    // The CRC-32 check value has its top bit set, so both sides are compared as unsigned 32-bit
    // numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(StringToHash("123456789")), 0xCBF43926u);
}

// Curves are floats: a whole-number member takes the rounded value and a switch turns on past one half.
TEST(Animator, CurvesDriveWholeNumbersAndSwitches) {
    TestWorld w;
    // The tangents equal the slope between the keys, which makes both curves straight lines:
    // SortingOrder is 10 * t and Enabled is 1 - t.
    auto controller = AnimatorController::FromJson(R"({"states": [{"name": "Up", "clip": {"curves": [
        {"path": "Card", "type": "SpriteRenderer", "property": "SortingOrder",
         "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 10}, {"time": 1, "value": 10, "inTangent": 10}]}},
        {"path": "Card", "type": "SpriteRenderer", "property": "Enabled",
         "curve": {"keys": [{"time": 0, "value": 1, "outTangent": -1}, {"time": 1, "value": 0, "inTangent": -1}]}}]}}]})");
    ASSERT_TRUE(controller);
    auto* root = w.Create("Root");
    // Curve paths start at the animator's object, so Card has to be a child of Root.
    auto* card = w.Create("Card", root)->AddComponent<SpriteRenderer>();
    root->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    // SortingOrder is at about 3.3 and gives 3; Enabled is at about 0.67, still above one half.
    w.Steps(20); // a third of a second
    EXPECT_EQ(card->SortingOrder(), 3);
    EXPECT_TRUE(card->Enabled());
    // 45 steps in all make 0.75 s: SortingOrder is at about 7.5 and gives 8, and Enabled has
    // dropped to 0.25.
    w.Steps(25);
    EXPECT_EQ(card->SortingOrder(), 8);
    EXPECT_FALSE(card->Enabled());
    EXPECT_EQ(w.CountLog(LogType::Error), 0);
}

} // namespace

// The character's states move it: a looping idle bob from a clip resource, a "once" eat from an inline clip
// that holds its end, and the trigger between them.
TEST(Animator, StatesPlayTheirClipsLoopingOrOnce) {
    TestWorld w;
    const auto root = w.TempFolder() / "content";
    std::filesystem::create_directories(root / "Resources");
    Files::WriteText(root / "Resources" / "Bob.anim.json", R"({"curves": [{"path": "Body", "type": "Transform",
      "property": "LocalPosition.y", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 1},
      {"time": 1, "value": 1, "inTangent": 1}]}}]})");
    // Has to precede FromJson, which looks up the clip "Bob" while it reads the states; their
    // lengths are checked straight afterwards.
    Folders::SetContent(root);
    auto controller = AnimatorController::FromJson(R"({
      "parameters": [{"name": "Eat", "type": "Trigger"}],
      "states": [
        {"name": "Idle", "loop": true, "clip": "Bob"},
        {"name": "Eat", "clip": {"curves": [{"path": "Body", "type": "Transform", "property": "LocalScale.x",
          "curve": {"keys": [{"time": 0, "value": 1, "outTangent": 1}, {"time": 0.5, "value": 1.5, "inTangent": 1}]}}]}},
        {"name": "Mute", "clip": "NoSuchClip"}],
      "transitions": [{"from": "Idle", "to": "Eat", "conditions": [{"parameter": "Eat"}]},
                      {"from": "Eat", "to": "Idle", "hasExitTime": true, "exitTime": 2}]})");
    ASSERT_TRUE(controller);
    EXPECT_FLOAT_EQ(controller->states[0].length, 1) << "a state with a clip and no length lasts as long as the clip";
    EXPECT_FLOAT_EQ(controller->states[1].length, 0.5f);
    // A clip that cannot be found costs a warning, but the state itself stays in the list.
    EXPECT_EQ(controller->states[2].clip, nullptr);
    EXPECT_EQ(w.CountLog(LogType::Warning, "NoSuchClip"), 1);

    auto* face = w.Create("Face");
    auto* body = w.Create("Body", face)->GetTransform();
    auto* animator = face->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    w.Steps(15); // a quarter second
    EXPECT_NEAR(body->LocalPosition().y, 0.25f, 0.02f);
    // 75 steps make 1.25 s, which wraps to 0.25 in the looping 1 s clip.
    w.Steps(60); // a pass further, wrapped
    EXPECT_NEAR(body->LocalPosition().y, 0.25f, 0.02f);

    animator->SetTrigger("Eat");
    w.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Eat"));
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1) << "the new state's clip is written at its time 0";
    // 0.75 s is past the clip's 0.5 s but short of the exit time, which is two passes, or 1 s.
    w.Steps(45); // past the clip's end, before the exit time: held at the end
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(body->LocalScale().y, 1);
    // 65 steps since entry are about 1.08 s, just beyond that exit time.
    w.Steps(20);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.5f) << "a clip writes only what it names";
    EXPECT_EQ(w.CountLog(LogType::Error), 0);
}
