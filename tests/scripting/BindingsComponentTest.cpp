// Binding components driven in a headless world: directions, change detection, guard, selectors.
#include "scripting/bindings/Binding.h"
#include "scripting/bindings/BoolConverters.h"
#include "scripting/bindings/NumberConverters.h"
#include "scripting/bindings/ObjectConverters.h"

#include "support/TestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>

using engine::reflect::Value;
using namespace ZestLib;

namespace bindingscomp {

// Holds one field per kind of value the tests bind: number, text, JSON and list. The bindings
// reach these by the names registered further down, not by the C++ members themselves.
class Model : public engine::Behaviour {
public:
    int a = 0;
    float f = 0;
    std::string text;
    engine::Json data;
    // Two elements make index 2 the first one out of range, which the argument error test depends
    // on.
    std::vector<int> numbers{1, 2};
    int calls = 0;
    void Poke() { ++calls; }
};

/// Its "a" is text, and a derived class reads it from here.
class TextModel : public engine::Behaviour {
public:
    std::string a;
};
// Adds no field, so a lookup of "a" on this type succeeds only by walking up to TextModel.
class DerivedTextModel : public TextModel {};

/// Two unrelated types with methods of the same names, to be built one after the other at one address.
class FirstTenant : public engine::Behaviour {
public:
    int pokes = 0;
    void Poke() { ++pokes; }
    // The added 100 identifies this type in the result; SecondTenant adds 200, so a call that
    // reaches the wrong method shows in the number.
    int Mark(int x) { return x + 100; }
};
class SecondTenant : public engine::Behaviour {
public:
    int pokes = 0;
    void Poke() { ++pokes; }
    int Mark(int x) { return x + 200; }
};

} // namespace bindingscomp

ZS_REFLECT(bindingscomp::TextModel) { type.Base<engine::Behaviour>().Field("a", &bindingscomp::TextModel::a); }
// The base link is the only route from this type to the field "a".
ZS_REFLECT(bindingscomp::DerivedTextModel) { type.Base<bindingscomp::TextModel>(); }
ZS_REFLECT(bindingscomp::FirstTenant) {
    type.Base<engine::Behaviour>().Method("Poke", &bindingscomp::FirstTenant::Poke).Method("Mark", &bindingscomp::FirstTenant::Mark);
}
ZS_REFLECT(bindingscomp::SecondTenant) {
    type.Base<engine::Behaviour>().Method("Poke", &bindingscomp::SecondTenant::Poke).Method("Mark", &bindingscomp::SecondTenant::Mark);
}

// These strings are what bindings name in their statements. A member left out here cannot be
// bound, and renaming one breaks the tests that use it.
ZS_REFLECT(bindingscomp::Model) {
    using M = bindingscomp::Model;
    type.Base<engine::Behaviour>()
        .Field("a", &M::a)
        .Field("f", &M::f)
        .Field("text", &M::text)
        .Field("data", &M::data)
        .Field("numbers", &M::numbers)
        .Field("calls", &M::calls)
        .Method("Poke", &M::Poke);
}

namespace {

using bindingscomp::Model;

// Gives each test a fresh world with a source model, a target model and a separate holder for the
// bindings. Converters added to the holder take part in the bindings placed on it.
class BindingsTest : public ::testing::Test {
protected:
    // Must stay the first member: the pointers below are initialised in declaration order from
    // this world.
    testing_support::TestWorld world;
    engine::SceneObject* holder = world.Create("holder");
    Model* src = world.Create("src")->AddComponent<Model>();
    Model* dst = world.Create("dst")->AddComponent<Model>();
    // Counts refresh events of every binding built by MakeBinding in one test. Bindings added
    // directly with AddComponent are not counted.
    int completes = 0;

