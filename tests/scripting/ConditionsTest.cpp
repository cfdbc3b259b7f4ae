// Condition kinds: child conditions, values, bound members, events, tasks, media, and the readout registry.
#include "MachineFixture.h"

#include <limits>

#include "scripting/conditions/Block.h"
#include "scripting/conditions/EventCondition.h"
#include "scripting/conditions/LogicConditions.h"
#include "scripting/conditions/MediaConditions.h"
#include "scripting/conditions/StateChangeGuiReadout.h"
#include "scripting/conditions/Task.h"
#include "scripting/conditions/ValueConditions.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "foundation/events/EventKinds.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/FloatValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/ListIterator.h"
#include "foundation/values/ListValue.h"

namespace condtest {

// An event source with one member for each case that EventCondition tells apart: an event without
// arguments, a named single-int event kind, a bare SceneEvent<int>, and a plain int that is no
// event at all.
class Emitter : public engine::Behaviour {
public:
    engine::SceneEvent<> onPing;
    ZestLib::SingleIntEvent onNumber;
    engine::SceneEvent<int> onRaw;
    int count = 0;
};

} // namespace condtest

ZS_REFLECT(condtest::Emitter) {
    using E = condtest::Emitter;
    // EventCondition finds its event through these registered names, so a new member stays
    // invisible to it until it is listed here.
    type.Base<engine::Behaviour>().Field("onPing", &E::onPing).Field("onNumber", &E::onNumber).Field("onRaw", &E::onRaw).Field("count", &E::count);
}

using namespace ZestLib;
using machinetest::Flag;

