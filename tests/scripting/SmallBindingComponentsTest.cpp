// Binding groups, event refresh, member copies, keyed texts and the animator parameter components.
#include "scripting/bindings/AnimatorParameters.h"
#include "scripting/bindings/BindingGroup.h"
#include "scripting/bindings/CopyValue.h"

#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "foundation/events/EventKinds.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/FloatValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/StringValue.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::reflect::Value;
using namespace ZestLib;

namespace smallcomp {

// Serves as both source and target in these tests, with a plain field, a computed property and
// three kinds of event to listen to.
class Pinger : public engine::Behaviour {
public:
    int a = 0;
    std::string text;
    engine::SceneEvent<> onPing;
    SingleIntEvent onCount;
    engine::SceneEvent<int> onRaw;
    int Level() const { return a * 10; }
    // Integer division drops the remainder: Level 4 stores a = 0, and Level 40 stores a = 4. The
    // group test relies on this loss to show the order of writes.
    void SetLevel(int v) { a = v / 10; }
};

} // namespace smallcomp

ZS_REFLECT(smallcomp::Pinger) {
    using P = smallcomp::Pinger;
    // Level is registered as a getter and setter pair, so bindings and copies reach it by name
    // just as they reach the fields.
    type.Base<engine::Behaviour>()
        .Field("a", &P::a)
        .Field("text", &P::text)
        .Field("onPing", &P::onPing)
        .Field("onCount", &P::onCount)
        .Field("onRaw", &P::onRaw)
        .Property("Level", &P::Level, &P::SetLevel);
}

namespace {

using smallcomp::Pinger;

class SmallComponentsTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    Pinger* src = world.Create("src")->AddComponent<Pinger>();
    Pinger* dst = world.Create("dst")->AddComponent<Pinger>();

    // Copies src's a into dst's a unless a test changes the member names afterwards.
    Binding* MakeBinding(engine::SceneObject* on) {
        auto* b = on->AddComponent<Binding>();
        b->source = src;
        b->target = dst;
        b->sourceMemberName = "a";
        b->targetMemberName = "a";
        return b;
    }
    /// An EventRefresh beside a binding, woken after its fields are set.
    EventRefresh* MakeRefresh(engine::Object* target, std::string eventName) {
        // Without this scope the refresh would wake inside AddComponent, before its target and
        // event name are set.
        world->BeginDeferredAwake();
        engine::SceneObject* holder = world.Create("holder");
        MakeBinding(holder);
        auto* refresh = holder->AddComponent<EventRefresh>();
        refresh->target = target;
        refresh->eventName = std::move(eventName);
        // The refresh wakes here and runs the binding beside it, so dst may already have changed
        // when the helper returns.
        world->EndDeferredAwake();
        return refresh;
    }
};

TEST_F(SmallComponentsTest, BindingGroupRefreshesEverySlotAndWarnsOfEmptyOnes) {
    // The parent makes the path in the warning "~/panel/group", which shows that the whole path is
    // printed and not just the name.
    engine::SceneObject* group = world.Create("group", world.Create("panel"));
    auto* first = MakeBinding(world.Create("one"));
    auto* destroyed = MakeBinding(world.Create("two"));
    auto* last = MakeBinding(world.Create("three"));
    last->targetMemberName = "Level";
    auto* g = group->AddComponent<BindingGroup>();
    // Index 1 is null from the start, and index 2 is destroyed after it is listed. Both must count
    // as empty without stopping the slots behind them.
    g->bindings = {first, nullptr, destroyed, last};
    world->DestroyImmediate(destroyed);
    // The first binding sets dst's a to 4, then the last sets Level to 4, which leaves 0. In the
    // opposite order the result would be 4.
    src->a = 4;
    g->Refresh();
    EXPECT_EQ(dst->a, 0); // the last binding wrote Level 4, that is a = 0 ...
    src->a = 40;
    // Now a becomes 40 first, and Level 40 then turns it into 4. The opposite order would leave
    // 40.
    g->Refresh();
    EXPECT_EQ(dst->a, 4); // ... and the first wrote a before it: both ran, in order
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "The binding group on ~/panel/group has an empty reference at index 1."), 2);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "has an empty reference at index 2."), 2);
    // Two empty slots over two refreshes give four warnings, and nothing else warned.
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 4);
}

