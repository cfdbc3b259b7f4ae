// Reading and writing course records, and the unit parameters as tokens and texts.
#include "CourseFixture.h"

#include "engine/storage/Files.h"
#include "learning/course/CourseUtility.h"
#include "learning/wire/WireJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ZestLib;
using engine::Json;

TEST(CourseRecords, ReadingFollowsTheMemberRules) {
    // Mixes the lenient cases in one text: a member present in two spellings, an unknown member,
    // null in a list, lower-case names without an exact rival, and null values.
    Json j = Json::parse(R"({
      "code": "lower wins only without the exact name", "Code": "K9-MWP", "Unknown": [1, 2],
      "Sections": [null, {"ID": "not a guid", "description": null, "Activities": [
        {"id": "", "Sequence": 3.0, "units": [{"Number": 2, "Arguments": null, "ArtifactID": null}]}]}]
    })");
    const Course c = ReadCourse(std::move(j));
    EXPECT_EQ(c.Code, "K9-MWP");
    EXPECT_TRUE(c.Interactions.empty()); // absent list
    ASSERT_EQ(c.Sections.size(), 1u);    // null element skipped
    const Section& s = c.Sections[0];
    EXPECT_EQ(s.ID._value, "not a guid"); // kept, and compares as the empty GUID
    EXPECT_TRUE(s.ID.ToGuid().IsEmpty());
    EXPECT_FALSE(s.Description.has_value());
    EXPECT_EQ(s.ToString(), "");
    ASSERT_EQ(s.Activities.size(), 1u);
    // 3.0 is accepted because it is a whole number; the next test shows that 2.5 is refused.
    EXPECT_EQ(s.Activities[0].Sequence, 3);
    // Empty ID text becomes no value at all, unlike "not a guid" above, whose text is kept.
    EXPECT_FALSE(s.Activities[0].ID._value.has_value());
    ASSERT_EQ(s.Activities[0].Units.size(), 1u);
    EXPECT_TRUE(s.Activities[0].Units[0].Arguments.is_null());

    // GUID text is kept in its lower-case form.
    EXPECT_EQ(course_fixture::Load().Sections[0].Activities[0].ID._value, std::string(course_fixture::kA1));
}

TEST(CourseRecords, ValuesOfTheWrongKindStopTheRead) {
    // Every text is well-formed JSON, so the exception comes from ReadCourse and not from the
    // parser. 4294967296 is 2 to the power 32, too large for a 32-bit unit number. An artifact ID
    // of "nope" stops the read, although a section's ID that is no GUID is let through.
    const char* bad[] = {
        R"([])",
        R"({"Sections": 5})",
        R"({"Sections": [{"Activities": [{"Sequence": "two"}]}]})",
        R"({"Sections": [{"Activities": [{"Sequence": 2.5}]}]})",
        R"({"Sections": [{"Activities": [{"Units": [{"Number": 4294967296}]}]}]})",
        R"({"Code": 9})",
        R"({"Sections": [{"Activities": [{"Units": [{"Artifacts": [{"ID": "nope"}]}]}]}]})",
        R"({"Sections": [{"Activities": [{"Units": [{"Encounters": [{"DistractorFor": [1]}]}]}]}]})",
    };
    for (const char* text : bad) EXPECT_THROW(ReadCourse(Json::parse(text)), std::exception) << text;
}

TEST(CourseRecords, TheTextReaderGivesWhatTheTreeReaderGives) {
    // Each of the 100 rounds opens an object and an array, so with the innermost {} this value is
    // 201 levels deep. The closing half repeats the key "b" at every level, first as 2.5 and then
    // as "last".
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += R"({"a": [1, )";
    deep += "{}";
    for (int i = 0; i < 100; ++i) deep += R"(], "b": 2.5, "b": "last"})";
    // Members follow the deep value to show that the reader finds its place again after it. Number
    // appears twice, as 1 and as -7, so both readers must settle a repeated member in the same
    // way.
    const std::string unitFile = R"({"Code": "U", "Sections": [{"Activities": [{"Units": [{"Number": 1, "Arguments": )" + deep +
                                 R"(, "ImageName": "after", "Description1": "d", "Number": -7}]}]}]})";
    std::vector<std::string> texts{unitFile};
    for (const char* name : {"K9-MWP.json", "K9-MWP-DEMO.json"})
        texts.push_back(*engine::Files::ReadText(std::filesystem::path(ZS_SOURCE_DIR) / "content" / "Resources" / name));
    // Both results are written back to text and compared, so a difference in member order or
    // number format shows up too.
    for (const auto& text : texts)
        EXPECT_EQ(Json(ReadCourseText(text, "course")).dump(), Json(ReadCourse(Json::parse(text))).dump()) << text.substr(0, 80);
    const Course c = ReadCourseText(unitFile, "course");
    EXPECT_EQ(c.Sections[0].Activities[0].Units[0].Arguments, Json::parse(deep)); // order kept, a repeated key's last value

    // These fail for different reasons (text cut off, an array with more text after it, a number
    // as Code), so only the common base exception is expected.
    for (const char* bad : {"{\"Code\": ", "[1] 2", "{\"Code\": 5}"}) EXPECT_THROW(ReadCourseText(bad, "course"), std::exception) << bad;
    // 300 nested arrays are refused as a parse error, while the unit file above, 208 levels deep
    // with its seven outer levels, is read. The depth limit has to stay between the two.
    EXPECT_THROW(ReadCourseText(std::string(300, '[') + std::string(300, ']'), "course"), Json::parse_error);
}

