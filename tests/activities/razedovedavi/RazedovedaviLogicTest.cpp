// The sticker book on small scenes made in code: a course holding the book, the book's values, the
// scroller with its dots, arrows and markers, and page panels of pictures.
#include "activities/razedovedavi/RazedovedaviLogic.h"

#include "widgets/highlight/Outline.h"

#include "behaviours/randomisers/RandomizePositionAndRotation.h"
#include "behaviours/setters/ImageSetter.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scroll.h"
#include "engine/ui/SvgImage.h"

#include "support/TestWorld.h"
#include "support/UiScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::SceneObject;
using ZestLib::TupleValue;

namespace {

// Checks two sides of the sticker book logic: pages and spoken words on a Book, and layering and
// landing on loose Stickers. Items become course JSON through BookJson; Book installs that course
// through a static call, replacing the previous one, and wires the widgets. Initialize then loads
// the book, picks the opening page and sets the scroller, so it has to run before pages are
// turned, pictures loaded or phrases matched. The sticker tests call the handlers directly and
// need neither a course nor Initialize.
struct Item {
    int level, unit;
    std::string target, image; // no image: the item has none
};
using Page = std::vector<Item>;

// Writes one ParamsList entry per page, in page order. An item with an empty image gets no image
// key at all, which is how a word without a picture reaches the logic.
engine::Json BookJson(const std::vector<Page>& pages) {
    engine::Json list = engine::Json::array();
    for (const Page& page : pages) {
        engine::Json items = engine::Json::array();
        for (const Item& item : page) {
            engine::Json j{{"level", item.level}, {"unit", item.unit}, {"target", item.target}};
            if (!item.image.empty()) j["image"] = {{"$type", "ZestLib.ImageValue"}, {"resource", item.image}, {"lazyLoad", true}};
            items.push_back(j);
        }
        list.push_back({{"Items", items}});
    }
    return {{"ParamsList", list}};
}

// ui is built from w, so w has to be declared before it: members are initialised in the order of
// declaration.
struct Book {
    testing_support::TestWorld w;
    testing_support::UiScene ui{w};
    RazedovedaviLogic* logic = nullptr;
    TupleValue* dataset = nullptr;
    engine::Scrollbar* bar = nullptr;
    engine::Button *left = nullptr, *right = nullptr;
    SceneObject *dots = nullptr, *markers = nullptr, *panels = nullptr;

    /// The course's Razedovedavi unit 1 holds the book; the played unit is `unit`.
    Book(const std::vector<Page>& pages, int unit, bool withPictures = false) {
        ZestLib::Activity activity;
        activity.InteractionCode = std::string("Razedovedavi");
        activity.Units.resize(2);
        activity.Units[0].Number = 1;
        activity.Units[0].Arguments = BookJson(pages);
        // This unit carries its number and no pages, so the book can come from unit 1 alone. The
        // played unit need not exist in the course: the tests also play 0, 4, 5 and 9.
        activity.Units[1].Number = 2;
        activity.Units[1].Arguments = engine::Json{{"unitNumber", 2}};
        ZestLib::Section section;
        section.Activities.push_back(activity);
        auto course = std::make_shared<ZestLib::Course>();
        course->Sections.push_back(section);
        ZestLib::CourseManager::SetStudentCourse(course);

        dataset = w.Create("Arguments")->AddComponent<TupleValue>();
        // The dataset starts with the unit number alone; the pages come in when Initialize loads
        // the book.
        dataset->Load(engine::Json{{"unitNumber", unit}}, true);
        logic = w.Create("Logic")->AddComponent<RazedovedaviLogic>();
        logic->dataset = dataset;
        bar = ui.Graphic("Scroller", 0, 0, 400, 20)->Owner()->AddComponent<engine::Scrollbar>();
        left = ui.Box("Left", 0, 40, 40, 40)->AddComponent<engine::Button>();
        right = ui.Box("Right", 60, 40, 40, 40)->AddComponent<engine::Button>();
        dots = ui.Box("Dots", 0, 100, 400, 20);
        SceneObject* dot = ui.Box("Dot", 0, 100, 10, 10);
        // The template is inactive, so a dot that shows must have been activated by the logic
        // after copying.
        dot->SetActive(false);
        markers = ui.Box("Markers", 0, 140, 400, 20);
        for (std::size_t i = 0; i < pages.size(); ++i) ui.Graphic<engine::SvgImage>("Marker " + std::to_string(i), 0, 140, 10, 10, markers);
        // Unless pictures are asked for, this parent stays empty although the book has pages, and
        // Initialize has to cope with that.
        panels = ui.Box("Pages", 0, 200, 400, 200);
        if (withPictures)
            for (std::size_t p = 0; p < pages.size(); ++p) {
                SceneObject* page = ui.Box("Page " + std::to_string(p), 0, 200, 400, 200, panels);
                // Pictures follow item order and panels follow page order, which is what lets
                // Picture find them by index.
                for (const Item& item : pages[p]) {
                    SceneObject* picture = ui.Box(item.target, 0, 200, 100, 100, page);
                    picture->AddComponent<engine::SvgImage>();
                    picture->AddComponent<Tessel::Tidbits::ImageSetter>()->spriteName = item.image;
                }
            }
        logic->scrollbar = bar;
        logic->leftButton = left;
        logic->rightButton = right;
        logic->scrollbarDotHolder = dots->GetComponent<engine::RectTransform>();
        logic->scrollbarDotTemplate = dot->GetComponent<engine::RectTransform>();
        logic->sliderProgress = markers->GetTransform();
        logic->imagePanelsParent = panels->GetTransform();
        logic->mostRecentlySpokenSpriteName = w.Create("Spoken")->AddComponent<ZestLib::StringValue>();
    }

