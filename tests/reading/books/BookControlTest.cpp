// The book reader: page flow and commands, loading and unloading, text sizing, taps and their audio.
#include "reading/books/BookControl.h"
#include "reading/books/BookHighlightImage.h"
#include "reading/books/BookPage.h"
#include "reading/books/BookTextFit.h"
#include "reading/books/BookValue.h"

#include "widgets/layout/HighlightableText.h"

#include "foundation/commands/CommandSink.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SvgImage.h"

#include "reading/books/BookFixture.h"
#include "support/TestWorld.h"
#include "support/UiScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace ZestLib;
using book_testing::Content;
using book_testing::Picture;

namespace {

/// Best-fit sizes by text, so the book's size can be told from the smallest.
class FakeFit : public BookTextFit {
public:
    // A text not listed here fits at 50, so a test lists only the texts whose sizes matter to it.
    std::map<std::string, int> sizes;
    int BestFitSize(engine::Text& text, const std::string& content) override {
        text.SetText(content);
        const auto it = sizes.find(content);
        return it == sizes.end() ? 50 : it->second;
    }
};

/// "Owl": a cover without text, three pages, word clips, a panel, and pictures on pages 1 and 2.
struct Reader {
    // The world is declared first because content and ui are built from it, and members are
    // destroyed in reverse order, so it also goes last.
    testing_support::TestWorld w;
    Content content{w.TempFolder()};
    testing_support::UiScene ui{w};
    BookControl* reader = nullptr;
    BookValue* value = nullptr;
    CommandSink* forward = nullptr;
    CommandSink* back = nullptr;
    CommandSink* replay = nullptr;
    FakeFit fit;

    // Each line is "page:text", with a slash for a line break. Page 0, the cover, has no line, so
    // the default text makes a book of four pages.
    explicit Reader(const std::string& lines = "1:The cats/sit\n2:A hat\n3:The end\n") {
        content.Write("Owl_Lines.txt", lines);
        // An override is "word|clip|page", and page 0 stands for every page. "The" therefore plays
        // Word_the, and "hat" plays Word_cap on page 2. The clips Word_The and Word_hat exist too,
        // so playing the wrong one would be noticed.
        content.Write("Owl_AudioOverrides.txt", "The|the|0\nhat|cap|2\n");
        for (const char* word : {"Word_the", "Word_cats", "Word_sit", "Word_A", "Word_cap", "Word_hat", "Word_end", "Word_The"}) content.WriteClip(word);
        content.WritePage("Owl", "page_0", {});
        // Each picture has an object name and the word it shows. "cats" and "Cats" differ only in
        // case, and page 2 has two pictures for one word, to tell the matching rules apart.
        content.WritePage("Owl", "page_1", {{"Cat", "cats"}, {"Cat2", "Cats"}, {"Sit", "sit"}});
        content.WritePage("Owl", "page_2", {{"Hat", "hat"}, {"Hat2", "hat"}});
        // This page's number has two digits in its file name and the others have one, so walking
        // through the book loads both forms.
        content.WritePage("Owl", "page_03", {});
        content.WritePanel("Panel");

        value = w.Create("Arguments")->AddComponent<BookValue>();
        value->BookName = "Owl";
        auto* commands = w.Create("Commands");
        forward = Sink(commands, "Book.Forward");
        back = Sink(commands, "Book.Back");
        replay = Sink(commands, "Book.Replay");
        // Pages are canvases nested in the activity's canvas.
        auto* pages = ui.Box("Pages", 0, 0, 800, 600);
        pages->AddComponent<engine::Canvas>();
        auto* object = w.Create("Reader");
        // The object stays inactive while the reader's fields are filled in. Start() activates it,
        // which leaves a test time to change settings first.
        object->SetActive(false);
        reader = object->AddComponent<BookControl>();
        reader->book = value;
        reader->PagesParent = pages;
        reader->WhiteTextPanelTemplate = "Panel";
        reader->ForwardSink = forward;
        reader->BackSink = back;
        reader->ReplaySink = replay;
        // The reader gets the address of a member here, and the listener below captures this, so a
        // Reader must stay where it was built.
        reader->SetTextFit(&fit);
        reader->onBookFinished.AddListener([this] { ++finished; });
    }