namespace {

class ConditionsTest : public machinetest::MachineFixture {
protected:
    // Makes a condition outside any machine, so the test itself decides when Begin, IsMet and End
    // run. With a parent given, it becomes a child condition of that object.
    template <class C>
    C* Loose(const std::string& name = "c", engine::SceneObject* parent = nullptr) {
        return world.Create(name, parent)->AddComponent<C>();
    }
};

TEST_F(ConditionsTest, AndAndAnyOverTheirChildConditions) {
    auto* emptyAnd = Loose<AndCondition>();
    auto* emptyAny = Loose<AnyCondition>();
    auto* all = Loose<AndCondition>("all");
    auto* some = Loose<AnyCondition>("some");
    Flag* yes = Loose<Flag>("yes", all->Owner());
    Flag* off = Loose<Flag>("off", all->Owner());
    Flag* no = Loose<Flag>("no", some->Owner());
    Flag* later = Loose<Flag>("later", some->Owner());
    Build();
    yes->flag = off->flag = later->flag = true;
    // The flag of this child is true, so only its being disabled can keep the And condition from
    // being met.
    off->SetEnabled(false);
    for (ConditionBase* c : std::initializer_list<ConditionBase*>{emptyAnd, emptyAny, all, some}) c->Begin();
    EXPECT_TRUE(yes->IsWaiting() && off->IsWaiting() && no->IsWaiting()); // begun with their parent, disabled or not
    // Over no children, And holds and Any does not, as usual for "all of none" and "one of none".
    EXPECT_TRUE(emptyAnd->IsMet());
    EXPECT_FALSE(emptyAny->IsMet());
    EXPECT_FALSE(all->IsMet()); // a disabled child is not met
    off->SetEnabled(true);
    EXPECT_TRUE(all->IsMet());
    // One met child is enough: later is true while no stays false.
    EXPECT_TRUE(some->IsMet());
    later->flag = false;
    EXPECT_FALSE(some->IsMet());
    // End on the parent ends the children's waits too, just as Begin started them.
    some->End();
    EXPECT_FALSE(no->IsWaiting());
    EXPECT_EQ(all->Owner()->Name(), "And Condition");
}

TEST_F(ConditionsTest, ValuesEqualComparesJsonFormsAndMissingValues) {
    auto* a = Loose<IntValue>("a");
    auto* b = Loose<IntValue>("b");
    auto* c = Loose<ValuesEqualCondition>();
    Build();
    a->value = b->value = 3;
    struct Case {
        ValueBase* v1;
        ValueBase* v2;
        bool convertNot, met;
    };
    // Two missing values are equal and one missing value differs from a present one; convertNot is
    // applied last. For example, null against b is unequal, and inverted that gives met.
    for (const Case& k : {Case{nullptr, nullptr, false, true}, Case{nullptr, nullptr, true, false}, Case{a, nullptr, false, false},
                          Case{nullptr, b, true, true}, Case{a, b, false, true}, Case{a, b, true, false}}) {
        c->value1 = k.v1;
        c->value2 = k.v2;
        c->convertNot = k.convertNot;
        EXPECT_EQ(c->IsMet(), k.met) << (k.v1 != nullptr) << (k.v2 != nullptr) << k.convertNot;
    }
    c->convertNot = false;
    b->value = 4;
    EXPECT_FALSE(c->IsMet());
    // Each side of the name is the owner's name followed by the value's type.
    EXPECT_EQ(c->GetName(), "a.Int Value == b.Int Value");
}

TEST_F(ConditionsTest, ValuesEqualComparesNonFiniteFloatsAsValues) {
    auto* nan = Loose<FloatValue>("nan");
    auto* otherNan = Loose<FloatValue>("otherNan");
    auto* unset = Loose<StringValue>("unset");
    auto* nanText = Loose<StringValue>("nanText");
    auto* c = Loose<ValuesEqualCondition>();
    Build();
    // By the floating-point rules NaN is not equal even to itself, so a plain == would fail the
    // first pair below.
    nan->value = otherNan->value = std::numeric_limits<float>::quiet_NaN();
    nanText->value = "NaN";
    // JSON has no number for NaN, so comparing JSON forms needs special care here: NaN has to
    // match another NaN but neither an unset text nor the text "NaN".
    for (auto [other, met] : {std::pair<ValueBase*, bool>{otherNan, true}, {unset, false}, {nanText, false}}) {
        c->value1 = nan;
        c->value2 = other;
        EXPECT_EQ(c->IsMet(), met) << other->Owner()->Name();
    }
}

TEST_F(ConditionsTest, BoundConditionFollowsTruthinessAndAnUnboundPathIsNeverMet) {
    auto* task = Loose<Task>("task");
    auto* bound = Loose<BoundCondition>("bound");
    bound->source = task;
    bound->sourceMemberName = "IsComplete";
    auto* broken = Loose<BoundCondition>("broken");
    broken->source = task;
    broken->sourceMemberName = "NoSuchMember";
    // The negation is what makes this case telling. If an unresolved path merely read as false, it
    // would be inverted and the condition would be met; the failure has to win over convertToNot.
    broken->convertToNot = true;
    // This one has no source at all. It is never met either, and it adds nothing to the single
    // bind error counted below.
    auto* missing = Loose<BoundCondition>("missing");
    missing->convertToNot = true;
    Build();
    for (ConditionBase* c : std::initializer_list<ConditionBase*>{bound, broken, missing}) c->Begin();
    EXPECT_FALSE(bound->IsMet());
    task->SetIsComplete();
    EXPECT_TRUE(bound->IsMet());
    // Tested twice on purpose, so that the log count can show the failed path is not resolved
    // again.
    EXPECT_FALSE(broken->IsMet());
    EXPECT_FALSE(broken->IsMet());
    EXPECT_FALSE(missing->IsMet());
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Can't bind expression"), 1); // resolved once, not every test
    EXPECT_EQ(broken->Owner()->Name(), " ! task.NoSuchMember (BoundValue)");
}

TEST_F(ConditionsTest, MinTimeCountsOnlyFramesInWhichItWasTested) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    auto* t = Transition(a, b);
    // The gate is added before the timer. While it is closed, the test of the transition stops
    // there and the timer is never asked.
    Flag* gate = Condition(t, "gate");
    auto* minTime = Condition<ImmediateConditionMinTime>(t, "min");
    minTime->minTime = 1;
    m->newState = a;
    Build();
    world.Step(0.25); // enters A
    // Two seconds pass in A with the gate closed. If they counted, the transition would fire as
    // soon as the gate opens.
    world.Steps(8, 0.25);
    EXPECT_EQ(minTime->Owner()->Name(), "Immediate Condition Min Time - 1");
    gate->flag = true;
    // Steps of 0.25 add up exactly in binary, so four of them give 1.0 with no rounding error, and
    // the comparison with minTime is strict. The fifth step makes 1.25 and lets the machine go.
    world.Steps(4, 0.25); // 1 s of tested frames: not yet more than minTime
    EXPECT_EQ(m->ActiveState(), a);
    world.Step(0.25);
    EXPECT_EQ(m->ActiveState(), b);
}