    // Reads the enabled flag of the image component, not the active state of the object.
    bool MarkerShown(int page) const { return markers->GetChild(page)->GetComponent<engine::SvgImage>()->Enabled(); }
    engine::SvgImage* Picture(int page, int item) const {
        return panels->GetChild(page)->GetChild(item)->GetComponent<engine::SvgImage>();
    }
};

// Pages holding (level 2, unit 3), (level 3, unit 1), (level 3, unit 4) and (level 3, unit 8).
const std::vector<Page> kLevelled = {{{2, 3, "cat", "Card_cat"}},
                                     {{3, 1, "dog", "Card_dog"}},
                                     {{3, 4, "frog", "Card_frog"}},
                                     {{3, 8, "hat", "Card_apple"}}};

// The top level is 3, so page 0 at level 2 is passed over even for unit 0. Of pages 1 to 3, with
// units 1, 4 and 8, the first whose unit is at least the played one opens: unit 4 gives page 2 by
// equality, unit 5 gives page 3. Unit 9 is beyond all three and falls back to page 0.
TEST(RazedovedaviBook, OpensAtTheFirstPageOfTheTopLevelThatReachesTheUnit) {
    struct Case {
        int unit, page;
    };
    for (Case c : {Case{5, 3}, Case{9, 0}, Case{0, 1}, Case{4, 2}}) {
        SCOPED_TRACE("unit " + std::to_string(c.unit));
        Book b(kLevelled, c.unit);
        b.logic->Initialize();
        EXPECT_EQ(b.logic->_currentPanelIndex, c.page);
        // The played unit survives loading the book over it.
        EXPECT_EQ(b.dataset->GetChild<ZestLib::IntValue>("unitNumber")->value, c.unit);
        EXPECT_EQ(b.logic->_panelCount, 4);
        // Four pages are three turns apart, so page 2 puts the bar at 2/3. Each end page locks the
        // arrow that would leave the book.
        EXPECT_FLOAT_EQ(b.bar->Value(), static_cast<float>(c.page) / 3);
        EXPECT_EQ(b.left->Interactable(), c.page > 0);
        EXPECT_EQ(b.right->Interactable(), c.page < 3);
        // The marker of the open page is the hidden one; the others show.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(b.MarkerShown(p), p != c.page) << p;
        EXPECT_EQ(b.logic->_commandArguments.size(), 4u);
    }
}

TEST(RazedovedaviBook, FivePagesHaveSpacedDotsAndTurnAQuarterOfTheScrollerEach) {
    std::vector<Page> pages(5, Page{{1, 1, "cat", "Card_cat"}});
    Book b(pages, 1);
    b.logic->Initialize();
    b.logic->Initialize(); // once only: no second set of dots
    ASSERT_EQ(b.dots->ChildCount(), 5);
    // Dot i stands at i / 5 + 0.025 of the holder's width, for example 0.4 + 0.025 = 0.425 for dot
    // 2.
    const float expected[] = {0.025f, 0.225f, 0.425f, 0.625f, 0.825f};
    for (int i = 0; i < 5; ++i) {
        auto* rect = b.dots->GetChild(i)->GetComponent<engine::RectTransform>();
        EXPECT_TRUE(b.dots->GetChild(i)->ActiveSelf());
        EXPECT_NEAR(rect->AnchorMin().x, expected[i], 1e-6);
        // Equal minimum and maximum anchors pin the dot to a point instead of stretching it with
        // the holder.
        EXPECT_NEAR(rect->AnchorMax().x, expected[i], 1e-6);
        EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.5f);
    }
    EXPECT_EQ(b.bar->NumberOfSteps(), 5);
    // The pages share one level and unit, so the first of the equal candidates has to win.
    ASSERT_EQ(b.logic->_currentPanelIndex, 0);

