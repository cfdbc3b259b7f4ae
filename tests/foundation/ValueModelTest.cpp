// The value model: Create's kind choice, leaf loads and their conversion errors, tuples, round trips.
#include "foundation/values/BoolValue.h"
#include "foundation/values/ColorValue.h"
#include "foundation/values/FloatValue.h"
#include "foundation/values/GuidValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/NormalizedValue.h"
#include "foundation/values/SpecialValues.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"
#include "foundation/values/ValueConfig.h"

#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace ZestLib;
using testing_support::TestWorld;

namespace {

Json J(const char* text) { return Json::parse(text); }

// Asks for the type of the object itself, not of the pointer; a null pointer gives the text
// "null", so a failed Create shows up as a mismatch and not as a crash.
std::string KindOf(const ValueBase* v) { return v ? engine::reflect::Registry::RuntimeType(v)->FullName() : "null"; }

} // namespace

TEST(ValueCreate, PicksTheKindByTypeOrToken) {
    TestWorld w;
    // A "$type" decides first; otherwise the token does. A number written with a fraction is a
    // float even when whole, so "2.0" differs from "2", and a string in GUID form becomes a
    // GuidValue. A class that is not a value kind, such as ToastManager, is treated like an
    // unknown name.
    struct Case {
        const char* json;
        const char* kind;
    } cases[] = {
        {"2", "ZestLib.IntValue"},
        {"2.0", "ZestLib.FloatValue"},
        {"1.5", "ZestLib.FloatValue"},
        {"true", "ZestLib.BoolValue"},
        {"\"cat\"", "ZestLib.StringValue"},
        {"\"6F9619FF8B86D011B42D00C04FC964FF\"", "ZestLib.GuidValue"},
        {"[1, 2]", "ZestLib.ListValue"},
        {"{\"a\": 1}", "ZestLib.TupleValue"},
        {"{\"$type\": \"ZestLib.SpeechRecValue\", \"target\": \"hi\"}", "ZestLib.SpeechRecValue"},
        {"{\"$type\": \"NormalizedValue\"}", "NormalizedValue"},
        {"{\"$type\": \"No.Such.Class\"}", "ZestLib.UnknownValueType"},
        {"{\"$type\": \"ZestLib.ToastManager\"}", "ZestLib.UnknownValueType"},
        {"null", "ZestLib.UnknownValueType"},
    };
    for (const auto& c : cases) {
        // Each case counts only its own errors.
        w.ClearLog();
        ValueBase* v = ValueBase::Create(J(c.json), true, "v");
        EXPECT_EQ(KindOf(v), c.kind) << c.json;
        // An unknown kind still gives an object, together with exactly one error.
        const bool unknown = std::string(c.kind) == "ZestLib.UnknownValueType";
        EXPECT_EQ(w.CountLog(engine::LogType::Error, "Couldn't determine ValueBase type for: "), unknown ? 1 : 0) << c.json;
    }
}