    CommandSink* Sink(engine::SceneObject* parent, const std::string& key) {
        auto* s = w.Create(key, parent)->AddComponent<CommandSink>();
        s->key = key;
        // Sinks begin disabled, so one found enabled was switched on by the reader.
        s->SetEnabled(false);
        return s;
    }

    void Start() {
        reader->Owner()->SetActive(true);
        reader->Initialize();
    }
    /// Past the page's timeline (1 s) and any turn.
    void Settle() { w.Steps(90); }
    // The enabled commands as three fixed places, forward, back and replay, with a dash for a
    // disabled one: "F-R" means all but back.
    std::string Sinks() const {
        return std::string(forward->Enabled() ? "F" : "-") + (back->Enabled() ? "B" : "-") + (replay->Enabled() ? "R" : "-");
    }
    // Counts the pages that exist under the parent: two during a turn, one after it, or the whole
    // book with LoadAllPages.
    int PageObjects() const { return static_cast<int>(reader->PagesParent->GetComponentsInChildren<BookPage>(true).size()); }
    std::string Clip() const {
        const auto& clip = reader->CurrentPage()->AudioSource()->Clip();
        return clip ? clip->Name() : std::string();
    }
    // A picture's highlight, from 1 when just lit to 0 when faded out. The picture is found by its
    // object name, such as "Cat2", not by its word.
    float Alpha(const std::string& picture) const {
        return reader->CurrentPage()->Owner()->Find(picture)->GetComponent<engine::SvgImage>()->GetColor().a;
    }

    int finished = 0;
};

// The page's turn in whole degrees, 0 lying flat and 90 turned over. Rounding lets the tests
// compare exactly in spite of floating-point error.
float TurnAngle(const BookPage* page) {
    return std::round(page->Owner()->GetTransform()->LocalEulerAngles().y);
}

} // namespace

TEST(BookPlural, Endings) {
    // Only the ending counts, not the meaning, so the verb "says" passes. The ending must be in
    // lower case: "Cats" passes and "CATS" does not. "bus" and "glass" end in s without being
    // plurals, and the empty word must simply give false.
    const std::pair<const char*, bool> cases[] = {
        {"puppies", true}, {"toys", true}, {"boxes", true}, {"buses", true}, {"dishes", true}, {"quizzes", true},
        {"cats", true},    {"hats", true}, {"bus", false},  {"glass", false}, {"hat", false}, {"pies", true},
        {"Cats", true},    {"says", true}, {"CATS", false}, {"", false},
    };
    for (const auto& [word, plural] : cases) EXPECT_EQ(BookPage::IsPluralWord(word), plural) << word;
}