    // At the first page going back does nothing.
    b.logic->ClickPageButton(true);
    EXPECT_EQ(b.logic->_currentPanelIndex, 0);
    EXPECT_FLOAT_EQ(b.bar->Value(), 0);
    for (int page = 1; page < 5; ++page) {
        // The argument is true for back and false for forward. Four turns span the bar, so each
        // adds 1 / (5 - 1) = 0.25, and the marker of the page just left comes back.
        b.logic->ClickPageButton(false);
        EXPECT_EQ(b.logic->_currentPanelIndex, page);
        EXPECT_NEAR(b.bar->Value(), 0.25f * page, 1e-6);
        EXPECT_FALSE(b.MarkerShown(page));
        EXPECT_TRUE(b.MarkerShown(page - 1));
    }
    EXPECT_TRUE(b.left->Interactable());
    EXPECT_FALSE(b.right->Interactable());
    // Nor past the last page.
    b.logic->ClickPageButton(false);
    EXPECT_EQ(b.logic->_currentPanelIndex, 4);
    EXPECT_FLOAT_EQ(b.bar->Value(), 1);
    // The refused click at the end must leave no trace: one turn back from page 4 gives page 3.
    b.logic->ClickPageButton(true);
    EXPECT_EQ(b.logic->_currentPanelIndex, 3);
    EXPECT_NEAR(b.bar->Value(), 0.75f, 1e-6);
}

// Dividing the page by the count minus one would be 0 / 0 for a single page, and an empty book has
// no page to open. Both cases keep index 0, a bar at 0 without steps and two locked arrows.
TEST(RazedovedaviBook, ABookOfFewerThanTwoPagesCannotBeTurned) {
    for (std::size_t count : {0u, 1u}) {
        SCOPED_TRACE(count);
        Book b(std::vector<Page>(count, Page{{1, 1, "cat", "Card_cat"}}), 1);
        b.logic->Initialize();
        EXPECT_EQ(b.logic->_panelCount, static_cast<int>(count));
        EXPECT_EQ(b.logic->_currentPanelIndex, 0);
        EXPECT_EQ(b.bar->NumberOfSteps(), 0);
        EXPECT_FLOAT_EQ(b.bar->Value(), 0);
        EXPECT_FALSE(b.left->Interactable());
        EXPECT_FALSE(b.right->Interactable());
        EXPECT_TRUE(b.w.CountLog(engine::LogType::Warning, "cannot be turned"));
        // A locked arrow does not stop a direct call, so the method has to refuse the turn itself.
        b.logic->ClickPageButton(false);
        b.logic->ClickPageButton(true);
        EXPECT_EQ(b.logic->_currentPanelIndex, 0);
        EXPECT_FLOAT_EQ(b.bar->Value(), 0);
    }
}

