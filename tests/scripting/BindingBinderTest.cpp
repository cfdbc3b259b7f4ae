// The binder and the member binds over registered test types.
#include "scripting/bindpath/Binder.h"
#include "scripting/bindpath/BindingParser.h"

#include "support/TestWorld.h"
#include "engine/reflect/Reflect.h"
#include "foundation/helpers/Errors.h"

#include <gtest/gtest.h>

using engine::reflect::Value;
using namespace ZestLib;

namespace bindingtest {

// A struct that itself holds a struct. Writing pose.position.x therefore has to pass two copies
// back, first the position and then the pose.
struct Pose {
    engine::Vector3 position;
    float weight = 0;
};

// Held through a shared pointer in Probe, so a path through it writes to the object itself and not
// to a copy.
struct Node {
    int count = 0;
    std::string label;
};

// The component the statements are bound to. Its methods record in lastCall which overload ran and
// with what value, which is how the tests see the choice the binder made.
class Probe : public engine::Behaviour {
public:
    int count = 0;
    int shadow = 1;             // a field and a property of one name: the field wins
    Pose pose;                  // a struct: writes go to a copy that is written back
    std::shared_ptr<Node> node = std::make_shared<Node>();
    std::vector<int> numbers{10, 20, 30};
    std::string lastCall;

    // Differs from the field's 1, so the value read tells which of the two members was bound.
    int Shadow() const { return 99; }
    int Count() const { return count; }
    void SetCount(int c) { count = c; }

    // F overloads: one parameter of int, one of text, and none.
    void FInt(int v) { lastCall = "F(int) " + std::to_string(v); }
    void FText(std::string v) { lastCall = "F(string) " + v; }
    // Has a result and no parameter, so when it is chosen in a setter's place it can still be read
    // and gives 7.
    int FNone() {
        lastCall = "F()";
        return 7;
    }
    // G has only a text overload and a float overload: a hint of int finds neither.
    void GText(std::string v) { lastCall = "G(string) " + v; }
    // The cast keeps the text short: 2.0f is recorded as "G(float) 2" and not with six decimals.
    void GFloat(float v) { lastCall = "G(float) " + std::to_string(static_cast<int>(v)); }
    std::string Echo() const { return "echo"; }
    std::string LastCall() const { return lastCall; }
};

class Other : public engine::Behaviour {
public:
    int level = 3;
};

} // namespace bindingtest

ZS_REFLECT(bindingtest::Pose) {
    type.Field("position", &bindingtest::Pose::position).Field("weight", &bindingtest::Pose::weight);
}

ZS_REFLECT(bindingtest::Node) {
    type.Field("count", &bindingtest::Node::count).Field("label", &bindingtest::Node::label);
}

// Paths use the names given here, and case matters: "count" is the field, "Count" the property
// with a setter. "F" and "G" are registered once per overload.
ZS_REFLECT(bindingtest::Probe) {
    using bindingtest::Probe;
    type.Base<engine::Behaviour>()
        .Field("count", &Probe::count)
        .Field("shadow", &Probe::shadow)
        .Field("pose", &Probe::pose)
        .Field("node", &Probe::node)
        .Field("numbers", &Probe::numbers)
        .Field("lastCall", &Probe::lastCall)
        .Property("shadow", &Probe::Shadow)
        .Property("Count", &Probe::Count, &Probe::SetCount)
        .Method("F", &Probe::FInt)
        .Method("F", &Probe::FText)
        .Method("F", &Probe::FNone)
        .Method("G", &Probe::GText)
        .Method("G", &Probe::GFloat)
        .Method("Echo", &Probe::Echo)
        .GenericMethod("Make", [](const engine::reflect::Type* t) {
            // The method made for a type argument always calls LastCall and only declares t as its
            // return type. The type and the result therefore agree just for string, the argument
            // used below.
            engine::reflect::Method m = engine::reflect::MakeMethod<Probe>("Make", &Probe::LastCall);
            m.returnType = t;
            return m;
        });
}

