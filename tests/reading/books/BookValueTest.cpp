// Book values and book content: the value's form, page texts, overrides, page names and content checks.
#include "reading/books/BookContent.h"
#include "reading/books/BookValue.h"

#include "reading/books/BookFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace ZestLib;

using book_testing::Content;

// Checks how a book value loads and saves, how book text and audio overrides are parsed, and how
// the content check reports a book that lacks something. The parsing tests need only strings,
// while the last test writes its resources into a temporary folder and changes one value's fields
// between checks. Results are paired with log counts because the messages, including the place
// handed to IsValid, are part of the tested behaviour.
TEST(BookValueForm, LoadsSavesAndIgnoresNonObjects) {
    testing_support::TestWorld w;
    auto* v = static_cast<BookValue*>(ValueBase::Create(Json::parse(R"({"$type": "ZestLib.BookValue", "BookName": "Owl"})"), true, "book"));
    EXPECT_EQ(v->Mode, "Storybook");
    EXPECT_EQ(v->Save(), Json::parse(R"({"$type": "ZestLib.BookValue", "BookName": "Owl", "Mode": "Storybook"})"));
    v->Load(Json("other"), false);
    EXPECT_EQ(v->BookName, "Owl");
}

TEST(BookText, PagesCoverAndReplacements) {
    testing_support::TestWorld w;
    // The page number is the index, so pages 1 and 3 give four slots with 0 and 2 empty. A bar and
    // a written-out \n both become line breaks, the curly apostrophe becomes straight, and the
    // colon inside the text is dropped.
    const auto pages = BookContent::ParseBookText("1:One|two\n\n3:It\u2019s a: b\\nc\nx:bad\n");
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_FALSE(pages[0].has_value());
    EXPECT_EQ(pages[1], "One\ntwo");
    EXPECT_FALSE(pages[2].has_value());
    EXPECT_EQ(pages[3], "It's a b\nc");
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Unable to use line: 'x:bad'"), 1);
    EXPECT_EQ(BookContent::ParseBookText("0:Cover\n1:Page").size(), 2u);

    // The last line has two fields instead of three: it keeps its slot in the result but is
    // invalid, and is logged once.
    const auto overrides = BookContent::ParseAudioOverrides("read|red|0\nlead|led|4\nonly|two");
    ASSERT_EQ(overrides.size(), 3u);
    EXPECT_EQ(overrides[0].PageNumber, 0);
    EXPECT_EQ(overrides[1].Override, "led");
    EXPECT_FALSE(overrides[2].IsValid());
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Failed to parse AudioOverride: "), 1);
}

TEST(BookCheck, TextFormAndWordAudio) {
    testing_support::TestWorld w;
    Content content(w.TempFolder());
    content.Write("Owl_Lines.txt", "1:The owl\n2:hoots\n");
    content.Write("Word_The.wav", "");
    content.Write("Word_owl.wav", "");
    content.Write("Owl_Pages/page_07.json", "{}");
    auto* v = w.Create("book")->AddComponent<BookValue>();
    v->BookName = "Owl";
    EXPECT_FALSE(v->IsValid("unit 3"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Audio Resource (Word_hoots) for words on page 2 at unit 3"), 1);
    // The clip for "hoots" is still absent, but in this mode that does not fail the check.
    v->Mode = "DecodableMVP";
    EXPECT_TRUE(v->IsValid("unit 3"));

    content.Write("Bad_Lines.txt", "12345:long number\n");
    v->BookName = "Bad";
    EXPECT_FALSE(v->IsValid("u"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Book Text (Bad_Lines is not formatted correctly) at u"), 1);
    v->BookName = "Missing";
    EXPECT_FALSE(v->IsValid("u"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Book Text (missing file Missing_Lines) at u"), 1);

    EXPECT_EQ(BookContent::GetPageResourcePath("Owl", 7), "Owl_Pages/page_07");
    // With both files present, the name without the leading zero wins.
    content.Write("Owl_Pages/page_7.json", "{}");
    EXPECT_EQ(BookContent::GetPageResourcePath("Owl", 7), "Owl_Pages/page_7");
}