TEST(ValueLoad, LeafKindsConvertOrFail) {
    TestWorld w;
    auto* o = w.Create("o");
    auto* i = o->AddComponent<IntValue>();
    auto* f = o->AddComponent<FloatValue>();
    auto* b = o->AddComponent<BoolValue>();
    auto* s = o->AddComponent<StringValue>();
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Arrays and
    // objects load as 0 without an error.
    struct IntCase {
        const char* json;
        int want;
    } ints[] = {{"7", 7}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"\"12\"", 12}, {"true", 1}, {"[1]", 0}, {"{}", 0}};
    for (const auto& c : ints) {
        i->Load(J(c.json), false);
        EXPECT_EQ(i->value, c.want) << c.json;
    }
    // Text must be a whole number, so "2.5" in quotes fails where the bare number is rounded.
    // 2147483648 and -2147483649 lie one step outside the 32-bit range and throw instead of
    // wrapping.
    for (const char* bad : {"null", "\"x\"", "\"2.5\"", "2147483648", "-2147483649", "1e12", "9223372036854775807"})
        EXPECT_THROW(i->Load(J(bad), false), engine::reflect::ConversionError) << bad;

    f->Load(J("\"2.25\""), false);
    // 2.25 has an exact binary form, so plain equality works.
    EXPECT_EQ(f->value, 2.25f);
    f->Load(J("false"), false);
    EXPECT_EQ(f->value, 0.0f);
    for (const char* bad : {"null", "\"two\""}) EXPECT_THROW(f->Load(J(bad), false), engine::reflect::ConversionError) << bad;

    // Text is read without regard to case, a number is true unless 0, and an object is false.
    // Other words, such as "yes", throw.
    for (auto [json, want] : {std::pair{"\"TRUE\"", true}, {"0", false}, {"3", true}, {"{}", false}}) {
        b->Load(J(json), false);
        EXPECT_EQ(b->value, want) << json;
    }
    EXPECT_THROW(b->Load(J("\"yes\""), false), engine::reflect::ConversionError);

    // A boolean turns into "True" with a capital, not into its JSON spelling.
    for (auto [json, want] : {std::pair{"2.5", "2.5"}, {"true", "True"}, {"\"cat\"", "cat"}, {"7", "7"}}) {
        s->Load(J(json), false);
        EXPECT_EQ(s->value, std::optional<std::string>(want)) << json;
    }
    // Null is kept apart from an empty text: the optional holds nothing and saves as null again.
    s->Load(J("null"), false);
    EXPECT_FALSE(s->value.has_value());
    EXPECT_TRUE(s->Save().is_null());
}

TEST(ValueLoad, ColorsGuidsAndNormalized) {
    TestWorld w;
    auto* o = w.Create("o");
    auto* c = o->AddComponent<ColorValue>();
    // Six digits get full alpha, and saving always writes eight upper-case digits without the "#".
    c->Load(J("\"ff0000\""), false);
    EXPECT_EQ(c->Save(), J("\"FF0000FF\""));
    EXPECT_TRUE(c->IsValid("ctx"));
    // In the short form each digit is doubled: 0, f, 0, 8 become 00, FF, 00, 88.
    c->Load(J("\"#0f08\""), false);
    EXPECT_EQ(c->Save(), J("\"00FF0088\""));
    // A text that is not a colour does not throw; the value becomes all zeros and IsValid reports
    // it.
    c->Load(J("\"red\""), false);
    EXPECT_EQ(c->Save(), J("\"00000000\""));
    EXPECT_FALSE(c->IsValid("ctx"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Color at ctx"), 1);

    auto* n = o->AddComponent<NormalizedValue>();
    n->SetValue(0.5f);
    // 0.5 + 0.7 would be 1.2 and is held at 1.
    n->AdjustByIncrement(0.7f);
    EXPECT_EQ(n->value, 1.0f);
    n->SetValue(0.1f);
    // Raising the minimum lifts the present value of 0.1 at once.
    n->SetMinumum(0.2f);
    EXPECT_EQ(n->value, 0.2f);
    // A loaded value is held to the range too, but at 0, not at the minimum of 0.2 set above.
    n->Load(J("-3"), false);
    EXPECT_EQ(n->value, 0.0f);

    auto* g = w.Create("id")->AddComponent<GuidValue>();
    // Braces and upper case are accepted on reading; saving gives plain lower case with dashes.
    g->Load(J("\"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\""), false);
    EXPECT_EQ(g->Save(), J("\"6f9619ff-8b86-d011-b42d-00c04fc964ff\""));
    // Bad text leaves the value without a GUID instead of throwing. That is an error only while
    // the value is required, as the last check shows.
    g->Load(J("\"nope\""), false);
    EXPECT_TRUE(g->Save().is_null());
    EXPECT_FALSE(g->IsValid("args"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Guid (id: ) at args. ~/id"), 1);
    g->SetIsRequired(false);
    EXPECT_TRUE(g->IsValid("args"));
}

TEST(ValueFloat, SavesTheShortestFloatText) {
    TestWorld w;
    auto* f = w.Create("f")->AddComponent<FloatValue>();
    // 0.1f widened to double is about 0.100000001490116; Save must give the short text instead.
    f->SetValue(0.1f);
    EXPECT_EQ(f->Save().dump(), "0.1");
    f->SetValue(2.0f);
    // The ".0" has to stay, because Create would read a bare 2 as an IntValue and the kind would
    // be lost.
    EXPECT_EQ(f->Save().dump(), "2.0");
    EXPECT_EQ(KindOf(ValueBase::Create(f->Save(), true, "again")), "ZestLib.FloatValue");
}

class TupleLoad : public ::testing::Test {
protected:
    TestWorld w;
    TupleValue* tuple = nullptr;
    void SetUp() override {
        // The blank at the end of "word " is intended: it lets a test match a name that is only
        // nearly the same.
        tuple = ValueBase::Create(J(R"({"word ": "dog", "count": 1, "inner": {"x": 1}})"), true, "Args")->GetComponent<TupleValue>();
        ASSERT_NE(tuple, nullptr);
        // Drops whatever creation logged, so the tests count only messages from their own loads.
        w.ClearLog();
    }
};

TEST_F(TupleLoad, InexactNamesMatchWithAWarning) {
    // "Word" differs from "word " in case and in the blank, yet it sets the member, which keeps
    // its own name. The two spaces in the expected warning come from that name.
    tuple->Load(J(R"({"Word": "cat"})"), false);
    EXPECT_EQ(tuple->GetChild<StringValue>("word ")->value, "cat");
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "word  was overriden with the value from Word even though the names were not an exact match"), 1);
}

TEST_F(TupleLoad, UnknownMembersAreIgnoredOrAdded) {
    // With the flag false an unknown member is dropped with a warning, and the three members stay
    // as they were.
    tuple->Load(J(R"({"extra": 1})"), false);
    EXPECT_EQ(tuple->Owner()->ChildCount(), 3);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "extra with value 1 was ignored. ~/Args"), 1);

    // With the flag true the same member is added after the existing ones, at index 3.
    tuple->Load(J(R"({"extra": 1})"), true);
    ASSERT_EQ(tuple->Owner()->ChildCount(), 4);
    EXPECT_EQ(tuple->Owner()->GetChild(3)->Name(), "extra");
    EXPECT_EQ(tuple->GetChild<IntValue>("extra")->value, 1);
}