TEST(BookReader, SinksPerPageTurnsAndFinishesOnce) {
    Reader r;
    EXPECT_FALSE(r.reader->IsFinished()) << "not started";
    r.Start();
    EXPECT_EQ(r.Sinks(), "---") << "nothing while the cover plays";
    EXPECT_FALSE(r.reader->CurrentPage()->IsClickable());
    r.Settle();
    EXPECT_EQ(r.Sinks(), "F-R") << "no back on the cover";
    EXPECT_TRUE(r.reader->CurrentPage()->IsClickable());

    for (int page = 1; page <= 3; ++page) {
        // The commands go off within the call itself, before a frame has run, so a second press
        // cannot start another turn.
        r.forward->Invoke();
        EXPECT_EQ(r.Sinks(), "---");
        r.w.Steps(10);
        EXPECT_EQ(r.PageObjects(), 2) << "the page turning and the next";
        EXPECT_EQ(TurnAngle(r.reader->PageAt(page - 1)), 30) << "a third of the way over";
        r.Settle();
        EXPECT_EQ(r.reader->CurrentPageNumber(), page);
        EXPECT_EQ(r.PageObjects(), 1);
        EXPECT_EQ(r.Sinks(), "FBR");
        EXPECT_EQ(TurnAngle(r.reader->CurrentPage()), 0);
    }
    // The book counts as finished once its last page has been reached, although onBookFinished has
    // not been raised yet.
    EXPECT_TRUE(r.reader->IsFinished());
    r.back->Invoke();
    r.Settle();
    EXPECT_EQ(r.reader->CurrentPageNumber(), 2);
    r.forward->Invoke();
    r.Settle();

    // Forward on the last page does not turn. It raises onBookFinished at once, so no frames are
    // needed before the check.
    r.forward->Invoke();
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.Sinks(), "---");
    // These calls go straight to the reader, past the disabled sinks, to show that it ignores them
    // itself after the end and does not raise the event again.
    r.reader->ForwardClicked();
    r.reader->ReplayCurrentPage();
    r.Settle();
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.Sinks(), "---");
}

TEST(BookReader, ReplayPlaysTheTimelineAgainAndHoldsItsEnd) {
    Reader r;
    r.Start();
    r.Settle();
    auto* director = r.reader->CurrentPage()->Director();
    // At its end the timeline is held, not stopped: it still reports Playing while its time stays
    // at the duration.
    EXPECT_EQ(director->State(), engine::PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->Time(), director->Duration());
    r.replay->Invoke();
    EXPECT_EQ(r.Sinks(), "---");
    r.w.Steps(10);
    // Ten frames are fewer than the timeline needs, so a time below the duration proves that it
    // went back and is running again.
    EXPECT_LT(director->Time(), director->Duration());
    r.Settle();
    EXPECT_EQ(r.Sinks(), "F-R");
    EXPECT_DOUBLE_EQ(director->Time(), director->Duration());
}

TEST(BookReader, LoadAllPagesKeepsEveryPageWithEarlierOnesTurned) {
    Reader r;
    r.reader->LoadAllPages = true;
    r.Start();
    // All four pages, the cover included, exist as soon as Start() returns.
    EXPECT_EQ(r.PageObjects(), 4);
    r.Settle();
    r.forward->Invoke();
    r.Settle();
    r.forward->Invoke();
    r.Settle();
    EXPECT_EQ(r.PageObjects(), 4);
    // Pages that were passed stay at 90 degrees instead of being destroyed. The current page and
    // those still to come lie flat.
    EXPECT_EQ(TurnAngle(r.reader->PageAt(0)), 90);
    EXPECT_EQ(TurnAngle(r.reader->PageAt(1)), 90);
    EXPECT_EQ(TurnAngle(r.reader->PageAt(2)), 0);
    EXPECT_EQ(TurnAngle(r.reader->PageAt(3)), 0);
}

TEST(BookReader, OneFontSizeLineBreaksAndHiddenText) {
    Reader r;
    // The smallest fit among the lines is 28, for "The end", so the whole book uses 27. Page 1
    // would fit at 31 but must take the common size too.
    r.fit.sizes = {{"", 60}, {"The cats/sit", 31}, {"A hat", 44}, {"The end", 28}};
    r.Start();
    r.Settle();
    // -1 means that no size has been set yet.
    EXPECT_EQ(r.reader->FontSize(), -1) << "the cover has no text";
    r.forward->Invoke();
    r.Settle();
    EXPECT_EQ(r.reader->FontSize(), 27) << "one below the smallest best fit";
    const auto* text = r.reader->CurrentPage()->Owner()->GetComponentInChildren<engine::Text>();
    // The slash of the line has become a line break on the page. It also separates words, as the
    // list of annotated words below shows.
    EXPECT_EQ(text->GetText(), "The cats\nsit");
    EXPECT_EQ(text->FontSize(), 27);
    EXPECT_EQ(r.reader->CurrentPage()->AnnotatedWords, (std::vector<std::string>{"The", "cats", "sit"}));
}