TEST_F(SmallComponentsTest, EventRefreshFollowsTheEventUntilDestroyed) {
    src->a = 1;
    EventRefresh* refresh = MakeRefresh(src, "onPing");
    EXPECT_EQ(dst->a, 1); // once when it wakes
    src->a = 2;
    src->onPing.Invoke();
    EXPECT_EQ(dst->a, 2);
    world->DestroyImmediate(refresh);
    // Destroying the component must remove its listener. Otherwise the next Invoke would still
    // reach it and change dst.
    EXPECT_EQ(src->onPing.ListenerCount(), 0u);
    src->a = 3;
    src->onPing.Invoke();
    EXPECT_EQ(dst->a, 2);

    // An event with an argument that takes listeners without one.
    EventRefresh* counted = MakeRefresh(src, "onCount");
    EXPECT_EQ(dst->a, 3);
    src->a = 5;
    // The argument 1 is not what gets copied. The event only starts the refresh, which reads 5
    // from src.
    src->onCount.Invoke(1);
    EXPECT_EQ(dst->a, 5);
    world->DestroyImmediate(counted);
    src->a = 6;
    src->onCount.Invoke(1);
    EXPECT_EQ(dst->a, 5);
    EXPECT_EQ(world.CountLog(engine::LogType::Exception) + world.CountLog(engine::LogType::Error), 0);
}

TEST_F(SmallComponentsTest, EventRefreshFailures) {
    struct Case {
        const char* eventName;
        engine::LogType type;
        const char* line;
        // Tells whether the binding still ran. The two exceptions come before the refresh on
        // waking, while the unsupported type is only logged and the refresh goes on.
        bool refreshed;
    };
    for (const Case& c : {
             // "nope" is no member at all, "onRaw" is an event that accepts only listeners with an
             // int, and "a" exists but is an int rather than an event.
             Case{"nope", engine::LogType::Exception, "EventCondition - Invalid event name given: 'nope' for target src (", false},
             Case{"onRaw", engine::LogType::Exception, "cannot be waited for unless it implements IEventListener", false},
             Case{"a", engine::LogType::Error, "WaitForEvent - Unsupported event type: ", true},
         }) {
        SCOPED_TRACE(c.eventName);
        world.ClearLog();
        // Reset for each case, so that a 7 left by an earlier case cannot pass for a refresh.
        dst->a = 0;
        src->a = 7;
        MakeRefresh(src, c.eventName);
        EXPECT_EQ(world.CountLog(c.type, c.line), 1);
        EXPECT_EQ(dst->a, c.refreshed ? 7 : 0);
    }
    world.ClearLog();
    src->a = 8;
    // A null target is only logged, and the binding still runs once, which brings the 8 across.
    MakeRefresh(nullptr, "onPing");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "WaitForEvent - No target specified."), 1);
    EXPECT_EQ(dst->a, 8);
}

TEST_F(SmallComponentsTest, CopyValueByNameWithoutConversion) {
    auto* copy = world.Create("copy")->AddComponent<CopyValue>();
    copy->source = src;
    copy->target = dst;
    // The value passes through both accessors: a = 3 reads as Level 30, and setting Level 30 on
    // dst stores 3.
    copy->memberName = "Level"; // a property on both sides
    src->a = 3;
    copy->Copy();
    EXPECT_EQ(dst->a, 3);

    // Each frame while synchronising; a missing side does nothing.
    copy->memberName = "a"; // lookups are made again only for another type
    copy->synchronize = true;
    src->a = 4;
    // One frame is enough for the copy; nobody calls Copy here.
    world.Step();
    EXPECT_EQ(dst->a, 4);
    copy->target = nullptr;
    src->a = 5;
    world.Step();
    EXPECT_EQ(dst->a, 4);

    // A member the target does not have: nothing; one of another kind: the argument error reaches the caller.
    auto* other = world.Create("other")->AddComponent<CopyValue>();
    other->source = src;
    other->target = world.Create("value")->AddComponent<IntValue>();
    other->memberName = "missing";
    EXPECT_NO_THROW(other->Copy());
    auto* text = world.Create("text")->AddComponent<CopyValue>();
    text->source = world.Create("s")->AddComponent<StringValue>();
    text->target = world.Create("i")->AddComponent<IntValue>();
    // Both sides have a member called "value", so the lookup succeeds and the failure comes from
    // putting text into an int.
    text->memberName = "value";
    EXPECT_THROW(text->Copy(), engine::reflect::ArgumentError);
}

