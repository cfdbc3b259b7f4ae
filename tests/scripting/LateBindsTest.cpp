// The dictionary, dynamic, extension-method and animator binds, reached through the binder.
#include "scripting/bindpath/Binder.h"

#include "support/TestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"

#include <gtest/gtest.h>

#include <map>

using engine::reflect::Value;
using namespace ZestLib;

namespace latebinds {

// The main component the paths are bound on. Its Greet method shares a name with an extension
// registered below, which lets a test show which of the two wins.
class Scores : public engine::Behaviour {
public:
    std::map<std::string, int> scores{{"a", 1}};
    // Declared as a plain Component while the tests store a Scores or a Plain in it, so the term
    // after it can be resolved only from the object held at that moment.
    engine::Ref<engine::Component> a;
    int count = 4;
    std::string Greet() const { return "method"; }
};

class Plain : public engine::Behaviour {
public:
    int level = 2;
};

// The pointer parameter is the receiver, so a path calls this as "Greet()" with no arguments.
std::string Greet(Plain*) { return "extension"; }
int Twice(Plain* p) { return p->level * 2; }
void SetLevel(Plain* p, int v) { p->level = v; }
// Competes with Scores::Greet. "shadowed" would come back from "Greet()" on a Scores if extensions
// were tried before methods.
std::string GreetScores(Scores*) { return "shadowed"; }

// Holds no state. It only gives the extension registrations a type to hang on.
struct Extensions {};

} // namespace latebinds

ZS_REFLECT(latebinds::Scores) {
    using S = latebinds::Scores;
    // Paths use these registered strings, so "scores.['a']" depends on the text "scores" here, not
    // on the C++ member name.
    type.Base<engine::Behaviour>().Field("scores", &S::scores).Field("a", &S::a).Field("count", &S::count).Method("Greet", &S::Greet);
}
ZS_REFLECT(latebinds::Plain) {
    type.Base<engine::Behaviour>().Field("level", &latebinds::Plain::level);
}
ZS_REFLECT(latebinds::Extensions) {
    // Both Greet entries share one name and differ by receiver type. SetLevel is registered as
    // "Level", so paths must write "Level()".
    type.Extension("Greet", &latebinds::Greet)
        .Extension("Twice", &latebinds::Twice)
        .Extension("Level", &latebinds::SetLevel)
        .Extension("Greet", &latebinds::GreetScores);
}

namespace {

using latebinds::Plain;
using latebinds::Scores;

// Members are initialised in declaration order: the world must come first because the components
// are created in it, and instance wraps the scores pointer made before it.
class LateBindsTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    engine::SceneObject* object = world.Create("holder");
    Scores* scores = object->AddComponent<Scores>();
    Plain* plain = world.Create("plain")->AddComponent<Plain>();
    Value instance = Value::FromObject(scores);

    Binder Bind(const Value& on, std::string_view statement) { return Binder::FromBindingStatement(on, statement, nullptr, nullptr); }
    // Counts accumulate through a test until ClearLog, so later expectations include the earlier
    // lines.
    int Errors() const { return world.CountLog(engine::LogType::Error, "Binding Error"); }
};

TEST_F(LateBindsTest, DictionaryEntriesByTextKey) {
    Binder a = Bind(instance, "scores.['a']");
    ASSERT_TRUE(a.IsInitialized());
    EXPECT_EQ(a.GetValue(instance), Value(1));
    // An empty Value is enough here: the value type follows from the declared map, not from an
    // instance.
    EXPECT_EQ(a.TypeOfGetter({}), engine::reflect::TypeOf<int>());

    // Binding to an absent key succeeds. Reading it gives none and logs nothing, as the error
    // count of zero below confirms.
    Binder missing = Bind(instance, "scores.['b']");
    EXPECT_TRUE(missing.GetValue(instance).IsNone());
    missing.SetValue(instance, Value(5)); // adds the key, written back into the field
    EXPECT_EQ(scores->scores.at("b"), 5);
    a.SetValue(instance, Value(9));
    EXPECT_EQ(scores->scores.at("a"), 9);
    EXPECT_EQ(Errors(), 0);

    // Keys that are numbers are not text: neither a key term nor an index term binds.
    const auto* numberKeys = engine::reflect::Registry::DictionaryOf(engine::reflect::TypeOf<int>(), engine::reflect::TypeOf<int>());
    EXPECT_EQ(Binder::GetBind(numberKeys, "['1']", nullptr), nullptr);
    EXPECT_EQ(Binder::GetBind(numberKeys, "[1]", nullptr), nullptr);
    // One error for each of the two refused terms, on top of the zero counted before.
    EXPECT_EQ(Errors(), 2);
}

