/*
 * Pins down the text helpers: splitting names and sentences into words, making list names
 * singular, reading and writing guids, walking JSON tokens and finding text inside text. Most
 * tests call a function without any shared state and compare with a literal result, often from a
 * table whose input is printed when a row fails. The guid tests go through three layers, from
 * plain parsing to the text wrapper and then its JSON form, and the outer ones rely on the
 * lower-case text the inner ones produce.
 */
#include "foundation/extensions/JsonExtensions.h"
#include "foundation/extensions/StringExtensions.h"
#include "foundation/helpers/Pluralizer.h"
#include "foundation/helpers/StringyGuid.h"
#include "foundation/helpers/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZestLib;
using Words = std::vector<std::string>;

TEST(Strings, AddSpacing) {
    // A space goes before a capital that follows a small letter, and before the last capital of a
    // run when a small letter follows it: "XMLReader" becomes "XML Reader" while "ABC" stays
    // whole. A dot is followed by a space too, and accented capitals count as capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"Manager", "Manager"},
        {"AdminAccess", "Admin Access"},
        {"RoadMenuLogic", "Road Menu Logic"},
        {"XMLReader", "XML Reader"},
        {"InfiniteMap.RoadMenuLogic", "Infinite Map. Road Menu Logic"},
        {"ToastManager", "Toast Manager"},
        {"ABC", "ABC"},
        {"ÉcoleÉté", "École Été"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(StringExtensions::AddSpacing(in), out) << in;
}

TEST(Strings, ToWordsAndHomographAnnotations) {
    // Apostrophes and underscores stay inside a word, while the comma and the exclamation mark are
    // dropped. Passing false also cuts the annotation, so "stop_verb" becomes "stop".
    EXPECT_EQ(StringExtensions::ToWords("Don't stop_verb, go!"), (Words{"Don't", "stop_verb", "go"}));
    EXPECT_EQ(StringExtensions::ToWords("Don't stop_verb, go!", false), (Words{"Don't", "stop", "go"}));
    // The slash and the accented letter are removed without splitting the word, which gives
    // "cafbar". The hyphen stays, and the double space makes no empty word.
    EXPECT_EQ(StringExtensions::ToWords("well-known  café/bar 42"), (Words{"well-known", "cafbar", "42"}));
    EXPECT_EQ(StringExtensions::WithoutHomographAnnotation("I read_past it"), "I read it");
    // The cut runs from the first underscore to the end of the word, so "a_b_c" leaves only "a".
    EXPECT_EQ(StringExtensions::WithoutHomographAnnotation("a_b_c d"), "a d");
}

TEST(Strings, ToWordsWithSurnameTitle) {
    // A title and the name after it form one word, and here a slash does separate words, unlike in
    // ToWords.
    EXPECT_EQ(StringExtensions::ToWordsWithSurnameTitle("Mr. Smith/Jones arrived"), (Words{"Mr. Smith", "Jones", "arrived"}));
    // The missing dot is added when a name follows, giving "Ms. Lee". The last "Mr" has no name
    // after it and stays as written; a lower-case "mr" is not taken for a title.
    EXPECT_EQ(StringExtensions::ToWordsWithSurnameTitle("Ms Lee/Mr"), (Words{"Ms. Lee", "Mr"}));
    EXPECT_EQ(StringExtensions::ToWordsWithSurnameTitle("mr lee"), (Words{"mr", "lee"}));
}

TEST(Strings, ContainsUnderComparison) {
    EXPECT_TRUE(StringExtensions::Contains("The Cat", "cat", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(StringExtensions::Contains("The Cat", "cat", StringComparison::Ordinal));
    // A null text contains nothing, not even the empty string.
    EXPECT_FALSE(StringExtensions::Contains(nullptr, "", StringComparison::Ordinal));
}

TEST(Strings, SingularOfListNames) {
    // The rows mix regular endings, irregular words, words with one form for both, and words that
    // are already singular, such as "Bus", which must keep its s. Case is kept, and in a compound
    // only the last word changes: "AnimalMen" becomes "AnimalMan".
    const std::pair<const char*, const char*> cases[] = {
        {"Words", "Word"},       {"Pictures", "Picture"}, {"Cities", "City"},     {"Boxes", "Box"},
        {"Churches", "Church"},  {"Glasses", "Glass"},    {"Heroes", "Hero"},     {"Wolves", "Wolf"},
        {"Knives", "Knife"},     {"Waves", "Wave"},       {"Children", "Child"},  {"People", "Person"},
        {"Mice", "Mouse"},       {"Sheep", "Sheep"},      {"Fish", "Fish"},       {"News", "News"},
        {"Buses", "Bus"},        {"Cookies", "Cookie"},   {"Days", "Day"},        {"Houses", "House"},
        {"Bus", "Bus"},          {"Word", "Word"},        {"WORDS", "WORD"},      {"PictureWords", "PictureWord"},
        {"Picture Cards", "Picture Card"}, {"AnimalMen", "AnimalMan"}, {"Analyses", "Analysis"}, {"Menus", "Menu"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Internal::Pluralizer::Singularize(in), out) << in;
}

TEST(Guids, StandardFormsParseInAnyCaseAndTrimmed) {
    const std::string d = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const char* forms[] = {
        "0f8fad5b-d9cb-469f-a165-70867728950e",
        "  0F8FAD5B-D9CB-469F-A165-70867728950E\t",
        "0f8fad5bd9cb469fa16570867728950e",
        "{0f8fad5b-d9cb-469f-a165-70867728950e}",
        "(0f8fad5b-d9cb-469f-a165-70867728950e)",
        "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}",
    };
    for (auto f : forms) {
        Guid g;
        ASSERT_TRUE(StringExtensions::TryParseGuid(f, g)) << f;
        EXPECT_EQ(g.ToString(), d) << f;
    }
    // Besides empty text and plain nonsense, the rows hold one digit too few, an underscore in
    // place of a hyphen, and a brace closed by a parenthesis.
    const char* bad[] = {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165_70867728950e", "{0f8fad5b-d9cb-469f-a165-70867728950e)", "xyz"};
    for (auto b : bad) {
        // Starts from a filled guid so that the check below proves a failed parse clears the
        // output rather than leaving the old value.
        Guid g = GuidUtility::NewGuid();
        EXPECT_FALSE(StringExtensions::TryParseGuid(b, g)) << b;
        EXPECT_TRUE(g.IsEmpty());
    }
}

TEST(Guids, NewGuidsAreVersionFourAndDiffer) {
    auto a = GuidUtility::NewGuid(), b = GuidUtility::NewGuid();
    EXPECT_NE(a, b);
    // In the form 8-4-4-4-12, position 14 is the first digit of the third group and holds the
    // version. Position 19 starts the fourth group, where the standard variant allows only 8, 9, a
    // or b.
    EXPECT_EQ(a.ToString()[14], '4');
    EXPECT_NE(std::string("89ab").find(a.ToString()[19]), std::string::npos);
}

TEST(Guids, StringyGuidTextAndEquality) {
    // Built from an empty Guid, the object gives no text and converts back to an empty Guid, yet
    // it is not equal to a default object. Code that compares the two cannot treat them as the
    // same.
    StringyGuid fromEmpty(Guid{});
    EXPECT_EQ(fromEmpty.AsString(), std::nullopt);
    EXPECT_TRUE(fromEmpty.ToGuid().IsEmpty());
    EXPECT_FALSE(fromEmpty == StringyGuid{});
    EXPECT_TRUE(fromEmpty == Guid{});

    StringyGuid g;
    // The setter parses its input and stores the plain lower-case form, without braces. Text that
    // is not a guid throws, while empty text clears the value.
    g.SetAsString("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    EXPECT_EQ(g._value, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_THROW(g.SetAsString("not a guid"), FormatError);
    g.SetAsString("");
    EXPECT_EQ(g._value, std::nullopt);

    StringyGuid scene;
    // Writing the member directly skips the parsing in SetAsString. Such text does not make ToGuid
    // throw; it gives an empty Guid, and AsString returns the text unchanged.
    scene._value = "garbage";
    EXPECT_TRUE(scene.ToGuid().IsEmpty());
    EXPECT_EQ(scene.AsString(), "garbage");
}

TEST(Guids, JsonFormIsLowerCaseTextOrNull) {
    auto read = Json("0F8FAD5B-D9CB-469F-A165-70867728950E").get<StringyGuid>();
    EXPECT_EQ(read._value, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(Json(read), Json("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // An empty guid is written as null, and both null and empty text are read back as no value.
    EXPECT_EQ(Json(StringyGuid(Guid{})), Json(nullptr));
    EXPECT_EQ(Json(nullptr).get<StringyGuid>()._value, std::nullopt);
    EXPECT_EQ(Json("").get<StringyGuid>()._value, std::nullopt);
    // A wrong JSON type is reported with the same FormatError as malformed text, so a caller has
    // one exception to handle.
    EXPECT_THROW(Json(5).get<StringyGuid>(), FormatError);
    EXPECT_THROW(Json("nope").get<StringyGuid>(), FormatError);
}

TEST(JsonTokens, AllTokensVisitsChildrenLastFirstDepthFirst) {
    // The root is not listed. Its last property b comes first, then b's value, then what lies
    // inside that value, and only then property a with its 1. A property and its value are two
    // separate tokens.
    const Json token = Json::parse(R"({"a": 1, "b": {"c": 2}})");
    std::vector<std::string> seen;
    for (const auto& t : JsonExtensions::AllTokens(token))
        seen.push_back(t.isProperty ? "property " + std::string(t.propertyName) : t.value->dump());
    EXPECT_EQ(seen, (std::vector<std::string>{"property b", R"({"c":2})", "property c", "2", "property a", "1"}));

    // Array elements have no property tokens: [2,3] is followed by its own elements 3 and 2, and
    // then comes 1.
    const Json array = Json::parse("[1, [2, 3]]");
    seen.clear();
    for (const auto& t : JsonExtensions::AllTokens(array)) seen.push_back(t.value->dump());
    EXPECT_EQ(seen, (std::vector<std::string>{"[2,3]", "3", "2", "1"}));
    // A plain number has nothing below it, so the sequence is at its end from the start.
    EXPECT_EQ(JsonExtensions::AllTokens(Json(5)).begin() == AllTokensSequence::Sentinel{}, true);
}

TEST(JsonTokens, IsNullOrEmpty) {
    EXPECT_TRUE(JTokenExtensions::IsNullOrEmpty(nullptr));
    for (const char* empty : {"null", "\"\"", "[]", "{}"}) EXPECT_TRUE(JTokenExtensions::IsNullOrEmpty(Json::parse(empty))) << empty;
    // Zero and false are values, not emptiness, and a container with one entry is not empty even
    // if that entry is null.
    for (const char* full : {"0", "false", "\"x\"", "[0]", "{\"a\":null}"})
        EXPECT_FALSE(JTokenExtensions::IsNullOrEmpty(Json::parse(full))) << full;
}

TEST(TextSearch, FindSubstring) {
    // The result holds the text as it was searched for, "cat" and not "Cat", with the first and
    // last position, both inclusive: 4 to 6.
    EXPECT_EQ(Internal::FindSubstring("The Cat sat", "cat", 0, true), Substring("cat", 4, 6));
    EXPECT_EQ(Internal::FindSubstring("The Cat sat", "cat", 0, false), std::nullopt);
    // Starting at 1 passes over the match at 0, so the second "at" is found at 3 to 4.
    EXPECT_EQ(Internal::FindSubstring("at at", "at", 1, false), Substring("at", 3, 4));
    // Positions count characters, not bytes: the accented letter before the match takes two bytes
    // in UTF-8, but "wör" still starts at 6. Ignoring case works for accented letters too.
    EXPECT_EQ(Internal::FindSubstring("héllo wörld", "WÖR", 0, true), Substring("WÖR", 6, 8));
    // A start beyond the end of the text finds nothing and does not fail.
    EXPECT_EQ(Internal::FindSubstring("abc", "a", 9, false), std::nullopt);
}

TEST(TextSearch, WholeWordMatchesLiterallyIgnoringCase) {
    EXPECT_EQ(Internal::FindWholeWord("The cat in the hat", "THE"), 0);
    // The "the" inside "Other" and the one that begins "theme" at 6 are not whole words, so the
    // match is the last word at 12.
    EXPECT_EQ(Internal::FindWholeWord("Other theme the", "the"), 12);
    EXPECT_EQ(Internal::FindWholeWord("a.b ab", "a.b"), 0);      // the dot is a dot, not any character
    EXPECT_EQ(Internal::FindWholeWord("axb a.b", "a.b"), 4);
    EXPECT_EQ(Internal::FindWholeWord("what (is) it", "(is)"), -1); // no word boundary before "("
    EXPECT_EQ(Internal::FindWholeWord("none here", "xyz"), -1);
}
