// Converter components and the truthiness rule, table by table.
#include "scripting/bindings/BoolConverters.h"
#include "scripting/bindings/NumberConverters.h"
#include "scripting/bindings/ObjectConverters.h"
#include "scripting/bindings/TextConverters.h"

#include "support/TestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::reflect::Value;
using namespace ZestLib;

namespace {

// Converters are added to one shared object, configured through their public fields and called
// directly, with no binding between them and the test. Most tests run a table of inputs and
// expected values through ConvertToTarget, and some then check the way back through
// ConvertToSource. Several converters also keep their last input or output in fields, so the order
// of calls inside a test matters where those fields are read.
class ConverterTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    // Built from world, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    engine::SceneObject* object = world.Create("converters");
    template <class T>
    T* Add() {
        return object->AddComponent<T>();
    }
};

// IsTruey is static and these values need no component, so this is a plain TEST without the
// fixture's world.
TEST(ConverterTruthiness, IsTrueyTable) {
    auto list = [](std::vector<Value> items) { return Value::NewList(engine::reflect::TypeOf<int>(), std::move(items)); };
    // Text is false only when empty, so "0" is true. Zero is false as float or int but true as
    // double or 64-bit integer, while a JSON zero is false. Empty lists, arrays and objects are
    // false.
    const std::vector<std::pair<Value, bool>> cases = {
        {Value(), false},
        {Value(""), false},
        {Value("0"), true},
        {list({}), false},
        {list({Value(1)}), true},
        {Value(0.0f), false},
        {Value(0), false},
        {Value(0.0), true}, // other number kinds are true even at zero
        {Value(std::int64_t{0}), true},
        {Value(true), true},
        {Value(false), false},
        {Value(engine::Json(nullptr)), false},
        {Value(engine::Json(0)), false},
        {Value(engine::Json(0.5)), true},
        {Value(engine::Json("")), false},
        {Value(engine::Json(false)), false},
        {Value(engine::Json::array()), false},
        {Value(engine::Json::array({1})), true},
        {Value(engine::Json::object()), false},
        {Value(engine::Json{{"a", 1}}), true},
    };
    // The index is counted from 0 and names the failing row; case 7, for instance, is the double
    // zero.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ConvertIsTruey::IsTruey(cases[i].first), cases[i].second) << "case " << i;
}

TEST_F(ConverterTest, AnyComponentIsTrueyAndNotNegatesIt) {
    auto* truey = Add<ConvertIsTruey>();
    EXPECT_TRUE(ConvertIsTruey::IsTruey(Value::FromObject(truey)));
    auto* n = Add<ConvertNot>();
    EXPECT_EQ(n->ConvertToTarget(Value(true)), Value(false));
    // Empty text is falsy, so its negation is true. The field result keeps this latest answer.
    EXPECT_EQ(n->ConvertToTarget(Value("")), Value(true));
    EXPECT_TRUE(n->result);
    // The original value cannot be rebuilt from a truth value, so the way back throws.
    EXPECT_THROW(n->ConvertToSource(Value(true)), engine::reflect::NotImplementedError);
}

TEST_F(ConverterTest, FloatRangeMapsClampsAndReverses) {
    auto* r = Add<ConvertFloatRange>();
    struct Case {
        float newMin, newMax;
        bool clamp;
        Value input;
        float expected;
    };
    // The result runs from newMin to newMax as the input goes from 0 to 1. With 1 and 0, input
    // 0.25 gives 1 - 0.25 = 0.75, and 3 is clamped to 1 and gives 0. True, numeric text and an
    // empty value are read as 1, their number and 0.
    const Case cases[] = {
        {0, 1, true, Value(0.25f), 0.25f}, {0, 1, true, Value(2.0f), 1.0f},  {0, 1, true, Value(-1.0f), 0.0f},
        {0, 1, false, Value(2.0f), 2.0f},  {1, 0, true, Value(0.25f), 0.75f}, {1, 0, true, Value(3.0f), 0.0f},
        {0, 1, true, Value(true), 1.0f},   {0, 1, true, Value("0.5"), 0.5f},  {0, 1, true, Value(), 0.0f},
    };
    for (const Case& c : cases) {
        r->newMin = c.newMin;
        r->newMax = c.newMax;
        r->clamp = c.clamp;
        EXPECT_EQ(r->ConvertToTarget(c.input), Value(c.expected)) << c.input.ToString();
    }
    // The settings of the last table row still apply: 0 to 1 with clamping. The two fields keep
    // the value before and after that clamp.
    r->ConvertToTarget(Value(2.0f));
    EXPECT_EQ(r->originalValue, 2.0f);
    EXPECT_EQ(r->convertedValue, 1.0f); // clamped
    // Text that is no number throws and is not quietly read as zero.
    EXPECT_THROW(r->ConvertToTarget(Value("half")), engine::reflect::ConversionError);
}