ZS_REFLECT(bindingtest::Other) {
    type.Base<engine::Behaviour>().Field("level", &bindingtest::Other::level);
}

namespace {

using bindingtest::Other;
using bindingtest::Probe;

// The members are initialised in the order they are declared: the world makes the object, the
// object gets the probe, and the probe is wrapped as the instance. Reordering them would use a
// member before it exists.
class BinderTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    engine::SceneObject* object = world.Create("holder");
    Probe* probe = object->AddComponent<Probe>();
    Value instance = Value::FromObject(probe);
    const engine::reflect::Type* probeType = engine::reflect::TypeOf<Probe>();
    const engine::reflect::Type* intType = engine::reflect::TypeOf<int>();

    Binder Bind(std::string_view statement, const engine::reflect::Type* hint = nullptr) {
        return Binder::FromBindingStatement(instance, statement, hint, object);
    }
    // Counts only messages with the binder's own prefix, so other errors in the world do not
    // disturb the numbers.
    int Errors() const { return world.CountLog(engine::LogType::Error, "Binding Error"); }
};

TEST_F(BinderTest, OneMemberServesAsGetterAndSetter) {
    Binder b = Bind("count");
    ASSERT_TRUE(b.IsInitialized());
    EXPECT_EQ(b.Getter(), b.Setter());
    EXPECT_EQ(b.Type(), probeType);
    b.SetValue(instance, Value(5));
    EXPECT_EQ(probe->count, 5);
    EXPECT_EQ(b.GetValue(instance), Value(5));
    EXPECT_EQ(b.TypeOfGetter(instance), intType);
    // An empty instance is enough, as the type comes from the declared member and not from a live
    // object.
    EXPECT_EQ(b.TypeOfSetter({}), intType);
}

TEST_F(BinderTest, FieldWinsOverPropertyOfTheSameName) {
    EXPECT_EQ(Bind("shadow").GetValue(instance), Value(1));
    Bind("Count").SetValue(instance, Value(4)); // the property with a setter
    EXPECT_EQ(probe->count, 4);
}

TEST_F(BinderTest, StructMembersAreWrittenBackThroughTheirParent) {
    Binder x = Bind("pose.position.x");
    // Reads a copy of pose and a copy of its position, sets x on that, then stores the position in
    // the pose and the pose in the probe. Without the last two steps the 2.5 would be lost in a
    // copy.
    x.SetValue(instance, Value(2.5f));
    EXPECT_EQ(probe->pose.position.x, 2.5f);
    EXPECT_EQ(x.GetValue(instance), Value(2.5f));
    EXPECT_EQ(x.TypeOfGetter({}), engine::reflect::TypeOf<float>());
    // On a reference the member is written on the object itself.
    auto shared = probe->node;
    // The second pointer taken above shows that the label was written on the same node and that
    // the node was not replaced.
    Bind("node.label").SetValue(instance, Value("hi"));
    EXPECT_EQ(shared->label, "hi");
    // With the link empty, a read gives none and a write is dropped. Neither throws.
    probe->node = nullptr;
    EXPECT_TRUE(Bind("node.label").GetValue(instance).IsNone());
    Bind("node.label").SetValue(instance, Value("lost")); // nothing to write on
}

TEST_F(BinderTest, ListElements) {
    Binder second = Bind("numbers.[1]");
    EXPECT_EQ(second.GetValue(instance), Value(20));
    EXPECT_EQ(second.TypeOfGetter({}), intType);
    second.SetValue(instance, Value(21));
    EXPECT_EQ(probe->numbers[1], 21);
    EXPECT_THROW(second.SetValue(instance, Value("text")), engine::reflect::ArgumentError);
    try {
        // The list has three elements, so 3 is the first index past its end.
        Bind("numbers.[3]").GetValue(instance);
        FAIL();
    } catch (const engine::reflect::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
    }
}