TEST(RazedovedaviBook, OnlyTheShownPagesPicturesStayLoaded) {
    const std::vector<Page> pages = {{{1, 1, "cat", "Card_cat"}, {1, 1, "hat", "Card_apple"}},
                                     {{1, 2, "dog", "Card_dog"}, {1, 2, "frog", "Card_frog"}}};
    Book b(pages, 1, true);
    b.logic->Initialize();
    b.w.Step(); // the setters show their pictures
    // Page 1 must really have had a picture first; otherwise its null after LoadButtonImages would
    // prove nothing.
    ASSERT_NE(b.Picture(1, 0)->GetSprite(), nullptr);
    b.logic->LoadButtonImages();
    EXPECT_NE(b.Picture(0, 0)->GetSprite(), nullptr);
    EXPECT_NE(b.Picture(0, 1)->GetSprite(), nullptr);
    EXPECT_EQ(b.Picture(1, 0)->GetSprite(), nullptr);

    // Held weakly so that the test does not keep the picture alive itself, and expired() can tell
    // whether anything else does.
    std::weak_ptr<engine::VectorSprite> cat = b.Picture(0, 0)->GetSprite();
    // The turn alone has to load the new page and release the old one; the test does not call
    // LoadButtonImages again.
    b.logic->ClickPageButton(false);
    b.w.Steps(3); // the setters do not load the other page again by themselves
    EXPECT_NE(b.Picture(1, 0)->GetSprite(), nullptr);
    EXPECT_NE(b.Picture(1, 1)->GetSprite(), nullptr);
    EXPECT_EQ(b.Picture(0, 0)->GetSprite(), nullptr);
    EXPECT_EQ(b.Picture(0, 1)->GetSprite(), nullptr);
    EXPECT_TRUE(cat.expired()) << "the page's picture is still held";

    // Going back loads page 0 anew, so releasing its pictures must not lose what is needed to show
    // them again.
    b.logic->ClickPageButton(true);
    EXPECT_NE(b.Picture(0, 0)->GetSprite(), nullptr);
    EXPECT_EQ(b.Picture(1, 1)->GetSprite(), nullptr);
}