TEST_F(LateBindsTest, DynamicTermResolvesOnEachRuntimeType) {
    // The binder initialises although the reference is still empty, because the lookup of "count"
    // waits until there is an object to look at.
    Binder dynamic = Bind(instance, "a.{count}");
    ASSERT_TRUE(dynamic.IsInitialized());
    EXPECT_TRUE(dynamic.GetValue(instance).IsNone()); // nothing held yet: no type, no error
    EXPECT_EQ(Errors(), 0);

    auto* other = world.Create("other")->AddComponent<Scores>();
    // 12 differs from the default 4 that instance itself has, so the read proves that the path
    // went through the reference.
    other->count = 12;
    scores->a = other;
    EXPECT_EQ(dynamic.GetValue(instance), Value(12));
    dynamic.SetValue(instance, Value(13));
    EXPECT_EQ(other->count, 13);

    scores->a = plain; // no member "count": one error line for the change of type, then quiet
    EXPECT_TRUE(dynamic.GetValue(instance).IsNone());
    EXPECT_TRUE(dynamic.GetValue(instance).IsNone());
    // Asking for the type meets the same unresolved Plain and adds no line: two reads and this
    // query give one error together.
    EXPECT_EQ(dynamic.TypeOfGetter(instance), nullptr);
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "Binding Error on : Can't bind expression count to "), 1);

    // The failure on Plain does not stick. Going back to a Scores resolves again and finds the 13
    // written above.
    scores->a = other;
    EXPECT_EQ(dynamic.GetValue(instance), Value(13));

    // A dynamic term ends a path.
    world.ClearLog();
    EXPECT_FALSE(Bind(instance, "a.{count}.x").IsInitialized());
    EXPECT_GE(Errors(), 1);
}

TEST_F(LateBindsTest, ExtensionOperationsComeAfterMethods) {
    const Value p = Value::FromObject(plain);
    struct Case {
        Value on;
        const char* statement;
        Value expected;
    };
    // Plain starts at level 2, so Twice gives 4. The last case has both a method and an extension
    // to choose from, and the method must answer.
    for (const Case& c : {Case{p, "Greet()", Value("extension")}, Case{p, "Twice()", Value(4)},
                          Case{instance, "Greet()", Value("method")}}) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(Bind(c.on, c.statement).GetValue(c.on), c.expected);
    }
    // Another Value around the same component, so a write through it shows up in plain->level.
    Value target = p;
    Binder level = Bind(p, "Level()");
    // The setter's type is that of the extension's second parameter, the one after the receiver.
    EXPECT_EQ(level.TypeOfSetter({}), engine::reflect::TypeOf<int>());
    level.SetValue(target, Value(7));
    EXPECT_EQ(plain->level, 7);
    // Twice takes nothing but its receiver, so there is no value to set and no setter type.
    EXPECT_EQ(Bind(p, "Twice()").TypeOfSetter({}), nullptr);
    EXPECT_EQ(Bind(p, "Missing()").Getter(), nullptr);
}

class AnimatorBindTest : public LateBindsTest {
protected:
    engine::Animator* animator = world.Create("animated")->AddComponent<engine::Animator>();
    Value on = Value::FromObject(animator);