TEST_F(BinderTest, UnresolvableLeftPartLogsThreeLines) {
    world.ClearLog();
    Binder b = Bind("missing.x");
    EXPECT_FALSE(b.IsInitialized());
    EXPECT_EQ(b.Getter(), nullptr);
    const auto log = world.Log();
    std::vector<std::string> lines;
    for (auto& e : log)
        if (e.type == engine::LogType::Error) lines.push_back(e.message);
    const std::string type = probeType->FullName();
    // The left part is reported twice and without an object name. The third line is for the whole
    // expression and names the holder.
    EXPECT_EQ(lines, (std::vector<std::string>{"Binding Error on : Can't bind expression missing to " + type + ".",
                                               "Binding Error on : Can't bind expression missing to " + type + ".",
                                               "Binding Error on holder: Can't bind expression missing.x to " + type + "."}));
    // An unknown right part still makes the qualified bind, uninitialised, with one line for that part.
    world.ClearLog();
    Binder partial = Bind("node.nothing");
    EXPECT_FALSE(partial.IsInitialized());
    // A getter that is not null does not mean the bind can be used: node was resolved and only its
    // member was not. Callers need IsInitialized for that.
    EXPECT_NE(partial.Getter(), nullptr);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(BinderTest, MethodHintPrecedenceAndFallbacks) {
    // No hint on the setter: the getter's type (int) picks F(int) over the written F(string).
    Binder b = Bind("count/F(string)");
    probe->count = 3;
    // The value read is an int, so it fits F(int), the overload that was really bound.
    b.SetValue(instance, b.GetValue(instance));
    EXPECT_EQ(probe->lastCall, "F(int) 3");
    // Without a hint the written types decide.
    Bind("/F(string)").SetValue(instance, Value("x"));
    EXPECT_EQ(probe->lastCall, "F(string) x");
    // A hint whose one-parameter lookup fails falls back to the parameterless F, not to the written types.
    Binder fallback = Bind("/F(string)", engine::reflect::TypeOf<engine::Vector2>());
    // The parameterless F takes no value, so there is no setter type. The next check reads it as a
    // getter.
    EXPECT_EQ(fallback.TypeOfSetter({}), nullptr);
    EXPECT_EQ(fallback.Setter()->GetValue(instance), Value(7));
    // With no parameterless G either, the hint's empty result stands: no setter, although G(float) exists.
    Binder dropped = Bind("count/G(float)");
    // The getter count gives the hint int. There is no G(int) and no G(), and the written float is
    // not tried after that.
    EXPECT_EQ(dropped.Setter(), nullptr);
    Bind("/G(float)").SetValue(instance, Value(2.0f)); // without a hint the written types still decide
    EXPECT_EQ(probe->lastCall, "G(float) 2");
    EXPECT_EQ(Bind("Echo()").GetValue(instance), Value("echo"));
}

TEST_F(BinderTest, CallTypeArguments) {
    // Make hands this text back, so the result shows that the generic method was really called.
    probe->lastCall = "made";
    Binder made = Bind("Make<string>()");
    EXPECT_EQ(made.TypeOfGetter({}), engine::reflect::TypeOf<std::string>());
    EXPECT_EQ(made.GetValue(instance), Value("made"));
    try {
        // The type name is looked up while binding, so an unknown one throws before a value is
        // read.
        Bind("Make<NoSuchType>()");
        FAIL();
    } catch (const engine::reflect::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid type argument given for binding expression (Make<NoSuchType>()).");
    }
    try {
        // An unknown parameter type also throws while binding, but with a different message from
        // an unknown type argument.
        Bind("/F(NoSuchType)");
        FAIL();
    } catch (const engine::reflect::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Value cannot be null. (Parameter 'types')");
    }
}

TEST_F(BinderTest, ComponentTermAndIdentity) {
    Other* other = object->AddComponent<Other>();
    const std::string otherName = engine::reflect::TypeOf<Other>()->FullName();
    Binder level = Bind("<" + otherName + ">.level");
    EXPECT_EQ(level.GetValue(instance), Value(3));
    level.SetValue(instance, Value(8));
    EXPECT_EQ(other->level, 8);
    // From the scene object itself too; on a plain value there is no component.
    Binder component = Bind("<" + otherName + ">");
    // The instance may be the component or its scene object. Both lead to the Other on the same
    // object.
    EXPECT_EQ(component.GetValue(Value::FromObject(object)).AsObject(), other);
    EXPECT_TRUE(component.GetValue(Value(5)).IsNone());
    EXPECT_EQ(component.TypeOfSetter({}), engine::reflect::Registry::Builtins().voidType);
    // The component found is a result and not a place to store into, so its setter type is void
    // and writing throws.
    EXPECT_THROW(component.SetValue(instance, Value()), engine::reflect::NotSupportedError);

    Binder self = Bind(".");
    EXPECT_EQ(self.GetValue(instance).AsObject(), probe);
    EXPECT_EQ(self.TypeOfGetter(instance), probeType);
    try {
        self.SetValue(instance, Value());
        FAIL();
    } catch (const engine::reflect::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "IdentityBind does not support setting.");
    }
}