TEST_F(ConditionsTest, EventConditionHoldsOneSubscriptionPerWait) {
    auto* emitter = Loose<condtest::Emitter>("emitter");
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    auto* ping = Condition<EventCondition>(Transition(a, b), "ping");
    ping->target = emitter;
    ping->eventName = "onPing";
    // This condition belongs to no transition, so the test can begin it twice by hand and destroy
    // it in the middle of a wait.
    auto* number = Loose<EventCondition>("number");
    number->target = emitter;
    number->eventName = "onNumber";
    m->newState = a;
    Build();
    world.Step();
    for (int i = 0; i < 3; ++i) {
        m->Restart(); // re-enters A without leaving it: the old wait is still on
        world.Step();
        EXPECT_EQ(emitter->onPing.ListenerCount(), 1u);
    }
    EXPECT_EQ(ping->Owner()->Name(), "emitter.onPing (Event)");
    // The event only marks the wait as met. The machine changes state on the next step, and
    // leaving A removes the subscription.
    emitter->onPing.Invoke();
    world.Step();
    EXPECT_EQ(m->ActiveState(), b);
    EXPECT_EQ(emitter->onPing.ListenerCount(), 0u);

    number->Begin();
    // A second Begin without an End must not add a second listener.
    number->Begin();
    EXPECT_EQ(emitter->onNumber.ListenerCount(), 1u);
    EXPECT_FALSE(number->IsMet());
    emitter->onNumber.Invoke(5);
    EXPECT_TRUE(number->IsMet());
    // Destroyed while still subscribed: the component has to release its listener by itself, since
    // End is never called here.
    world->Destroy(number);
    world.Step();
    EXPECT_EQ(emitter->onNumber.ListenerCount(), 0u);
}

TEST_F(ConditionsTest, EventConditionFaults) {
    auto* emitter = Loose<condtest::Emitter>("emitter");
    auto* c = Loose<EventCondition>();
    Build();
    // A missing target is reported as an ordinary log entry, not as an error, and the wait then
    // stays unmet.
    c->Begin();
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "WaitForEvent - No target specified."), 1);
    EXPECT_FALSE(c->IsMet());
    c->target = emitter;
    c->eventName = "onMissing";
    // The name matches no registered member, so Begin throws instead of waiting for something that
    // cannot happen.
    EXPECT_THROW(c->Begin(), engine::reflect::ArgumentError);
    c->eventName = "onRaw";
    // The member exists and is an event, but a bare SceneEvent<int> is not one of the supported
    // kinds, unlike the SingleIntEvent that onNumber uses.
    EXPECT_THROW(c->Begin(), engine::reflect::NotImplementedError);
    c->eventName = "count";
    // A member that is no event is logged and does not throw, so Begin returns normally.
    c->Begin();
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "WaitForEvent - Unsupported event type: "), 1);
    EXPECT_FALSE(c->IsMet());
}