TEST(BookReader, HiddenTextShowsASpace) {
    Reader hidden;
    hidden.reader->hideText = true;
    hidden.Start();
    hidden.Settle();
    // The check needs page 1, because the cover has no text to hide.
    hidden.forward->Invoke();
    hidden.Settle();
    EXPECT_EQ(hidden.reader->CurrentPage()->Owner()->GetComponentInChildren<engine::Text>()->GetText(), " ");
}

TEST(BookReader, WordTapsPlayOverridesAndLightPictures) {
    Reader r;
    r.Start();
    r.Settle();
    r.forward->Invoke();
    r.Settle();
    BookPage* page = r.reader->CurrentPage();
    // The index counts the words of the page's line from 0, so on "The cats/sit" 0 is "The" and 1
    // is "cats".
    page->HandleTextClick(TextClickData(0, {}));
    EXPECT_EQ(r.Clip(), "Word_the") << "the override for every page";
    EXPECT_TRUE(page->Highlighter()->IsFading());
    page->HandleTextClick(TextClickData(1, {}));
    EXPECT_EQ(r.Clip(), "Word_cats");
    EXPECT_FLOAT_EQ(r.Alpha("Cat"), 1) << "a plural lights every picture of its name, ignoring case";
    EXPECT_FLOAT_EQ(r.Alpha("Cat2"), 1);
    // The page has three words, with indexes 0 to 2. The clip from the tap before must remain.
    page->HandleTextClick(TextClickData(7, {}));
    EXPECT_EQ(r.Clip(), "Word_cats") << "an index beyond the words is ignored";
    r.w.Steps(70);
    EXPECT_FLOAT_EQ(r.Alpha("Cat"), 0) << "faded out over a second";

    r.forward->Invoke();
    r.Settle();
    // The page has to be fetched again after a turn, since the previous page object is destroyed
    // once the turn is over.
    page = r.reader->CurrentPage();
    page->HandleTextClick(TextClickData(1, {}));
    EXPECT_EQ(r.Clip(), "Word_cap") << "the override for this page";
    EXPECT_FLOAT_EQ(r.Alpha("Hat"), 1) << "a singular lights only the first";
    EXPECT_FLOAT_EQ(r.Alpha("Hat2"), 0);
    // Lets "Hat" fade to 0 first. Otherwise the check that the tap on the second picture leaves it
    // dark would fail.
    r.w.Steps(70);
    auto* second = page->Owner()->Find("Hat2")->GetComponent<BookHighlightImage>();
    second->OnMouseUpAsButton();
    EXPECT_FLOAT_EQ(r.Alpha("Hat2"), 1) << "a picture tap lights itself";
    EXPECT_FLOAT_EQ(r.Alpha("Hat"), 0);
    EXPECT_EQ(r.w.CountLog(engine::LogType::Log, "Mouse up: "), 1);

    page->SetClickable(false);
    // The last tap left "Hat2" at 1, so it must fade out before a refused tap can be told from an
    // accepted one.
    r.w.Steps(70);
    second->OnMouseUpAsButton();
    EXPECT_FLOAT_EQ(r.Alpha("Hat2"), 0) << "no taps while the page is not clickable";
}