    void SetUp() override {
        // The non-zero defaults of "blend" and "level" tell a real read from a zero result.
        // "speed" deliberately has the name of a field on Animator itself.
        animator->SetRuntimeAnimatorController(engine::AnimatorController::FromJson(R"({"parameters": [
            {"name": "blend", "type": "Float", "default": 0.5}, {"name": "level", "type": "Int", "default": 2},
            {"name": "open", "type": "Bool"}, {"name": "go", "type": "Trigger"}, {"name": "speed", "type": "Float"}],
            "states": [{"name": "Idle"}]})"));
    }
};

TEST_F(AnimatorBindTest, ParametersByKind) {
    const auto& builtins = engine::reflect::Registry::Builtins();
    EXPECT_EQ(Bind(on, "blend").GetValue(on), Value(0.5f));
    EXPECT_EQ(Bind(on, "blend").TypeOfSetter(on), builtins.single);
    EXPECT_EQ(Bind(on, "level").GetValue(on), Value(2));
    EXPECT_EQ(Bind(on, "go").TypeOfGetter(on), builtins.boolean);

    Binder blend = Bind(on, "blend");
    blend.SetValue(on, Value(3)); // an integer for a float parameter: unchanged
    EXPECT_EQ(animator->GetFloat("blend"), 0.5f);
    blend.SetValue(on, Value(0.25f));
    EXPECT_EQ(animator->GetFloat("blend"), 0.25f);
    Binder level = Bind(on, "level");
    level.SetValue(on, Value(2.0f));
    EXPECT_EQ(animator->GetInteger("level"), 2);
    Binder open = Bind(on, "open");
    // Text is not converted to a boolean, so the parameter stays false.
    open.SetValue(on, Value("true"));
    EXPECT_FALSE(animator->GetBool("open"));
    open.SetValue(on, Value(true));
    EXPECT_EQ(open.GetValue(on), Value(true));

    // A trigger reads false always; true sets it, anything else resets it.
    Binder go = Bind(on, "go");
    go.SetValue(on, Value(true));
    EXPECT_TRUE(animator->GetBool("go"));
    // The animator reports the trigger as set while the binder still reads false, so code cannot
    // learn a trigger's state through a binding.
    EXPECT_EQ(go.GetValue(on), Value(false));
    for (const Value& reset : {Value(false), Value("true"), Value()}) {
        // Set again before each reset value. Otherwise the second and third rounds would pass on a
        // trigger that was already clear.
        go.SetValue(on, Value(true));
        go.SetValue(on, reset);
        EXPECT_FALSE(animator->GetBool("go")) << reset.ToString();
    }

    // The component's own field wins over a parameter of its name.
    Binder speed = Bind(on, "speed");
    speed.SetValue(on, Value(2.0f));
    EXPECT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
}

TEST_F(AnimatorBindTest, MissingParameterAndAnotherAnimator) {
    // An unknown parameter is not a binding failure: reads give none, the type is null and writes
    // are ignored, all without a warning.
    Binder missing = Bind(on, "nothing");
    ASSERT_TRUE(missing.IsInitialized());
    EXPECT_TRUE(missing.GetValue(on).IsNone());
    EXPECT_EQ(missing.TypeOfGetter(on), nullptr);
    missing.SetValue(on, Value(1.0f));
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 0);

    // The parameter list is read again for each animator met.
    auto* second = world.Create("second")->AddComponent<engine::Animator>();
    second->SetRuntimeAnimatorController(
        engine::AnimatorController::FromJson(R"({"parameters": [{"name": "nothing", "type": "Int", "default": 6}], "states": [{"name": "A"}]})"));
    const Value secondValue = Value::FromObject(second);
    EXPECT_EQ(missing.GetValue(secondValue), Value(6));
    // Going back to the first animator gives none again, so the parameter found on the second one
    // is not carried over.
    EXPECT_TRUE(missing.GetValue(on).IsNone());
}

} // namespace