TEST_F(ConditionsTest, TasksComplete) {
    engine::SceneObject* box = world.Create("box");
    std::vector<Task*> tasks;
    // Three tasks share the key "k" and one differs, so completing the odd one shows which
    // conditions filter by key.
    for (const char* k : {"k", "k", "k", "other"}) {
        tasks.push_back(Loose<Task>("task", box));
        tasks.back()->key = k;
    }
    auto* change = Loose<TasksCompleteCondition>("change");
    // ChangeOrNone is met when a matching task differs from how it was at Begin, or when no task
    // matches at all.
    change->conditionType = ConditionType::ChangeOrNone;
    change->key = "k";
    change->container = box;
    // No key is set here, so the task keyed "other" can satisfy this condition too.
    auto* any = Loose<TasksCompleteCondition>("any");
    any->conditionType = ConditionType::Any;
    any->container = box;
    auto* none = Loose<TasksCompleteCondition>("none");
    none->conditionType = ConditionType::ChangeOrNone;
    none->key = "nothing";
    none->container = box;
    auto* orphan = Loose<TasksCompleteCondition>("orphan");
    Build();
    for (ConditionBase* c : std::initializer_list<ConditionBase*>{change, any, none, orphan}) c->Begin();
    EXPECT_TRUE(none->IsMet());
    EXPECT_FALSE(change->IsMet());
    EXPECT_FALSE(any->IsMet());
    tasks[1]->SetEnabled(false);
    EXPECT_TRUE(change->IsMet()); // a disabled task counts as a change
    // Enabling the task again brings back the situation at Begin, and change is unmet once more:
    // it compares with that moment and does not remember a passing difference.
    tasks[1]->SetEnabled(true);
    // Completing "other" meets any but leaves change alone, because its key does not match.
    tasks[3]->SetIsComplete();
    EXPECT_FALSE(change->IsMet());
    EXPECT_TRUE(any->IsMet());
    tasks[0]->SetIsComplete();
    EXPECT_TRUE(change->IsMet());
    EXPECT_FALSE(orphan->IsMet()); // All over no tasks would hold, but without a container it never does
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "no container"), 1);

    // With this set, Begin restarts the matching tasks first. tasks[0] loses its completion, while
    // tasks[3] has another key and keeps it.
    change->restartTasksOnAttach = true;
    change->Begin();
    EXPECT_FALSE(tasks[0]->IsComplete());
    EXPECT_TRUE(tasks[3]->IsComplete());
}

TEST_F(ConditionsTest, AudioConditionPlaysOnceAndWaitsForSilence) {
    auto* source = Loose<engine::AudioSource>("speaker");
    // 500 samples on one channel at 1000 per second last half a second. After 10 steps of 0.02 s
    // the clip has played 0.2 s; 40 more bring the total to 1.0 s, well past its end.
    auto clip = engine::AudioClip::Create("tone", 500, 1, 1000);
    clip->SetData(std::vector<float>(500, 0.5f), 0);
    source->SetClip(clip);
    auto* c = Loose<AudioCondition>();
    c->audioSource = source;
    c->stopOnExit = true;
    Build();
    c->Begin();
    EXPECT_TRUE(source->IsPlaying());
    world.Steps(10, 0.02);
    const float time = source->Time();
    c->Begin(); // already playing: not restarted
    EXPECT_FLOAT_EQ(source->Time(), time);
    EXPECT_FALSE(c->IsMet());
    world.Steps(40, 0.02);
    EXPECT_FALSE(source->IsPlaying());
    // A paused source is silent as well, so silence alone must not count as finished; the same
    // silence does count once the pause is lifted.
    c->SetPaused(true);
    EXPECT_FALSE(c->IsMet());
    c->SetPaused(false);
    EXPECT_TRUE(c->IsMet());
    c->Begin();
    // The clip has only just started again, so it is stopOnExit that silences it, not its end.
    c->End();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(c->Owner()->Name(), "speaker.Finished (audio source)");
}

TEST_F(ConditionsTest, TimelineConditionIsMetAfterThePlayheadStops) {
    auto asset = engine::TimelineAsset::FromJson(R"({"name": "T", "duration": 0.5, "tracks": []})");
    engine::SceneObject* stage = world.Create("stage");
    auto* director = stage->AddComponent<engine::PlayableDirector>();
    // Without this the timeline could start by itself, and the check of a playhead that never
    // started would test nothing.
    director->playOnAwake = false;
    auto* c = stage->AddComponent<Tessel::Tidbits::TimelineCondition>();
    Build();
    director->SetPlayableAsset(asset);
    c->Begin();
    for (int i = 0; i < 5; ++i) {
        world.Step(0.05);
        // The playhead stands still here too, so an unchanged time is not enough: the condition
        // must have seen it move first.
        EXPECT_FALSE(c->IsMet()); // never started
    }
    director->Play();
    // One test per frame: met at the first test that finds the playhead where the previous one left it.
    double previous = director->Time();
    bool met = false;
    // Half a second in steps of 0.05 takes about ten frames. The limit of 20 only keeps a failing
    // test from looping for ever.
    for (int i = 0; i < 20 && !met; ++i) {
        world.Step(0.05);
        met = c->IsMet();
        // Both directions are checked: met too early fails as much as met too late.
        EXPECT_EQ(met, director->Time() == previous) << i;
        previous = director->Time();
    }
    EXPECT_TRUE(met);
}