TEST_F(BinderTest, BinderEdgesAndParseErrors) {
    // "a/" has no setter part, so its one bind also writes.
    Binder trailing = Bind("count/");
    EXPECT_EQ(trailing.Getter(), trailing.Setter());
    // A binder made by hand without a setter ignores writes, yet still gives a setter type, taken
    // from its getter.
    Binder getterOnly(probeType, trailing.Getter(), nullptr);
    getterOnly.SetValue(instance, Value(9)); // no setter: nothing written
    EXPECT_EQ(probe->count, 0);
    EXPECT_EQ(getterOnly.TypeOfSetter({}), intType); // from the getter
    Binder setterOnly = Bind("/count");
    // The mirror case: without a getter a read gives none, and the getter type is taken from the
    // setter.
    EXPECT_TRUE(setterOnly.GetValue(instance).IsNone());
    EXPECT_EQ(setterOnly.TypeOfGetter({}), intType);
    EXPECT_FALSE(Binder().IsInitialized());
    // An index has to be a step of its own after a dot, as in "numbers.[1]".
    EXPECT_THROW(Bind("a[0]"), BindingParseError);
    // A single path on a struct value.
    Value pose = engine::reflect::ToValue(bindingtest::Pose{});
    BindPtr weight = Binder::GetBind(engine::reflect::TypeOf<bindingtest::Pose>(), "weight", nullptr);
    // The value holds the struct itself, so the write has to change the content of pose for the
    // next read to see it.
    weight->SetValue(pose, Value(0.5f));
    EXPECT_EQ(weight->GetValue(pose), Value(0.5f));
}

TEST_F(BinderTest, OpenSlotsTakeLaterFactories) {
    // The table of factories is static and shared by the tests of this process, so the installed
    // entry is kept and put back at the end.
    const Binder::Factory installed = Binder::BindTypes()[static_cast<std::size_t>(BindSlot::Dictionary)];
    // The plus sign turns the lambda, which captures nothing, into the plain function pointer a
    // slot takes. This factory ignores the key and binds count, so the read below gives 6.
    Binder::InstallBindType(BindSlot::Dictionary, +[](const engine::reflect::Type*, const Expression& e, const engine::reflect::Type*) -> BindPtr {
        return e.Kind() == ExpressionKind::Dictionary ? Binder::GetBind(engine::reflect::TypeOf<Probe>(), "count", nullptr) : nullptr;
    });
    probe->count = 6;
    EXPECT_EQ(Bind("['k']").GetValue(instance), Value(6));
    // An emptied slot must be passed over. No bind comes of it, and one error is logged.
    Binder::InstallBindType(BindSlot::Dictionary, nullptr);
    world.ClearLog();
    EXPECT_EQ(Bind("['k']").Getter(), nullptr);
    EXPECT_EQ(Errors(), 1);
    Binder::InstallBindType(BindSlot::Dictionary, installed);
}

} // namespace
