// The sample book in its activity template, read headless as a child would: taps on forward, a word and
// a picture, to the "Finished" task.
#include "reading/books/BookControl.h"
#include "reading/books/BookHighlightImage.h"
#include "reading/books/BookPage.h"
#include "reading/books/BookValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SvgImage.h"

#include "support/ActivityHarness.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace ZestLib;

// Runs the sample book through its content check and then through its activity, driven by taps on
// the scene's own buttons, words and pictures. The harness launches a unit, whose arguments choose
// the book and mode, and the tests step the world until the reader reaches an expected state
// before they tap again. The page count of five in the first test is what the page loop of the
// second relies on: a cover numbered 0 and pages 1 to 4.
TEST(TheBigHat, PassesItsContentCheck) {
    testing_support::TestWorld w;
    auto* book = w.Create("book")->AddComponent<BookValue>();
    book->BookName = "TheBigHat";
    EXPECT_TRUE(book->IsValid("sample book"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0);
    EXPECT_EQ(BookContent::ParseBookTextFromFile("TheBigHat").size(), 5u);
}

TEST(ReadAlongBook, ReadToTheEndByTappingForward) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("ReadAlongBook", 1));
    auto& w = h.world();
    auto* reader = h.Activity()->GetComponentInChildren<BookControl>();
    engine::SceneObject* forward = h.Find("Buttons/Forward");
    ASSERT_TRUE(reader && forward);
    EXPECT_EQ(reader->book->BookName, "TheBigHat") << "from the unit's arguments";

    w.Step();
    EXPECT_FALSE(forward->ActiveSelf()) << "hidden while the intro speaks";
    ASSERT_TRUE(w.StepUntil([&] { return forward->ActiveSelf(); })) << "the intro, then the cover plays";
    EXPECT_FALSE(h.Find("Buttons/Back")->ActiveSelf()) << "no back on the cover";

    h.Tap(forward);
    // The page number alone does not show that the child can go on, so the wait also asks for
    // Forward to be showing.
    ASSERT_TRUE(w.StepUntil([&] { return reader->CurrentPageNumber() == 1 && forward->ActiveSelf(); }));
    BookPage* page = reader->CurrentPage();
    h.Tap(page->Owner()->Find("BookTextPanel(Clone)/Text"));
    const auto& clip = page->AudioSource()->Clip();
    ASSERT_TRUE(clip) << "a word tap plays the word";
    EXPECT_TRUE(clip->Name().starts_with("Word_")) << clip->Name();

    h.Tap(page->Owner()->Find("Highlight_Hat"));
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Mouse up: "), 1);
    // The picture's clip plays on the same page source and takes the place of the tapped word's
    // clip.
    EXPECT_EQ(page->AudioSource()->Clip()->Name(), "Word_hat");
    EXPECT_GT(page->Owner()->Find("Highlight_Hat")->GetComponent<engine::SvgImage>()->GetColor().a, 0.5f);

    for (int n = 2; n <= 4; ++n) {
        h.Tap(forward);
        ASSERT_TRUE(w.StepUntil([&] { return reader->CurrentPageNumber() == n && forward->ActiveSelf(); })) << n;
        // During a turn the old and the new page may both exist, but pages already read must not
        // pile up.
        EXPECT_LE(reader->PagesParent->ChildCount(), 2);
    }
    EXPECT_TRUE(reader->IsFinished());
    // Page 4 is the last, so this tap turns no page and leads to the ending instead.
    h.Tap(forward);
    EXPECT_TRUE(h.StepUntilFinished()) << "the praise, then Finished";
    EXPECT_TRUE(h.StepUntilCompletionDelivered());
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0);
}

TEST(ReadAlongBook, TheSecondUnitReadsTheSameBookAlone) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("ReadAlongBook", 2));
    auto* reader = h.Activity()->GetComponentInChildren<BookControl>();
    // The wait may begin before there is a page, so the pointer is tested before it is used.
    ASSERT_TRUE(h.world().StepUntil([&] { return reader->CurrentPage() && reader->CurrentPage()->IsClickable(); }));
    EXPECT_EQ(reader->mode, "DecodableMVP");
    h.Tap(reader->CurrentPage()->Owner()->Find("BookTextPanel(Clone)/Text"));
    // The tap is the same as in the first unit, so the empty clip comes from the mode and not from
    // a missed target.
    EXPECT_FALSE(reader->CurrentPage()->AudioSource()->Clip()) << "no word audio when reading alone";
}