TEST(CourseRecords, CloneIsDeepAndLeavesOutNullMembers) {
    const Course original = course_fixture::Load();
    Course copy = CourseUtility::Clone(original);
    EXPECT_TRUE(engine::JsonEquals(Json(copy), Json(original)));
    // Arguments is a free JSON tree, the part where a shallow copy would show: setting the copy's
    // Clips to null must leave the original's list in place.
    copy.Sections[0].Activities[0].Units[0].Arguments["Clips"] = nullptr;
    EXPECT_FALSE(original.Sections[0].Activities[0].Units[0].Arguments["Clips"].is_null());

    const Json written = original.Sections[0].Activities[2]; // A3: null second line, no image, no units' texts
    EXPECT_FALSE(written.contains("Description2"));
    EXPECT_FALSE(written.contains("ImageName"));
    // Absent Arguments are held as null in the record, and writing drops them again instead of
    // adding a null member.
    EXPECT_FALSE(written["Units"][0].contains("Arguments"));
    EXPECT_FALSE(written["Units"][0].contains("ArtifactID"));
    EXPECT_EQ(written["Sequence"], 2);
}

TEST(CourseRecords, MenuSectionOrderDefaultsTo1000) {
    const std::vector<MenuSection> entries{{"Games", 2}, {"Books", 1}};
    EXPECT_EQ(MenuSection::OrderOf(entries, "Books"), 1);
    // Names match exactly, so "games" does not find "Games" (2) and gets 1000, which sorts it
    // behind both listed entries.
    EXPECT_EQ(MenuSection::OrderOf(entries, "games"), 1000);
    EXPECT_EQ(Activity::EmptyUnits("No units").front().Number, -1);
    EXPECT_EQ(Activity::EmptyUnits("No units").front().Description1, "No units");
}

TEST(CourseUtility, ArgumentsAsTokensAndTexts) {
    struct Case {
        Json token;
        std::optional<std::string> text;
    };
    // Text that parses as JSON comes back indented by two spaces, other text unchanged. 1.0 keeps
    // its decimal, and null gives no text whereas an empty string gives an empty text, so callers
    // can tell the two apart.
    const Case cases[] = {
        {Json(R"({"Pairs": ["cat", "hat"]})"), "{\n  \"Pairs\": [\n    \"cat\",\n    \"hat\"\n  ]\n}"}, // JSON inside a string
        {Json("plain word"), "plain word"},
        {Json::parse(R"({"n": 1.0})"), "{\n  \"n\": 1.0\n}"},
        {Json(nullptr), std::nullopt},
        {Json(""), ""},
    };
    for (const auto& k : cases) EXPECT_EQ(CourseUtility::ArgumentsToString(k.token), k.text) << k.token.dump();

    EXPECT_EQ(CourseUtility::TokenFromArguments(Json("[1, 2]")), Json::parse("[1, 2]"));
    // Text that does not parse is no failure here: it stays a string token.
    EXPECT_EQ(CourseUtility::TokenFromArguments(Json("cat")), Json("cat"));
    EXPECT_EQ(CourseUtility::ArgumentsFromString("cat"), Json("cat"));
    EXPECT_EQ(CourseUtility::ArgumentsFromString(R"({"a": [true]})"), Json::parse(R"({"a": [true]})"));

    // Starts as 5 so that the null below proves a failed parse resets the output instead of
    // leaving the old value.
    Json parsed = 5;
    EXPECT_FALSE(CourseUtility::TryParseJson("{\"a\": ", parsed));
    EXPECT_TRUE(parsed.is_null());
    // Blanks around the value are allowed, and a bare number counts as a whole JSON text.
    EXPECT_TRUE(CourseUtility::TryParseJson(" 12 ", parsed));
    EXPECT_EQ(parsed, 12);
}