TEST(BookReader, DecodableWordTapsDoNothingAndPictureTapsAreSilent) {
    Reader r;
    // The mode belongs to the book value and must be set before Start(), when the reader takes it
    // over.
    r.value->Mode = "DecodableMVP";
    r.Start();
    r.Settle();
    r.forward->Invoke();
    r.Settle();
    BookPage* page = r.reader->CurrentPage();
    EXPECT_EQ(r.reader->mode, "DecodableMVP");
    page->HandleTextClick(TextClickData(1, {}));
    EXPECT_EQ(r.Clip(), "");
    EXPECT_FLOAT_EQ(r.Alpha("Cat"), 0);
    EXPECT_FALSE(page->Highlighter()->IsFading());
    // Pictures still react in this mode, but without a clip and with a stricter match than the
    // word taps of the other mode, which ignore case.
    page->Owner()->Find("Cat")->GetComponent<BookHighlightImage>()->OnMouseUpAsButton();
    EXPECT_FLOAT_EQ(r.Alpha("Cat"), 1);
    EXPECT_FLOAT_EQ(r.Alpha("Cat2"), 0) << "the picture's name \"cats\" matches only its own case";
    EXPECT_EQ(r.Clip(), "");
}

TEST(BookReader, AFailedPageLoadDoesNotTurn) {
    Reader r;
    // Page 1 remains, so the reader first makes one good turn and then fails on the next.
    std::filesystem::remove(r.content.root / "Resources/Owl_Pages/page_2.json");
    r.Start();
    r.Settle();
    r.forward->Invoke();
    r.Settle();
    r.forward->Invoke();
    r.Settle();
    // After the failure the reader is back as it was before the command: same page, commands
    // enabled, taps accepted and no half-built page left over.
    EXPECT_EQ(r.reader->CurrentPageNumber(), 1);
    EXPECT_EQ(r.Sinks(), "FBR");
    EXPECT_TRUE(r.reader->CurrentPage()->IsClickable());
    EXPECT_EQ(r.w.CountLog(engine::LogType::Error, "Error instantiating book page. Owl, page 2. Resource Name: Owl_Pages/page_02."), 1);
    EXPECT_EQ(r.PageObjects(), 1);
}

TEST(BookReader, BadLinesAreSkipped) {
    Reader r("1:The cats\n9:Too far\n");
    r.Start();
    // The count is the cover plus one for each line, including the line that is skipped: 1 + 2 =
    // 3. Page 9 lies beyond that, although four page files exist.
    EXPECT_EQ(r.reader->PageCount(), 3);
    EXPECT_EQ(r.w.CountLog(engine::LogType::Error, "Unable to use line: '9:Too far'"), 1);
}

TEST(BookReader, ABookWithoutPagesFinishesAtOnce) {
    // Blank lines do not count, and without any line there is not even a cover, so Start() itself
    // raises onBookFinished.
    Reader empty("\n\n");
    empty.Start();
    EXPECT_EQ(empty.finished, 1);
    EXPECT_TRUE(empty.reader->IsFinished());
    EXPECT_EQ(empty.Sinks(), "---");
    EXPECT_EQ(empty.w.CountLog(engine::LogType::Error, "has no page"), 1);
}

TEST(BookCheck, HighlightAudioPerPageTemplate) {
    testing_support::TestWorld w;
    Content content(w.TempFolder());
    content.Write("Owl_Lines.txt", "1:The owl\n");
    content.WriteClip("Word_The");
    content.WriteClip("Word_owl");
    // "moon" has no clip yet, which is the fault to be reported. "star" has none either, but its
    // last argument leaves the picture without a sprite.
    content.WritePage("Owl", "page_1", {{"Owl", "owl"}, {"Moon", "moon"}, {"Blank", "star", false}});
    auto* v = w.Create("book")->AddComponent<BookValue>();
    v->BookName = "Owl";
    EXPECT_FALSE(v->IsValid("unit 1"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Audio Resource (Word_moon) for highlights on page 1 at unit 1"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Word_star"), 0) << "a picture without a sprite is not checked";
    content.WriteClip("Word_moon");
    // The same value passes once the clip exists, so a failed check is not remembered. "star"
    // still has no clip and does not stand in the way.
    EXPECT_TRUE(v->IsValid("unit 1"));
}
