// The general type conversion (one table) and Value's typed equality and text.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Reflect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Runs the reflection layer's Convert over a table of values and target types, then checks how
// Value compares, hashes and turns into text. The two probe types differ only in identity, so the
// table can ask a scene object for a component it has and for one it lacks. A row with an empty
// error gives the expected result; any other row gives the exact message that must be thrown. Some
// values refer to scene objects, so each test keeps a world alive around them.
class ConvertProbe : public engine::Behaviour {};
class OtherProbe : public engine::Behaviour {};
ZS_REFLECT(ConvertProbe) { type.Base<engine::Behaviour>(); }
ZS_REFLECT(OtherProbe) { type.Base<engine::Behaviour>(); }

namespace {
using namespace engine::reflect;
using engine::Json;
using testing_support::TestWorld;

TEST(ReflectConvert, Table) {
    TestWorld w;
    auto* holder = w.Create("holder");
    auto* probe = holder->AddComponent<ConvertProbe>();
    const Value object = Value::FromObject(holder);
    const auto& b = Registry::Builtins();

    struct Case {
        Value value;
        const Type* to;
        Value expected;     // when error is empty
        const char* error;  // the exact text of the conversion error
    };
    // Numbers round to the nearest integer with halves to even, so 2.5 gives 2, 3.5 gives 4 and
    // -2.5 gives -2, but the text "2.5" is refused for an int. A number outside the target's range
    // is an error and does not wrap: 1e10 is above the int limit of 2147483647. An empty value
    // stays empty as a string but cannot become an int.
    const Case cases[] = {
        {Value(true), b.string, Value("True"), ""},
        {Value(false), b.string, Value("False"), ""},
        {Value(2.0f), b.string, Value("2"), ""},
        {Value(2.5), b.string, Value("2.5"), ""},
        {Value(1e20), b.string, Value("1E+20"), ""},
        {Value(0.1f), b.string, Value("0.1"), ""},
        {Value(-1e-7), b.string, Value("-1E-07"), ""},
        {Value("7"), b.int32, Value(7), ""},
        {Value(" 12 "), b.int32, Value(12), ""},
        {Value(2.5), b.int32, Value(2), ""}, // halves to even
        {Value(3.5f), b.int32, Value(4), ""},
        {Value(-2.5), b.int64, Value(std::int64_t{-2}), ""},
        {Value(1), b.boolean, Value(true), ""},
        {Value(0.0), b.boolean, Value(false), ""},
        {Value("TRUE"), b.boolean, Value(true), ""},
        {Value(true), b.single, Value(1.0f), ""},
        {Value(7), b.dbl, Value(7.0), ""},
        {Value("2.5"), b.single, Value(2.5f), ""},
        {Value("1E+20"), b.dbl, Value(1e20), ""},
        {Value("A"), b.character, Value::Char(U'A'), ""},
        {Value(Json(5)), b.int32, Value(5), ""},                                    // through JSON
        {Value(engine::Vector2(1, 2)), b.vector3, Value(engine::Vector3(1, 2, 0)), ""}, // through JSON
        {Value(7), b.int32, Value(7), ""},                                          // pass-through
        {Value(), b.string, Value(), ""},
        {object, TypeOf<ConvertProbe>(), Value::FromObject(probe), ""}, // scene object to its component
        {object, TypeOf<OtherProbe>(), Value(), ""},                     // no such component: none
        {Value::FromObject(probe), TypeOf<engine::Behaviour>(), Value::FromObject(probe), ""},
        {Value("2.5"), b.int32, {}, "Unable to convert string to int"},
        {Value("abc"), b.single, {}, "Unable to convert string to float"},
        {Value("maybe"), b.boolean, {}, "Unable to convert string to bool"},
        {Value(std::nan("")), b.int32, {}, "Unable to convert double to int"},
        {Value(std::numeric_limits<double>::infinity()), b.int64, {}, "Unable to convert double to long"},
        {Value(1e10), b.int32, {}, "Unable to convert double to int"},
        {Value(std::int64_t{1} << 40), b.int32, {}, "Unable to convert long to int"},
        {Value(1e300), b.single, {}, "Unable to convert double to float"},
        {Value(), b.int32, {}, "Unable to convert null to int"},
        {Value("text"), b.vector2, {}, "Unable to convert string to Vector2"},
        {Value::FromObject(probe), TypeOf<OtherProbe>(), {}, "Unable to convert ConvertProbe to OtherProbe"},
    };
    for (auto& c : cases) {
        // Names the row in each failure message, since all rows share the same checks.
        const std::string what = c.value.ToString() + " -> " + c.to->FullName();
        if (*c.error == 0) {
            // Value's equality also compares the type, so a result of the right size but the wrong
            // number type fails here.
            EXPECT_EQ(Convert(c.value, nullptr, c.to), c.expected) << what;
        } else {
            try {
                Convert(c.value, nullptr, c.to);
                // Reached only when nothing was thrown. It records the failure and lets the
                // remaining rows run; an exception of another type would end the test.
                ADD_FAILURE() << what << " converted";
            } catch (const ConversionError& e) {
                EXPECT_STREQ(e.what(), c.error) << what;
            }
        }
    }
    // Just one row, "2.5" to int, has this message, so a failed conversion must be logged once as
    // well as thrown.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Unable to convert string to int"), 1);
}

TEST(ReflectValue, TypedEqualityAndText) {
    TestWorld w;
    EXPECT_FALSE(Value(7) == Value(7.0f)); // int 7 is not float 7
    EXPECT_FALSE(Value(7) == Value(std::int64_t{7}));
    // Unlike plain floating-point comparison, where NaN is not equal to itself.
    EXPECT_TRUE(Value(std::nan("")) == Value(std::nan("")));
    // The order of an object's keys does not matter.
    EXPECT_TRUE(Value(Json::parse(R"({"a":1,"b":[1,2]})")) == Value(Json::parse(R"({"b":[1,2],"a":1})")));
    EXPECT_FALSE(Value(Json(2)) == Value(Json(2.0))); // 2 and 2.0 differ
    EXPECT_EQ(Value(Json(2.0)).ToJson().dump(), "2.0");
    EXPECT_EQ(Value(0.1f).ToJson().dump(), "0.1"); // shortest float text
    EXPECT_EQ(Value(Json(2)).Hash(), Value(Json(2)).Hash());

    auto* o = w.Create("o");
    Value a = Value::FromObject(o), b = Value::FromObject(o);
    EXPECT_EQ(a, b);
    // Values that compare equal must hash alike, even when made separately from the same object.
    EXPECT_EQ(a.Hash(), b.Hash());
    auto list = Value::NewList(TypeOf<int>(), {Value(1)});
    EXPECT_FALSE(list == Value::NewList(TypeOf<int>(), {Value(1)})); // lists are references
    // Destroying the object empties the values that refer to it: a was not touched, yet it now has
    // kind None and equals a fresh Value.
    w->DestroyImmediate(o);
    EXPECT_EQ(a.Kind(), ValueKind::None);
    EXPECT_EQ(a, Value());
    // AsString only reads a value that is a string already; turning other types into text is the
    // work of Convert.
    EXPECT_THROW(Value(1).AsString(), ArgumentError);
}

} // namespace