TEST_F(TupleLoad, NestedTuplesAlwaysAddMembers) {
    // The false flag holds for the top level only: "other" is ignored, while "y" is added inside
    // "inner".
    tuple->Load(J(R"({"inner": {"y": 2}, "other": 3})"), false);
    auto* inner = tuple->GetChild<TupleValue>("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetChild<IntValue>("y")->value, 2);
    EXPECT_EQ(tuple->GetChild("other"), nullptr);
}

TEST_F(TupleLoad, DuplicateNamesFailBeforeAnythingChanges) {
    // "COUNT" and "count" are the same name once case is ignored, so the load cannot tell which is
    // meant. The checks below show that it throws before writing any member.
    w.Create("COUNT", tuple->Owner())->AddComponent<IntValue>()->value = 5;
    EXPECT_THROW(tuple->Load(J(R"({"word ": "cat", "count": 9})"), false), engine::reflect::ArgumentError);
    EXPECT_EQ(tuple->GetChild<StringValue>("word ")->value, "dog");
    EXPECT_EQ(tuple->GetChild<IntValue>("count")->value, 1);
}

TEST(ValueRoundTrip, SaveThenCreateGivesTheSameForm) {
    TestWorld w;
    const char* forms[] = {
        R"({"a": 1, "b": 2.5, "c": "text", "d": true, "e": [1, 2, {"f": "g"}], "h": {"i": null}})",
        R"({"$type": "ZestLib.SpeechRecValue", "target": "cat", "normalizations": ["kat", "cad"]})",
        R"([0.1, "6f9619ff-8b86-d011-b42d-00c04fc964ff", []])",
        R"({"$type": "ZestLib.UnknownValueType"})",
    };
    for (const char* form : forms) {
        ValueBase* v = ValueBase::Create(J(form), true, "v");
        const Json saved = v->Save();
        // Compares two saves, not the save with the source text, so a form may be normalised the
        // first time but must then stay the same.
        EXPECT_TRUE(engine::JsonEquals(ValueBase::Create(saved, true, "again")->Save(), saved)) << form;
    }
    // A GUID text in a StringValue comes back as a GuidValue; a null text as an unknown kind.
    auto* s = w.Create("s")->AddComponent<StringValue>();
    s->value = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    EXPECT_EQ(KindOf(ValueBase::Create(s->Save(), true, "g")), "ZestLib.GuidValue");
    s->value.reset();
    EXPECT_EQ(KindOf(ValueBase::Create(s->Save(), true, "u")), "ZestLib.UnknownValueType");
}

TEST(ValueVisit, ReferencesPassOnToTheirTarget) {
    TestWorld w;
    auto* tuple = ValueBase::Create(J(R"({"a": 1})"), true, "t")->GetComponent<TupleValue>();
    // The reference is a child of the tuple while its target stands outside it. Visit reports the
    // tuple first, then its children, with "target" in the place of "r".
    auto* ref = w.Create("r", tuple->Owner())->AddComponent<ReferenceValue>();
    auto* target = w.Create("target")->AddComponent<IntValue>();
    ref->target = target;
    std::vector<std::string> seen;
    tuple->Visit([&](ValueBase* v) { seen.push_back(v->Owner()->Name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"t", "a", "target"}));
    // Loading passes through the reference as well and changes the target's value.
    ref->Load(J("4"), false);
    EXPECT_EQ(target->value, 4);
}

TEST(ValueValidity, TuneUpArgsRequireTheArtifactOnlyWhenRecording) {
    TestWorld w;
    auto* args = w.Create("args")->AddComponent<TuneUpArgsValue>();
    auto* record = w.Create("recordAudio", args->Owner())->AddComponent<BoolValue>();
    auto* id = w.Create("artifactID", args->Owner())->AddComponent<GuidValue>();
    args->recordAudio = record;
    args->artifactID = id;
    // The artifact has no GUID in either check; only switching recordAudio on makes that a
    // failure.
    EXPECT_TRUE(args->IsValid("c"));
    record->value = true;
    EXPECT_FALSE(args->IsValid("c"));
}

TEST(ValueConfigStore, SavesAndBringsTheTreeBack) {
    TestWorld w;
    auto* settings = w.Create("Settings");
    auto* volume = w.Create("Volume", settings);
    volume->AddComponent<FloatValue>()->value = 0.5f;
    // The topic is built from the object's path as the component is added, so the names of the
    // object and its parent decide where the value is stored.
    auto* config = volume->AddComponent<ValueConfig>();
    EXPECT_EQ(config->topicName, "Settings.Volume");
    volume->GetComponent<FloatValue>()->value = 0.25f;
    config->Save();

    // A second tree with the same names gets the same topic, and so the 0.25 saved from the first.
    auto* again = w.Create("Volume", w.Create("Settings"));
    auto* value = again->AddComponent<FloatValue>();
    value->value = 1;
    // The value component must be there already, because adding ValueConfig loads the stored value
    // into it and replaces the 1.
    again->AddComponent<ValueConfig>();
    EXPECT_EQ(value->value, 0.25f);
}

TEST(ValueConfigStore, ACorruptStoredTreeKeepsTheDefaults) {
    TestWorld w;
    // Stored under the topic that the object below will get, as text that an IntValue cannot
    // convert. The failure is logged and not thrown, and the 3 set beforehand stays.
    Configurator::Save<Json>("Settings.Count", J("\"not a number\""));
    auto* count = w.Create("Count", w.Create("Settings"));
    auto* value = count->AddComponent<IntValue>();
    value->value = 3;
    count->AddComponent<ValueConfig>();
    EXPECT_EQ(value->value, 3);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "could not be loaded; the defaults stay"), 1);
}