// Whole words are compared with case and spaces removed, so " C at " equals cat and "Ice Cream"
// equals icecream, while ca is just the start of cat and does not match. The search covers the
// whole book: Ice Cream is found on page 1 while page 0 is open.
TEST(RazedovedaviBook, ASaidWordChoosesThePictureIgnoringCaseAndSpaces) {
    const std::vector<Page> pages = {{{1, 1, "cat", "Card_cat"}, {1, 1, "hat", ""}}, {{1, 2, "Ice Cream", "Card_bread"}}};
    struct Case {
        std::vector<std::string> heard;
        std::string chosen; // empty: nothing matched
    };
    const Case cases[] = {
        {{" C at "}, "Card_cat"},
        {{"dog", "icecream"}, "Card_bread"}, // a later phrase may match
        {{"hat"}, ""},                       // its item has no picture
        {{"ca"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.front());
        // A new Book for each case leaves the chosen name unset at the start, and an unset value
        // is read as empty below.
        Book b(pages, 1);
        b.logic->Initialize();
        int matched = 0;
        b.logic->OnFreeSpeechSuccess.AddListener([&] { ++matched; });
        auto* phrases = b.w.Create("Phrases")->AddComponent<ZestLib::ListValue>();
        phrases->SetFromStringList(c.heard);
        b.logic->MatchFreeSpeechResult(phrases);
        // The event and the stored name go together: for hat, which has no picture, neither may
        // happen.
        EXPECT_EQ(matched, c.chosen.empty() ? 0 : 1);
        EXPECT_EQ(b.logic->mostRecentlySpokenSpriteName->value.value_or(""), c.chosen);
        // The log holds the phrase as it was heard, spaces included, not the reduced form used for
        // matching.
        EXPECT_TRUE(b.w.CountLog(engine::LogType::Log, "Trying to match " + c.heard.front()));
    }
    Book b(pages, 1);
    b.logic->Initialize();
    auto* phrases = b.w.Create("Phrases")->AddComponent<ZestLib::ListValue>();
    phrases->SetFromStringList({"hat"});
    b.logic->MatchFreeSpeechResult(phrases);
    // The word itself is in the book, so the lack of a picture is reported.
    EXPECT_TRUE(b.w.CountLog(engine::LogType::Warning, "has no image"));
}

// A sticker as the template makes it: a root with a falling body as its first child.
struct Stickers {
    // logic is created from w in its own initialiser, so w has to stay above it.
    testing_support::TestWorld w;
    RazedovedaviLogic* logic = w.Create("Logic")->AddComponent<RazedovedaviLogic>();

    SceneObject* Sticker() {
        SceneObject* root = w.Create("Sticker");
        // Physics, placing and outline sit on this child and not on the root, so a handler given
        // the root has to look below it. It has to stay the first child, since the tests reach it
        // as GetChild(0).
        SceneObject* body = w.Create("Body", root);
        body->AddComponent<engine::Rigidbody2D>();
        body->AddComponent<engine::PolygonCollider2D>();
        body->AddComponent<RandomizePositionAndRotation>();
        body->AddComponent<ZestLib::Outline>();
        return root;
    }
};

TEST(RazedovedaviStickers, EachNewStickerIsDrawnInFrontAndPlacedAwayFromTheOthers) {
    Stickers s;
    SceneObject* a = s.Sticker();
    SceneObject* b = s.Sticker();
    s.logic->OnSpawned(a);
    s.logic->OnSpawned(b);
    // Spawning moves the body and not the root, with each new sticker 0.01 nearer than the last.
    EXPECT_FLOAT_EQ(a->GetChild(0)->GetTransform()->LocalPosition().z, -0.01f);
    EXPECT_FLOAT_EQ(b->GetChild(0)->GetTransform()->LocalPosition().z, -0.02f);
    auto* placeA = a->GetChild(0)->GetComponent<RandomizePositionAndRotation>();
    auto* placeB = b->GetChild(0)->GetComponent<RandomizePositionAndRotation>();
    // Both placers work with the logic's used positions, which is how the second sticker can keep
    // clear of the first.
    EXPECT_EQ(placeA->UsedPositions(), s.logic->_randomPositions);
    EXPECT_EQ(placeB->UsedPositions(), s.logic->_randomPositions);

    // The collider comes after a frame and a tenth of a second, and not for a sticker gone by then.
    s.w->Destroy(b);
    s.w.Step();
    // Sticker already gives the body one polygon collider, so 1 means the delayed one has not come
    // yet and 2 means it has.
    EXPECT_EQ(a->GetChild(0)->GetComponents<engine::PolygonCollider2D>().size(), 1u);
    s.w.Steps(12);
    EXPECT_EQ(a->GetChild(0)->GetComponents<engine::PolygonCollider2D>().size(), 2u);
    // b was destroyed while its collider was still due, so this also shows that the delayed work
    // ended quietly.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
}

TEST(RazedovedaviStickers, ALandedStickerStopsAndPressesLayerAndOutlineByHandle) {
    Stickers s;
    SceneObject* a = s.Sticker();
    SceneObject* b = s.Sticker();
    s.logic->OnDropOnGround(a);
    // Gives a removal that is put off to the end of the frame time to happen before the rigidbody
    // is looked up.
    s.w.Step();
    EXPECT_EQ(a->GetComponentInChildren<engine::Rigidbody2D>(), nullptr);
    // A trigger still reports touches but no longer pushes other bodies.
    EXPECT_TRUE(a->GetChild(0)->GetComponent<engine::PolygonCollider2D>()->IsTrigger());

    auto* outlineA = a->GetComponentInChildren<ZestLib::Outline>();
    s.logic->OnMouseDownImage(a);
    // A press layers the root, where a spawn moves the body. Each press goes another 0.01 nearer,
    // and pressing b takes the outline off a, so the two are not outlined together.
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalPosition().z, -0.01f);
    EXPECT_TRUE(outlineA->Enabled());
    s.logic->OnMouseDownImage(b);
    EXPECT_FLOAT_EQ(b->GetTransform()->LocalPosition().z, -0.02f);
    EXPECT_FALSE(outlineA->Enabled());

    // A sticker said goodbye to is neither pressed nor its outline touched.
    s.w->Destroy(b);
    s.logic->OnMouseDownImage(b);
    // b was the last one outlined, so the logic still has it on record. Cancelling is tried right
    // after Destroy and again after a step, because the object may be in a different state each
    // time.
    s.logic->CancelOutline();
    // The ignored press must not use up a layer: the next real one lands at -0.03, not -0.04.
    EXPECT_FLOAT_EQ(s.logic->_nearestLocalZ, -0.02f);
    s.w.Step();
    s.logic->CancelOutline();
    s.logic->OnMouseDownImage(a);
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalPosition().z, -0.03f);
}

} // namespace