    // Builds and wires a binding but does not refresh it, so a test can still change fields first.
    // Repeated calls add further bindings to the same holder.
    Binding* MakeBinding(std::string from, std::string to, BindingDirection direction = BindingDirection::SourceToTarget) {
        auto* b = holder->AddComponent<Binding>();
        b->source = src;
        b->target = dst;
        b->sourceMemberName = std::move(from);
        b->targetMemberName = std::move(to);
        b->direction = direction;
        b->onRefreshComplete.AddListener([this] { ++completes; });
        return b;
    }
};

TEST_F(BindingsTest, OneWayDirectionsConvertThroughTheGeneralConversion) {
    src->text = "7";
    MakeBinding("text", "a")->Refresh();
    EXPECT_EQ(dst->a, 7);

    auto* rounding = MakeBinding("f", "a");
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Truncation would fail the
    // second pair, and rounding halves up would fail the first.
    for (auto [in, out] : {std::pair{2.5f, 2}, {3.5f, 4}}) {
        src->f = in;
        rounding->Refresh();
        EXPECT_EQ(dst->a, out);
    }

    dst->a = 42;
    MakeBinding("a", "a", BindingDirection::TargetToSource)->Refresh();
    EXPECT_EQ(src->a, 42);
    // One text copy, two rounding copies and one reverse copy, each from a different or repeated
    // Refresh, add up to 4.
    EXPECT_EQ(completes, 4);
}

TEST_F(BindingsTest, BothCopiesTheChangedSideAndIsQuietWhenNothingChanged) {
    auto* b = MakeBinding("a", "a", BindingDirection::Both);
    src->a = 1;
    b->Refresh(); // first copy: source to target
    EXPECT_EQ(dst->a, 1);
    EXPECT_EQ(completes, 1);
    b->Refresh();
    EXPECT_EQ(completes, 1) << "nothing changed: no event";
    // Only the target differs from the last copied value, so this time the copy runs backwards.
    dst->a = 5;
    b->Refresh();
    EXPECT_EQ(src->a, 5);
    src->a = 8;
    dst->a = 9;
    b->Refresh(); // both changed: the source wins
    EXPECT_EQ(dst->a, 8);
    // The first copy, the target change and the double change raise one event each; the quiet
    // refresh adds none.
    EXPECT_EQ(completes, 3);
}

// The binding has already worked on an int field when its ends are swapped, so anything it keeps
// from the first refresh must not be applied to the new object's field.
TEST_F(BindingsTest, RetargetedBindingCopiesIntoTheNewTargetsOwnFieldType) {
    auto* b = MakeBinding("a", "a");
    src->a = 3;
    b->Refresh();
    EXPECT_EQ(dst->a, 3);

    auto* text = world.Create("text")->AddComponent<bindingscomp::TextModel>();
    b->target = text;
    src->a = 4;
    b->Refresh();
    EXPECT_EQ(text->a, "4") << "an int field into a text field converts";

    auto* derived = world.Create("derived")->AddComponent<bindingscomp::DerivedTextModel>();
    derived->a = "x";
    b->source = derived;
    b->Refresh();
    EXPECT_EQ(text->a, "x") << "a field declared on a base of the runtime type";

    // Returning to the first pair must work as well, with int fields on both sides again.
    b->target = dst;
    b->source = src;
    src->a = 5;
    b->Refresh();
    EXPECT_EQ(dst->a, 5);
    EXPECT_EQ(completes, 4);
}

TEST_F(BindingsTest, BothComparesJsonByContent) {
    auto* b = MakeBinding("data", "data", BindingDirection::Both);
    src->data = engine::Json{{"k", 1}};
    b->Refresh();
    EXPECT_EQ(dst->data, src->data);
    src->data = engine::Json{{"k", 1}}; // a fresh tree of the same content
    b->Refresh();
    EXPECT_EQ(completes, 1);
    dst->data = engine::Json{{"k", 2}};
    b->Refresh();
    // The extra parentheses stop the macro from splitting the braced JSON at its comma.
    EXPECT_EQ(src->data, (engine::Json{{"k", 2}}));
}

TEST_F(BindingsTest, DestroyedSourceNeitherCopiesNorCompletes) {
    auto* b = MakeBinding("a", "a");
    src->a = 3;
    world->Destroy(src->Owner());
    // A frame is run so that the destruction has taken effect before the refresh. From here on src
    // must not be dereferenced, so only dst is examined.
    world.Step();
    b->Refresh();
    EXPECT_EQ(dst->a, 0);
    EXPECT_EQ(completes, 0);
}

// The direction makes the destroyed object the side that is read, and the earlier copy means the
// binding has already resolved it once.
TEST_F(BindingsTest, TargetDestroyedAfterAFirstCopyStopsTheBinding) {
    auto* b = MakeBinding("a", "a", BindingDirection::TargetToSource);
    dst->a = 3;
    b->Refresh();
    EXPECT_EQ(src->a, 3);
    // Set while the object still exists; if this 4 ever reached src, the binding would have read
    // from a destroyed target.
    dst->a = 4;
    world->Destroy(dst->Owner());
    world.Step();
    b->Refresh();
    EXPECT_EQ(src->a, 3);
    EXPECT_EQ(completes, 1);
}

// A member name that cannot be found is logged as one error, yet the completion event is raised.
// That differs from a destroyed source and from an index error, which raise none.
TEST_F(BindingsTest, UnresolvedStatementStillCompletes) {
    MakeBinding("missing", "a")->Refresh();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Binding Error"), 1);
}

TEST_F(BindingsTest, ConverterDisabledAtFirstRefreshIsNeverUsed) {
    auto* delta = holder->AddComponent<ConvertIntDelta>();
    delta->delta = 10;
    auto* mult = holder->AddComponent<ConvertMultiplier>();
    mult->factor = 2;
    // Has to happen before the first Refresh, because the converters in use are settled then.
    mult->SetEnabled(false);
    auto* b = MakeBinding("a", "a");
    src->a = 1;
    b->Refresh();
    // 1 plus the delta of 10, without the multiplier.
    EXPECT_EQ(dst->a, 11);
    mult->SetEnabled(true);
    b->Refresh();
    // Enabling the multiplier later changes nothing; with it the result would be 12 or 22,
    // depending on the order.
    EXPECT_EQ(dst->a, 11);
}

TEST_F(BindingsTest, ArgumentErrorIsLoggedWithThePathAndTheBindingKeepsWorking) {
    auto* b = MakeBinding("numbers.[2]", "a");
    b->Refresh();
    // Kept in a local so that begin, end and the found entry all belong to the same list.
    const auto log = world.Log();
    const auto hit = std::find_if(log.begin(), log.end(), [](const engine::LogEntry& e) { return e.type == engine::LogType::Error; });
    // Must stop here if no error was logged, since the next check dereferences the iterator.
    ASSERT_NE(hit, log.end());
    EXPECT_EQ(hit->message,
              "~/holder had a problem with it's binding.\nArgumentError\nIndex was out of range. Must be non-negative and "
              "less than the size of the collection. (Parameter 'index')\n");
    EXPECT_EQ(completes, 0);
    // The third element makes index 2 valid, and the same binding then copies 6 without being
    // rebuilt.
    src->numbers.push_back(6);
    b->Refresh();
    EXPECT_EQ(dst->a, 6);
}

// A conversion error leaves Refresh as an exception, unlike the index error above, which is logged
// and swallowed. Callers of Refresh must be ready for it.
TEST_F(BindingsTest, ConverterFailuresAndBadConversionsReachTheCaller) {
    holder->AddComponent<ConvertBoolToInt>();
    auto* b = MakeBinding("a", "a");
    EXPECT_THROW(b->Refresh(), engine::reflect::ConversionError);
    EXPECT_EQ(dst->a, 0);
}

TEST_F(BindingsTest, PerFrameRuleHonoursSynchronizePausedAndManual) {
    auto* b = MakeBinding("a", "a");
    src->a = 1;
    world.Step();
    // A new binding does not follow its source by itself: the frame leaves the target at 0 until
    // synchronising is switched on.
    EXPECT_EQ(dst->a, 0);
    b->SetSynchronize(true);
    world.Step();
    EXPECT_EQ(dst->a, 1);
    b->SetPaused(true);
    src->a = 2;
    world.Step();
    EXPECT_EQ(dst->a, 1);
    b->SetPaused(false);
    // Unpaused but manual, so the 2 still waiting in the source is not copied by the frame.
    // Switching the mode back lets the next frame deliver it.
    b->mode = BindMode::Manual;
    world.Step();
    EXPECT_EQ(dst->a, 1);
    b->mode = BindMode::EditorAndRuntime;
    world.Step();
    EXPECT_EQ(dst->a, 2);

    auto* stateful = holder->AddComponent<StatefulBinding>();
    stateful->source = src;
    stateful->target = dst;
    stateful->sourceMemberName = "a";
    // Writes to f, so its effect can be told apart from the first binding, which writes to a.
    stateful->targetMemberName = "f";
    // Entering starts the per-frame copy and exiting stops it, with no call to SetSynchronize.
    stateful->DoEntered();
    world.Step();
    EXPECT_EQ(dst->f, 2.0f);
    stateful->DoExited();
    src->a = 3;
    b->SetSynchronize(false);
    world.Step();
    // The source is now 3, but after the exit the frame leaves the old 2 in place.
    EXPECT_EQ(dst->f, 2.0f);
}

TEST_F(BindingsTest, TemplateItemsAndCopiedSources) {
    auto* b = MakeBinding("a", "a");
    Model* other = world.Create("other")->AddComponent<Model>();
    other->a = 9;
    // An item is taken as source only when the binding has none yet.
    b->ReceiveTemplate(Value::FromObject(other), {});
    EXPECT_EQ(b->source.Get(), src) << "a scene source is kept";

    auto* fresh = world.Create("fresh")->AddComponent<Binding>();
    fresh->target = dst;
    fresh->sourceMemberName = "a";
    fresh->targetMemberName = "a";
    fresh->ReceiveTemplate(Value::FromObject(other), {});
    // No Refresh was called: receiving the item also copies it.
    EXPECT_EQ(dst->a, 9);
    // The first item now counts as the source, so this one is ignored and the target stays 9.
    fresh->ReceiveTemplate(Value(5), {}); // already has a source
    EXPECT_EQ(dst->a, 9);

    auto* copier = world.Create("copier")->AddComponent<Binding>();
    copier->target = dst;
    copier->sourceMemberName = "a";
    copier->targetMemberName = "a";
    src->a = 4;
    // Takes the source of the binding found on the holder, which is src, and copies at once: the 4
    // arrives without a Refresh.
    copier->CopySourceFromOtherBinding(holder);
    EXPECT_EQ(copier->source.Get(), src);
    EXPECT_EQ(dst->a, 4);
}

// The selector picks among child objects of the holder by comparing the source text with the text
// of each child's Model. Two of the three names differ only in case.
class SelectorTest : public BindingsTest {
protected:
    Selector* selector = holder->AddComponent<Selector>();
    std::vector<Model*> items;
    // The children must exist before the first refresh. Their order matters, because the tests
    // expect the first match on top.
    void SetUp() override {
        for (const char* name : {"red", "RED", "blue"}) {
            Model* m = world.Create(name, holder)->AddComponent<Model>();
            m->text = name;
            items.push_back(m);
        }
        selector->sourceMemberName = "text";
        selector->targetMemberName = "text";
        selector->targetComponentType = "Model";
    }
};

// With no source, a refresh selects nothing and leaves every child active. With "Red", both "red"
// and "RED" match, the first created is on top, and "blue" is switched off.
TEST_F(SelectorTest, IdleWithoutSourceThenSelectsIgnoringCase) {
    selector->Refresh();
    EXPECT_EQ(selector->TopSelection(), nullptr);
    for (Model* m : items) EXPECT_TRUE(m->Owner()->ActiveSelf());
    selector->source = src;
    src->text = "Red";
    selector->Refresh();
    ASSERT_EQ(selector->CurrentSelection().size(), 2u);
    EXPECT_EQ(selector->TopSelection(), items[0]);
    EXPECT_FALSE(items[2]->Owner()->ActiveSelf());
}

TEST_F(SelectorTest, DestroyedTargetIsSkipped) {
    selector->source = src;
    src->text = "red";
    selector->Refresh();
    // This object is the current top selection, so the selector still has it on record when the
    // next refresh runs.
    world->Destroy(items[0]->Owner());
    world.Step();
    src->text = "blue";
    selector->Refresh();
    // Only "blue" matches now, and it must be found even though the destroyed child was a
    // candidate before.
    ASSERT_EQ(selector->CurrentSelection().size(), 1u);
    EXPECT_EQ(selector->TopSelection(), items[2]);
}

TEST_F(BindingsTest, RefreshInChildrenSkipsInactiveObjectsAndMethodBindingCalls) {
    auto* root = world.Create("root");
    auto* refresher = root->AddComponent<RefreshBindingsInChildren>();
    auto* on = world.Create("on", root);
    auto* off = world.Create("off", root);
    Model* onTarget = on->AddComponent<Model>();
    Model* offTarget = off->AddComponent<Model>();
    // Both children get the same binding to their own model, so the active state is the only
    // difference between them.
    for (auto [obj, target] : {std::pair{on, onTarget}, {off, offTarget}}) {
        auto* b = obj->AddComponent<Binding>();
        b->source = src;
        b->target = target;
        b->sourceMemberName = "a";
        b->targetMemberName = "a";
    }
    // Switched off before the refresh, so its target keeps the initial 0 while the other receives
    // 5.
    off->SetActive(false);
    src->a = 5;
    refresher->Refresh();
    EXPECT_EQ(onTarget->a, 5);
    EXPECT_EQ(offTarget->a, 0);

    auto* call = holder->AddComponent<MethodBinding>();
    call->Invoke(); // no target: nothing
    call->target = src;
    call->targetMethodName = "Poke";
    call->Invoke();
    call->Invoke();
    // The call without a target adds nothing, and each of the two later calls runs the method
    // once.
    EXPECT_EQ(src->calls, 2);
}

// A cached method belongs to the object it was found on; another object later built at the freed
// one's address must get its own type's method, not the old one.
TEST_F(BindingsTest, CachedMethodsFollowTheObjectNotItsAddress) {
    using bindingscomp::FirstTenant;
    using bindingscomp::SecondTenant;
    // Large and aligned enough for either type, so both can be built in the same bytes with
    // placement new.
    alignas(std::max(alignof(FirstTenant), alignof(SecondTenant))) std::byte storage[std::max(sizeof(FirstTenant), sizeof(SecondTenant))];
    auto* call = holder->AddComponent<MethodBinding>();
    auto* through = holder->AddComponent<ConvertThroughMethod>();
    call->targetMethodName = "Poke";
    through->methodName = "Mark";

    auto* first = new (storage) FirstTenant;
    call->target = first;
    through->methodObject = first;
    call->Invoke();
    EXPECT_EQ(first->pokes, 1);
    // 1 + 100 shows that the method of FirstTenant ran, and by now both components have looked up
    // their method.
    EXPECT_EQ(through->ConvertToTarget(1).AsInt32(), 101);
    // Placement new needs an explicit destructor call. Both components still refer to this object
    // until they are retargeted below, so nothing may be invoked in between.
    first->~FirstTenant();

    auto* second = new (storage) SecondTenant;
    // Confirms the premise: without the same address the checks below would prove nothing about
    // address reuse.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    call->target = second;
    through->methodObject = second;
    call->Invoke();
    EXPECT_EQ(second->pokes, 1);
    // 1 + 200 comes from the new type; a method kept from the old object would have given 101.
    EXPECT_EQ(through->ConvertToTarget(1).AsInt32(), 201);
    second->~SecondTenant();
}

} // namespace

namespace {

// The converters run in the order they were added: -1 plus 1 is 0, which is not truthy, so the
// text field receives "False". The trail lists the start value and the result of each step.
TEST_F(BindingsTest, ConversionTrailAndWritesAreLoggedOnRequest) {
    holder->AddComponent<ConvertIntDelta>()->delta = 1;
    holder->AddComponent<ConvertIsTruey>();
    auto* b = MakeBinding("a", "text");
    // Two separate switches: this one logs the converter trail, the next one logs the write to the
    // target.
    b->logConversions = true;
    b->logBindings = true;
    src->a = -1;
    // Drops whatever setup has logged, so the counts cover this one refresh.
    world.ClearLog();
    b->Refresh();
    EXPECT_EQ(dst->text, "False");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Value went from -1 to 0 to False"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Binding: False -> "), 1);
}

} // namespace