TEST_F(SmallComponentsTest, KeyedStringsShareTheirTextByKey) {
    auto* one = world.Create("one")->AddComponent<KeyedString>();
    auto* two = world.Create("two")->AddComponent<KeyedString>();
    auto* other = world.Create("three")->AddComponent<KeyedString>();
    // The key alone links the components: they sit on separate objects and hold no reference to
    // each other.
    one->key = two->key = "score";
    other->key = "other-score";
    EXPECT_TRUE(one->Value().IsNone());
    // Through a binding, as scenes write it.
    src->a = 10;
    auto* b = world.Create("b")->AddComponent<Binding>();
    b->source = src;
    b->target = one;
    b->sourceMemberName = "a";
    b->targetMemberName = "Value";
    b->Refresh();
    // Written through one and read through two. The integer 10 arrives as the text "10".
    EXPECT_EQ(two->Value(), Value("10"));
    EXPECT_TRUE(other->Value().IsNone());
    two->SetValue(Value("11"));
    EXPECT_EQ(one->Value(), Value("11"));
    // With no key there is no shared text to use: reading gives none, but writing throws instead
    // of losing the value silently.
    KeyedString unkeyed;
    EXPECT_TRUE(unkeyed.Value().IsNone());
    EXPECT_THROW(unkeyed.SetValue(Value("x")), engine::reflect::ArgumentError);
}

TEST_F(SmallComponentsTest, AnimatorParameterComponents) {
    engine::SceneObject* o = world.Create("animated");
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(engine::AnimatorController::FromJson(R"({"parameters": [
        {"name": "f", "type": "Float"}, {"name": "i", "type": "Int"}, {"name": "b", "type": "Bool"}, {"name": "go", "type": "Trigger"}],
        "states": [{"name": "Idle"}]})"));

    auto* accessor = o->AddComponent<AnimatorPropertyAccessor>();
    accessor->propertyName = "f";
    // No deferred scope is open, so adding the component enables it at once. The animator must
    // already be on the object by then.
    EXPECT_EQ(accessor->animator.Get(), animator); // found when enabled
    accessor->SetFloat(0.75f);
    EXPECT_EQ(accessor->GetFloat(), 0.75f);
    EXPECT_EQ(animator->GetFloat("f"), 0.75f);

    auto* setter = o->AddComponent<AnimationPropertySetter>();
    EXPECT_EQ(setter->animator.Get(), animator);
    setter->propertyName = "go";
    // Added after the setter, so Set has to pick up a value component that was not there when the
    // setter was enabled.
    auto* text = o->AddComponent<StringValue>();
    setter->Set(); // a text value: the trigger fires
    EXPECT_TRUE(animator->GetBool("go"));
    world->DestroyImmediate(text);
    struct Case {
        const char* parameter;
        // A plain function pointer is enough because the lambdas capture nothing. Each adds the
        // value component whose kind matches its parameter.
        void (*make)(engine::SceneObject*);
    };
    for (const Case& c : {Case{"b", [](engine::SceneObject* s) { s->AddComponent<BoolValue>()->value = true; }},
                          Case{"f", [](engine::SceneObject* s) { s->AddComponent<FloatValue>()->value = 2.5f; }},
                          Case{"i", [](engine::SceneObject* s) { s->AddComponent<IntValue>()->value = 3; }}}) {
        engine::SceneObject* holder = world.Create(c.parameter);
        c.make(holder);
        auto* s = holder->AddComponent<AnimationPropertySetter>();
        // The holder has no animator of its own, so the reference is given by hand.
        s->animator = animator;
        s->propertyName = c.parameter;
        s->Set();
    }
    EXPECT_TRUE(animator->GetBool("b"));
    EXPECT_EQ(animator->GetFloat("f"), 2.5f);
    EXPECT_EQ(animator->GetInteger("i"), 3);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 0);

    auto* idle = world.Create("no animator")->AddComponent<AnimationPropertySetter>();
    // With neither an animator nor a value component beside it, Set must return quietly.
    EXPECT_NO_THROW(idle->Set());
}

} // namespace