TEST_F(ConverterTest, FloatRangeToColorsFollowsTheDefaultGradient) {
    auto* c = Add<ConvertFloatRangeToColors>();
    // The yellow in the middle of the default gradient has a green part of about 0.92, not 1, so a
    // pure yellow would not match.
    const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    EXPECT_EQ(c->ConvertToTarget(Value(0.0f)).AsColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(c->ConvertToTarget(Value(0.5f)).AsColor(), yellow);
    EXPECT_EQ(c->ConvertToTarget(Value(1.0f)).AsColor(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(c->ConvertToTarget(Value(5.0f)).AsColor(), (engine::Color{0, 1, 0, 1})); // always clamped
    const engine::Color quarter = c->ConvertToTarget(Value(0.25f)).AsColor();
    // A quarter is halfway from red at 0 to yellow at 0.5, so green is half of yellow's green.
    EXPECT_NEAR(quarter.g, yellow.g / 2, 1e-6);
    EXPECT_EQ(c->normalizedValue, 0.25f);
}

TEST_F(ConverterTest, MultiplierRoundsHalvesToEvenBothWays) {
    auto* m = Add<ConvertMultiplier>();
    m->factor = 2.5f;
    EXPECT_EQ(m->ConvertToTarget(Value(3)), Value(8)); // 7.5 to even
    // 8 / 2.5 is 3.2, which rounds to 3, so the original integer survives the trip there and back.
    EXPECT_EQ(m->ConvertToSource(Value(8)), Value(3)); // 3.2
    EXPECT_EQ(m->ConvertToTarget(Value(1.0f)), Value(2.5f));
    // Text passes through unchanged in both directions, even when it looks like a number.
    EXPECT_EQ(m->ConvertToTarget(Value("3")), Value("3"));
    EXPECT_EQ(m->ConvertToSource(Value("3")), Value("3"));
    EXPECT_TRUE(m->ConvertToTarget(Value()).IsNone());
    // Integers now give unrounded floats: 3 * 2.5 stays 7.5 and 8 / 2.5 stays 3.2.
    m->convertIntToFloat = true;
    EXPECT_EQ(m->ConvertToTarget(Value(3)), Value(7.5f));
    EXPECT_EQ(m->ConvertToSource(Value(8)), Value(3.2f));
}

TEST_F(ConverterTest, IntegerResultsThatDoNotFitAreArgumentErrors) {
    auto* m = Add<ConvertMultiplier>();
    // 8 divided by a float zero is infinity, which no int can hold, so the conversion must throw
    // before the cast.
    m->factor = 0; // on the way back: a division by zero
    EXPECT_THROW(m->ConvertToSource(Value(8)), engine::reflect::ArgumentError);
    m->factor = 1e30f;
    // 8 * 1e30 is finite but far beyond the int range, and is refused in the same way.
    EXPECT_THROW(m->ConvertToTarget(Value(8)), engine::reflect::ArgumentError);
    auto* d = Add<ConvertIntDelta>();
    d->delta = 1;
    // The delta converter behaves differently: the largest int plus 1 wraps round to the smallest
    // and does not throw.
    EXPECT_EQ(d->ConvertToTarget(Value(std::numeric_limits<int>::max())), Value(std::numeric_limits<int>::min()));
}

TEST_F(ConverterTest, FallbacksForWrongKinds) {
    auto* fd = Add<ConvertFloatDelta>();
    fd->delta = 1;
    auto* id = Add<ConvertIntDelta>();
    id->delta = 2;
    auto* cmp = Add<ConvertIntCompare>();
    cmp->comparison = ConvertIntCompare::Comparison::InputGreaterThanOrEqualTo;
    cmp->value = 3;
    auto* eq = Add<ConvertIntEquals>();
    eq->value = 3;
    auto* v3 = Add<ConvertFloatToVector3>();
    auto* nz = Add<ConvertNonNumberStringToZero>();
    auto* lower = Add<ConvertIsLowerCase>();
    auto* round = Add<ConvertRound>();
    struct Case {
        // Held through the interface, so that one loop can run converters of different types.
        IBindingConverter* converter;
        Value input, expected;
    };
    // Inputs of the wrong kind yield false or zero here and do not throw. The float delta refuses
    // even the int 2, and the int delta the float 2. Text is parsed after trimming, with thousands
    // commas and exponents allowed: " 1,234.5 " gives 1234.5. Rounding takes halves to the even
    // neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    const Case cases[] = {
        {fd, Value(2), Value(false)},        {fd, Value(2.0f), Value(3.0f)},      {fd, Value(), Value(false)},
        {id, Value(2), Value(4)},            {id, Value(2.0f), Value(false)},     {cmp, Value(3), Value(true)},
        {cmp, Value(2), Value(false)},       {cmp, Value(), Value(false)},        {eq, Value(3), Value(true)},
        {eq, Value(3.0f), Value(false)},     {v3, Value(2), Value(engine::Vector3{2, 2, 2})},
        {v3, Value("2"), Value(engine::Vector3{})},
        {nz, Value(" 1,234.5 "), Value(1234.5f)}, {nz, Value("-2e1"), Value(-20.0f)}, {nz, Value("abc"), Value(0.0f)},
        {nz, Value(7), Value(0.0f)},         {lower, Value("abc 1"), Value(true)}, {lower, Value("aBc"), Value(false)},
        {lower, Value(1), Value(false)},     {round, Value(2.5f), Value(2.0f)},   {round, Value(3.5f), Value(4.0f)},
        {round, Value(3), Value(3)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].converter->ConvertToTarget(cases[i].input), cases[i].expected) << "case " << i;
    EXPECT_EQ(v3->originalValue, 2.0f); // the text left the last fields alone
}

TEST_F(ConverterTest, BooleanChoicesFailOnOtherKinds) {
    auto* s = Add<ConvertBoolToString>();
    s->stringIfTrue = "yes";
    s->stringIfFalse = "no";
    auto* i = Add<ConvertBoolToInt>();
    i->valueIfTrue = 5;
    auto* c = Add<ConvertBoolToColor>();
    c->colorIfTrue = {1, 1, 1, 1};
    auto* r = Add<ConvertBoolToReference>();
    r->referenceIfFalse = object;
    EXPECT_EQ(s->ConvertToTarget(Value(false)), Value("no"));
    EXPECT_EQ(i->ConvertToTarget(Value(true)), Value(5));
    EXPECT_EQ(c->ConvertToTarget(Value(true)), Value(engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(r->ConvertToTarget(Value(false)).AsObject(), object);
    // The int 1 is truthy, but these converters want a real bool and do not fall back on the
    // truthiness rule. None of them can convert back.
    for (IBindingConverter* conv : std::initializer_list<IBindingConverter*>{s, i, c, r}) {
        EXPECT_THROW(conv->ConvertToTarget(Value(1)), engine::reflect::ConversionError);
        EXPECT_THROW(conv->ConvertToSource(Value(true)), engine::reflect::NotImplementedError);
    }
}

TEST_F(ConverterTest, TextConverters) {
    auto* pad = Add<ConvertPadString>();
    pad->desiredLength = 3;
    // A number is turned into text first. Padding goes in front by default, so 7 becomes two zeros
    // and a 7.
    EXPECT_EQ(pad->ConvertToTarget(Value(7)), Value("007")); // the default pad is the zero character
    pad->padDirection = PadDirection::Tail;
    pad->padChar = '.';
    // Text longer than the desired length is returned whole; padding never cuts.
    EXPECT_EQ(pad->ConvertToTarget(Value("abcd")), Value("abcd"));
    EXPECT_EQ(pad->ConvertToTarget(Value("a")), Value("a.."));
    EXPECT_THROW(pad->ConvertToTarget(Value()), engine::reflect::ArgumentError);

    auto* app = Add<ConvertStringAppender>();
    app->prefix = "<";
    app->suffix = ">";
    // An empty value counts as empty text here, while the pad and case converters throw on it.
    EXPECT_EQ(app->ConvertToTarget(Value()), Value("<>"));
    EXPECT_EQ(app->ConvertToTarget(Value(true)), Value("<True>"));
    EXPECT_EQ(app->result, "<True>");

    auto* cs = Add<ConvertStringCase>();
    // The capital with a cedilla is not ASCII, so the case change has to work on whole characters
    // and not on single bytes.
    EXPECT_EQ(cs->ConvertToTarget(Value("AbÇ")), Value("abç"));
    cs->targetCase = StringCase::Uppercase;
    EXPECT_EQ(cs->ConvertToTarget(Value("ab1")), Value("AB1"));
    EXPECT_THROW(cs->ConvertToTarget(Value()), engine::reflect::ArgumentError);

    auto* has = Add<ConvertStringContains>();
    has->contains = "Cat";
    // Case matters by default, so "Cat" is not found in "a cat" until ignoreCase is set.
    EXPECT_EQ(has->ConvertToTarget(Value("a cat")), Value(false));
    has->ignoreCase = true;
    EXPECT_EQ(has->ConvertToTarget(Value("a cat")), Value(true));
    EXPECT_THROW(has->ConvertToTarget(Value(1)), engine::reflect::ConversionError);

    auto* limit = Add<ConvertStringLimitLength>();
    limit->lengthLimit = 2;
    // The accented letter takes two bytes in UTF-8. Counting bytes would cut it in half; the limit
    // counts characters.
    EXPECT_EQ(limit->ConvertToTarget(Value("héllo")), Value("hé"));
    EXPECT_EQ(limit->ConvertToTarget(Value("h")), Value("h"));
    limit->lengthLimit = -1;
    // A negative limit is an error when the text is converted, not when the field is set.
    EXPECT_THROW(limit->ConvertToTarget(Value("ab")), engine::reflect::ArgumentError);

    auto* punct = Add<ConvertStringRemovePunctuation>();
    // The apostrophe, comma, question mark and exclamation mark go; the underscore and the spaces
    // stay.
    EXPECT_EQ(punct->ConvertToTarget(Value("It's a_b, ok?!")), Value("Its a_b ok"));
    EXPECT_THROW(punct->ConvertToTarget(Value(1)), engine::reflect::ArgumentError);

    auto* col = Add<ConvertStringToColor>();
    // No alpha is given in the text, so the colour comes out opaque.
    EXPECT_EQ(col->ConvertToTarget(Value("#FF0000")), Value(engine::Color{1, 0, 0, 1}));
    // Written as try and catch because the message is checked as well as the type. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        col->ConvertToTarget(Value("nope"));
        ADD_FAILURE();
    } catch (const engine::reflect::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "The supplied string is not a valid color: nope");
    }
}

TEST_F(ConverterTest, WorldPointComesBackWhereItStarted) {
    object->GetTransform()->SetPosition({1, 2, 3});
    object->GetTransform()->SetLocalScale({2, 2, 2});
    auto* w = Add<ConvertWorldPoint>();
    w->offset = {0.5f, 0, -1};
    const engine::Vector3 local{1, 1, 1};
    // The point is scaled by 2 to (2, 2, 2), moved by the position to (3, 4, 5), and only then
    // shifted by the offset to (3.5, 4, 4). The offset is thus in world units; scaled with the
    // point, it would give an x of 4.
    const engine::Vector3 world = w->ConvertToTarget(Value(local)).AsVector3();
    EXPECT_EQ(world, (engine::Vector3{3.5f, 4, 4}));
    // The way back must undo this in reverse: take off the offset first, then the position and
    // scale.
    const engine::Vector3 back = w->ConvertToSource(Value(world)).AsVector3();
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
    EXPECT_NEAR(back.z, 1, 1e-5);
}

} // namespace

namespace convertertest {

// Offers an object reference, a plain number and a method, so that identity checks and method
// calls can each be tried on a reflected component.
class Holder : public engine::Behaviour {
public:
    engine::Ref<engine::Object> partner;
    int number = 3;
    std::string Shout(std::string text) { return text + "!"; }
};

} // namespace convertertest

ZS_REFLECT(convertertest::Holder) {
    using H = convertertest::Holder;
    // Members are looked up by these names; "nothing" and "Whisper" in the tests fail because they
    // are not registered.
    type.Base<engine::Behaviour>().Field("partner", &H::partner).Field("number", &H::number).Method("Shout", &H::Shout);
}

namespace {

TEST_F(ConverterTest, JsonTextBothWays) {
    auto* j = Add<ConvertFromJson>();
    // With no target type set, the text becomes a JSON value, which prints back in the same
    // compact form.
    EXPECT_EQ(j->ConvertToTarget(Value("{\"a\":[1,2]}")).ToString(), "{\"a\":[1,2]}");
    EXPECT_TRUE(j->ConvertToTarget(Value(5)).IsNone()); // not a text: read as empty
    EXPECT_THROW(j->ConvertToTarget(Value("{oops")), engine::reflect::ParseError);
    j->prettyPrinting = true; // ignored without a type
    EXPECT_EQ(j->ConvertToSource(Value(engine::Json{{"a", 1}})), Value("{\"a\":1}"));
    // From here on the text is read as this type and no longer as loose JSON, so "12" gives the
    // int 12.
    j->targetTypeName = engine::reflect::TypeOf<int>()->FullName();
    EXPECT_EQ(j->TargetHintType(), engine::reflect::TypeOf<int>());
    EXPECT_EQ(j->ConvertToTarget(Value("12")), Value(12));
    EXPECT_EQ(j->ConvertToSource(Value(12)), Value("12"));
}

TEST_F(ConverterTest, SourceMatchByIdentityAndMethodCalls) {
    auto* holder = Add<convertertest::Holder>();
    holder->partner = object;
    auto* match = Add<ConvertIsSourceMatch>();
    match->otherSource = holder;
    // With no member name given, the input is compared with the other source itself.
    EXPECT_EQ(match->ConvertToTarget(Value::FromObject(holder)), Value(true));
    match->otherSourceMemberName = "partner";
    EXPECT_EQ(match->ConvertToTarget(Value::FromObject(object)), Value(true));
    match->otherSourceMemberName = "number";
    // The comparison is by object identity, so two plain values never match, however equal they
    // are.
    EXPECT_EQ(match->ConvertToTarget(Value(3)), Value(false)) << "equal numbers are not the same object";
    match->otherSourceMemberName = "nothing";
    // Cleared so that the count below covers just the lookup that follows.
    world.ClearLog();
    EXPECT_EQ(match->ConvertToTarget(Value(3)), Value(false));
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "The Other Source did not have a member named nothing"), 1);
    match->otherSourceMemberName = "a.b";
    // Only a direct member name is supported. A dotted path throws, whereas an unknown plain name
    // is logged and gives false.
    EXPECT_THROW(match->ConvertToTarget(Value(3)), engine::reflect::NotImplementedError);

    auto* through = Add<ConvertThroughMethod>();
    through->methodObject = holder;
    // The trailing brackets are accepted and dropped before the method is looked up.
    through->methodName = "Shout()";
    EXPECT_EQ(through->ConvertToTarget(Value("hi")), Value("hi!"));
    // The hint is the return type of the method, known without calling it.
    EXPECT_EQ(through->TargetHintType(), engine::reflect::TypeOf<std::string>());
    through->methodName = "Whisper";
    // An unknown method yields an empty value and one logged error, not an exception.
    EXPECT_TRUE(through->ConvertToTarget(Value("hi")).IsNone());
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "The Other Source did not have a member named Whisper"), 1);
}

} // namespace