TEST_F(ConditionsTest, ListIteratorConditionAdvancesOncePerEntryBeforeItsTest) {
    auto* list = Loose<ListValue>("list");
    list->SetFromStringList({"a", "b"});
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    auto* c = Condition<ListIteratorCondition>(Transition(a, b));
    auto* iterator = c->Owner()->AddComponent<ListIterator>(); // found on the same object
    iterator->list = list;
    // Each entry into A moves the iterator before the condition is tested, so the first test
    // already sees item 0, not a place before the list.
    c->advance = true;
    m->newState = a;
    Build();
    std::vector<int> seen;
    // Two items need three entries: index 0, index 1, then index 2, which is past the end and lets
    // the machine leave for B. The first step enters A and the second allows the transition.
    for (int i = 0; i < 3 && m->ActiveState() != b; ++i) {
        m->Restart();
        world.Step();
        seen.push_back(iterator->Index());
        world.Step();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m->ActiveState(), b); // past the last item: finished
}

TEST_F(ConditionsTest, SmallKinds) {
    StateMachine* inner = Machine("inner");
    MachineState* only = State(inner, "Only");
    auto* finished = Loose<StateMachineFinishedCondition>();
    finished->machine = inner;
    auto* flag = Loose<BoolValue>("flag");
    auto* boolCond = Loose<BoolValueCondition>();
    boolCond->target = flag;
    boolCond->convertNot = true;
    auto* manual = Loose<DEPRECATEDManualCondition>();
    auto* anim = Loose<AnimationCondition>();
    Build();
    finished->Begin();
    EXPECT_FALSE(finished->IsMet());
    // Skip meets the condition although the inner machine has not run to an end.
    finished->Skip();
    EXPECT_TRUE(finished->IsMet());
    finished->Begin();
    // The second wait ends the ordinary way, with the machine in its only state, which has no way
    // out.
    inner->GoToImmediately(only);
    EXPECT_TRUE(finished->IsMet());
    EXPECT_EQ(finished->GetName(), "Wait For [inner] To Finish");

    boolCond->Begin();
    EXPECT_TRUE(boolCond->IsMet());
    flag->value = true;
    EXPECT_FALSE(boolCond->IsMet());
    EXPECT_EQ(boolCond->GetName(), "!flag (BoolValue)");
    // The flag is false and the condition inverts it, which would make it met. Being disabled
    // overrides that and is not itself inverted.
    boolCond->SetEnabled(false);
    flag->value = false;
    EXPECT_FALSE(boolCond->IsMet());

    int refreshes = 0;
    manual->onRefresh.AddListener([&] { ++refreshes; });
    // Setting it before the wait has no lasting effect, because Begin clears it. The refresh event
    // still fires, hence two refreshes in all.
    manual->SetMet();
    manual->Begin();
    EXPECT_FALSE(manual->IsMet());
    manual->SetMet();
    EXPECT_TRUE(manual->IsMet());
    EXPECT_EQ(refreshes, 2);

    // Nothing was assigned to the condition, and Begin reports that by throwing.
    EXPECT_THROW(anim->Begin(), std::runtime_error);
}

TEST_F(ConditionsTest, ReadoutRegistersOnceAndLetsGoOfTheMachine) {
    StateMachine* m = Machine("block");
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    auto* block = m->Owner()->AddComponent<Block>();
    block->stateMachine = m;
    // The readout is given no block; it finds the one on its own object.
    auto* readout = m->Owner()->AddComponent<StateChangeGuiReadout>();
    Build();
    world.Step();
    EXPECT_EQ(readout->Block(), block);
    // Two state changes must still leave one registered entry and one listener, not one for each
    // change.
    m->GoToImmediately(a);
    m->GoToImmediately(b);
    auto* manager = StateChangeGuiReadoutManager::Instance();
    ASSERT_EQ(manager->States().size(), 1u);
    EXPECT_EQ(m->onStateChanged.ListenerCount(), 1u);
    // The machine outlives the readout, so the readout must remove its listener when it is
    // destroyed.
    world->Destroy(readout);
    world.Step();
    EXPECT_EQ(m->onStateChanged.ListenerCount(), 0u);
}

} // namespace
