// Paging, scrolling and input-field controls driven frame by frame in a headless world.
#include "widgets/paging/InputFieldHelper.h"
#include "widgets/paging/PageEvents.h"
#include "widgets/paging/PageSlider.h"
#include "widgets/paging/PagedNavigator.h"
#include "widgets/paging/ScrollHelper.h"
#include "widgets/paging/ScrollRectItemMoveCenter.h"
#include "widgets/paging/ScrollableGrid.h"

#include "support/TestWorld.h"
#include "support/UiScene.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/storage/Settings.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// The single state never changes, so only the integer parameter carries information. Its default
// of -1 differs from the 0, 1 and 2 that the tests expect, so a page that was never told its state
// cannot pass by accident.
constexpr const char* kPageController = R"({"name": "Page", "parameters": [{"name": "DisplayState", "type": "Int", "default": -1}],
  "defaultState": "Idle", "states": [{"name": "Idle", "length": 1}], "transitions": []})";

// Members are initialised in the order they are declared, so the world must stay first and the
// root must precede the slider and the pages. The pages are created in the order A, B, C, and the
// tests rely on that order for next and prior.
struct SliderScene {
    TestWorld w;
    SceneObject* root = w.Create("Slider");
    PageSlider* slider = root->AddComponent<PageSlider>();
    SceneObject* a = w.Create("A", root);
    SceneObject* b = w.Create("B", root);
    SceneObject* c = w.Create("C", root);
    std::vector<std::string> events;

    // The listeners capture this scene by pointer and append to its event list, so a scene must
    // not be copied or moved once built. The page is captured by value because the loop variable
    // changes with each round.
    SliderScene() {
        slider->defaultController = AnimatorController::FromJson(kPageController);
        for (SceneObject* page : {a, b, c}) {
            auto* pe = page->AddComponent<PageEvents>();
            pe->activated.AddListener([this, page] { events.push_back("activated " + page->Name()); });
            pe->deactivated.AddListener([this, page] { events.push_back("deactivated " + page->Name()); });
        }
    }
    // The scene itself adds no Animator to a page, so a test calls this only after a frame in
    // which the slider has dealt with that page. Earlier, the lookup could give null and the call
    // would dereference it.
    static int State(SceneObject* page) { return page->GetComponent<Animator>()->GetInteger(PageSlider::kDisplayState); }
};

} // namespace

// The expected states are 1 for the page shown, 2 for a page left in favour of a later one and 0
// for a page left in favour of an earlier one. B goes from 1 to 2 when C follows it, and C goes
// from 1 to 0 when A takes over.
TEST(PageSlider, TellsEachPageWhichWayItWasLeft) {
    SliderScene s;
    s.slider->SetActivePage(s.b);
    s.w.Step();
    EXPECT_EQ(SliderScene::State(s.b), 1);
    EXPECT_TRUE(s.b->GetComponent<PageEvents>()->ActiveSelf());
    // Drops what the move to B recorded, so that the comparison below sees the change from B to C
    // alone.
    s.events.clear();

    s.slider->SetActivePage(s.c);
    s.w.Step();
    EXPECT_EQ(SliderScene::State(s.b), 2);
    EXPECT_EQ(SliderScene::State(s.c), 1);
    // The order matters as well as the content: the old page hears that it is leaving before the
    // new one hears that it is shown.
    EXPECT_EQ(s.events, (std::vector<std::string>{"deactivated B", "activated C"}));

    s.slider->SetActivePage(s.a);
    s.w.Step();
    EXPECT_EQ(SliderScene::State(s.c), 0);
    EXPECT_EQ(SliderScene::State(s.a), 1);
    EXPECT_TRUE(s.b->ActiveSelf()) << "pages left behind stay active for their animators";

    s.slider->NextPage();
    s.slider->NextPage(); // one change per frame: the second call moves on from B's request
    s.w.Step();
    EXPECT_EQ(s.slider->activePage.Get(), s.c);
    s.slider->NextPage();
    s.w.Step();
    EXPECT_EQ(s.slider->activePage.Get(), s.c) << "the last page stays";
    s.slider->PriorPage();
    s.w.Step();
    EXPECT_EQ(s.slider->activePage.Get(), s.b);
}

// No page is chosen by hand here, so the first frame has to pick one. The mark is put on B before
// that frame, and B then gets no slider element, which is why going on from A lands on C.
TEST(PageSlider, StartsOnTheFirstChildAndSkipsIgnoredPages) {
    SliderScene s;
    s.b->AddComponent<PageSliderIgnore>();
    s.w.Step();
    EXPECT_EQ(s.slider->activePage.Get(), s.a);
    EXPECT_EQ(s.b->GetComponent<PageSliderElement>(), nullptr);
    s.slider->NextPage();
    s.w.Step();
    EXPECT_EQ(s.slider->activePage.Get(), s.c);
}

// The navigator has one more position than it has pages: index -1 shows nothing and comes between
// the last page and the first. Its calls take effect at once, so the test never steps the world.
TEST(PagedNavigator, CyclesThroughNoPageFirstToLastAndBack) {
    TestWorld w;
    SceneObject* root = w.Create("Nav");
    SceneObject* pages[] = {w.Create("1", root), w.Create("2", root), w.Create("3", root)};
    auto* nav = root->AddComponent<ZestLib::PagedNavigator>();
    // Gives one character per page, its name if active and a dash if not. A single comparison thus
    // proves both that the right page is on and that the others are off, as in "-2-" for the
    // second page.
    auto shown = [&] {
        std::string out;
        for (auto* p : pages) out += p->ActiveSelf() ? p->Name() : "-";
        return out;
    };
    // Nothing has been called on the navigator yet, so adding the component is enough to hide the
    // pages.
    EXPECT_EQ(shown(), "---");
    EXPECT_FALSE(nav->IsFinished());
    const char* expected[] = {"1--", "-2-", "--3"};
    for (int i = 0; i < 3; ++i) {
        nav->NextPage();
        EXPECT_EQ(shown(), expected[i]);
        // Finished means standing on the last page, not having passed it: it turns true at i == 2
        // and is false again once the next call has hidden everything.
        EXPECT_EQ(nav->IsFinished(), i == 2);
    }
    nav->NextPage();
    EXPECT_EQ(shown(), "---");
    EXPECT_FALSE(nav->IsFinished());
    EXPECT_EQ(nav->ActiveIndex(), -1);
    nav->NextPage();
    EXPECT_EQ(shown(), "1--");
    // An index beyond either end hides all pages instead of being clamped or ignored. Page 1 is
    // shown first so that there is something to hide, otherwise a call that did nothing would pass
    // too.
    for (int far : {7, -5}) {
        nav->Goto(1);
        nav->Goto(far);
        EXPECT_EQ(shown(), "---") << far;
    }
}

namespace {

/// Five pages 100 units apart in a content object, a centre marker at x = 0, previous and next buttons.
struct ScrollScene {
    TestWorld w;
    SceneObject* content = w.Create("Content");
    SceneObject* centre = w.Create("Centre");
    Button* last = w.Create("Last")->AddComponent<Button>();
    Button* next = w.Create("Next")->AddComponent<Button>();
    ScrollRectItemMoveCenter* mover = w.Create("Mover")->AddComponent<ScrollRectItemMoveCenter>();

    // Page i sits at x = 100 * i inside the content, so centring it means moving the content to
    // -100 * i; page 4 needs -400. The target is not set here, because each test calls SetTarget
    // itself and one checks what happens without it.
    explicit ScrollScene(int pages = 5) {
        for (int i = 0; i < pages; ++i) w.Create("Page" + std::to_string(i), content)->GetTransform()->SetLocalPosition({i * 100.0f, 0, 0});
        mover->center.Reset(centre->GetTransform());
        mover->lastButton.Reset(last);
        mover->nextButton.Reset(next);
    }
    float X() const { return content->GetTransform()->Position().x; }
    // Runs frames while either of the mover's two activity flags is up. The cap of 2000 frames
    // turns a move that never ends into a failed expectation in the caller instead of a hanging
    // test.
    void Settle() {
        for (int i = 0; i < 2000 && (mover->_endDragUp || mover->_ButtonDown); ++i) w.Step();
    }
};

} // namespace

TEST(ScrollRectItemMoveCenter, ButtonsMoveToPagesAndHideAtTheEnds) {
    ScrollScene s;
    s.mover->SetTarget(s.content->GetTransform());
    EXPECT_FALSE(s.last->Owner()->ActiveSelf());
    EXPECT_TRUE(s.next->Owner()->ActiveSelf());
    // Each press is followed by a wait until the mover is at rest, so four presses are four
    // complete moves, from page 0 to page 4.
    for (int i = 0; i < 4; ++i) {
        s.next->Press();
        s.Settle();
    }
    EXPECT_EQ(s.mover->_currentSelected, 4);
    EXPECT_FLOAT_EQ(s.X(), -400);
    EXPECT_FALSE(s.next->Owner()->ActiveSelf());
    EXPECT_TRUE(s.last->Owner()->ActiveSelf());
    // Valid indices run from 0 to 4, so 5 is the first one past the end.
    s.mover->MoveToPage(5);
    EXPECT_EQ(s.mover->_currentSelected, 4) << "clamped to the last page";
    s.Settle();
    EXPECT_FLOAT_EQ(s.X(), -400);
}

TEST(ScrollRectItemMoveCenter, ADragSettlesOnTheNearestPageAtTenUnitsASecond) {
    ScrollScene s;
    s.mover->SetTarget(s.content->GetTransform());
    // With the content at -160, page 1 stands at -60 and page 2 at 40, so page 2 is only 40 units
    // from the marker and the content has to travel on to -200.
    s.content->GetTransform()->SetPosition({-160, 0, 0}); // the centre lies between pages 1 and 2, nearer 2
    s.mover->CheckCenter();
    // Five frames of 0.1 seconds make half a second, which at 10 units a second is 5 units, from
    // -160 to -165. The remaining 35 units are left to Settle.
    s.w.Steps(5, 0.1);
    EXPECT_NEAR(s.X(), -165, 1e-3) << "10 units a second";
    // The selection names the page being approached, so it is already 2 while the content is still
    // on its way.
    EXPECT_EQ(s.mover->_currentSelected, 2);
    EXPECT_FALSE(s.last->Owner()->ActiveSelf()) << "the buttons wait for the move to end";
    s.Settle();
    EXPECT_FLOAT_EQ(s.X(), -200);
    EXPECT_TRUE(s.last->Owner()->ActiveSelf());
    EXPECT_TRUE(s.next->Owner()->ActiveSelf());
}

// The two scenes cover the small ends: a single page has no neighbour, so both buttons are hidden,
// and a mover without a target must ignore requests and frames alike.
TEST(ScrollRectItemMoveCenter, FewPagesOrNoTargetLeaveItIdle) {
    ScrollScene one(1);
    one.mover->SetTarget(one.content->GetTransform());
    EXPECT_FALSE(one.last->Owner()->ActiveSelf());
    EXPECT_FALSE(one.next->Owner()->ActiveSelf());

    ScrollScene none;
    // Clears whatever the set-up logged, so the count at the end covers only the two calls and the
    // three frames.
    none.w.ClearLog();
    none.mover->CheckCenter();
    none.mover->MoveToPage(1);
    none.w.Steps(3);
    EXPECT_FALSE(none.mover->_endDragUp);
    // One warning is expected for both calls and the frames together, so a mover that complained
    // on each frame would fail.
    EXPECT_EQ(none.w.CountLog(LogType::Warning, "SetTarget first"), 1);
}

TEST(InputFieldHelper, KeyboardFocusEventsOnlyWhenAMobileDeviceIsEmulated) {
    TestWorld w;
    testing_support::UiScene ui(w);
    auto* field = ui.Graphic(("Name"), 0, 0, 200, 40)->Owner()->AddComponent<InputField>();
    // The helper goes on the same object as the field, which must be there first because the
    // helper works with the field attached to its own object.
    auto* helper = field->Owner()->AddComponent<Tessel::Tidbits::InputFieldHelper>();
    int gained = 0, lost = 0;
    helper->onFocusGainedOnMobile.AddListener([&] { ++gained; });
    helper->onFocusLostOnMobile.AddListener([&] { ++lost; });
    w.Step();
    EXPECT_TRUE(field->IsFocused()) << "focusOnEnable";
    EXPECT_EQ(gained, 0) << "no keyboard on the desktop";
    field->SetText("Ada");
    EXPECT_TRUE(helper->readyForConfirmation());

    // The setting is switched on while the field already has focus. The next frame must still
    // report a gain, so the event cannot depend on catching the moment at which the field was
    // focused.
    engine::Settings::Use({{Tessel::Tidbits::InputFieldHelper::kEmulateMobileSetting, true}});
    w.Step();
    EXPECT_EQ(gained, 1);
    // The text is still "Ada", which was enough for a yes before, so it is the open keyboard alone
    // that holds confirmation back.
    EXPECT_FALSE(helper->readyForConfirmation()) << "the keyboard is open";
    field->DeactivateInputField();
    // The loss of focus is counted after a further frame, and only then is the field ready again.
    w.Step();
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(helper->readyForConfirmation());
}

TEST(InputFieldHelper, WithoutAFieldItSaysSo) {
    TestWorld w;
    auto* helper = w.Create("Lonely")->AddComponent<Tessel::Tidbits::InputFieldHelper>();
    EXPECT_FALSE(helper->readyForConfirmation());
    // A lower bound, so the test accepts the error being logged more than once, for instance when
    // the component is added and again when it is asked.
    EXPECT_GE(w.CountLog(LogType::Error, "No InputField attached"), 1);
}

namespace {

/// A scroll set-up laid out as the check expects: canvas (camera, scaler) > scroller > viewport >
/// offsetter > content > grid of 4 cells of 100 × 50 in one row.
struct ScrollSetup {
    TestWorld w;
    SceneObject* canvasObject = w.Create("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    ScrollRect* scroller;
    RectTransform* viewport;
    RectTransform* offsetter;
    RectTransform* content;
    SceneObject* grid;
    Tessel::Tidbits::ScrollHelper* helper;

    // Builds a layout without faults from the outside in, since each object needs its parent to
    // exist. The check cases each spoil one value of it, so a change to a number here must be
    // carried through to their expected messages.
    ScrollSetup() {
        canvasObject->AddComponent<CanvasScaler>();
        canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(w.Create("Camera")->AddComponent<Camera>());
        auto* scrollObject = w.Create("Scroll", canvasObject);
        scrollObject->AddComponent<RectTransform>();
        scroller = scrollObject->AddComponent<ScrollRect>();
        // Scrolling is horizontal only, and this is what makes a y value on the offsetter a fault
        // in the cases below.
        scroller->SetVertical(false);
        viewport = w.Create("Viewport", scrollObject)->AddComponent<RectTransform>();
        scroller->SetViewport(viewport);
        offsetter = w.Create("Offsetter", viewport->Owner())->AddComponent<RectTransform>();
        offsetter->SetLocalPosition({-200, 0, 0});
        content = w.Create("Content", offsetter->Owner())->AddComponent<RectTransform>();
        // The width is that of the whole row, 4 cells of 100. The grid's position further down is
        // minus half of the row and minus half a cell's height: -200 and -25.
        content->SetSizeDelta({400, 0});
        scroller->SetContent(content);
        grid = w.Create("Grid", content->Owner());
        auto* cells = grid->AddComponent<Tessel::ScrollableGrid>();
        cells->cellSize = {100, 50};
        cells->columns = 4;
        cells->count = 4;
        grid->GetTransform()->SetLocalPosition({-200, -25, 0});
        helper = w.Create("Helper")->AddComponent<Tessel::Tidbits::ScrollHelper>();
        helper->canvas.Reset(canvas);
        helper->scroller.Reset(scroller);
        helper->viewport.Reset(viewport);
        helper->offsetter.Reset(offsetter);
        helper->scrolledContent.Reset(content);
        helper->scrollableGO.Reset(grid);
    }
};

} // namespace

// The intact layout is checked first. It must yield no faults, otherwise the cases below could not
// show that the one they introduce is what gets reported.
TEST(ScrollHelper, TheSetUpCheckFindsAndFixesEachFault) {
    {
        ScrollSetup good;
        good.w.ClearLog();
        EXPECT_EQ(good.helper->Validate(), 0);
        good.helper->SnapToCell(2);
        // Cell 2 starts two cell widths along, so the content moves left by 2 * 100.
        EXPECT_EQ(good.content->LocalPosition(), Vector3(-200, 0, 0));
    }
    // Each case starts from the intact layout: make spoils one thing, message is a part of the log
    // text expected for it, and fixed looks at the scene after the check.
    struct Case {
        const char* fault;
        std::function<void(ScrollSetup&)> make;
        const char* message;
        // Empty where the state afterwards is not examined. For the offsetter's y value it asserts
        // that 5 is still there, so that fault is reported but the value is left alone.
        std::function<bool(ScrollSetup&)> fixed;
    };
    const std::vector<Case> cases = {
        {"no canvas", [](ScrollSetup& s) { s.helper->canvas.Reset(); }, "ScrollHelper needs a canvas", nullptr},
        {"overlay canvas", [](ScrollSetup& s) { s.canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay); },
         "canvas.renderMode should be ScreenSpaceCamera.", nullptr},
        {"foreign viewport", [](ScrollSetup& s) { s.scroller->SetViewport(s.offsetter); }, "viewport not assigned to scroller.", nullptr},
        {"offsetter x", [](ScrollSetup& s) { s.offsetter->SetLocalPosition({-150, 0, 0}); },
         "Expected offsetter x position to be -200 but it was -150",
         [](ScrollSetup& s) { return s.offsetter->LocalPosition().x == -200; }},
        {"offsetter y without vertical scrolling", [](ScrollSetup& s) { s.offsetter->SetLocalPosition({-200, 5, 0}); },
         "Vertical scrolling is off but offsetter has a y value", [](ScrollSetup& s) { return s.offsetter->LocalPosition().y == 5; }},
        {"content moved", [](ScrollSetup& s) { s.content->SetLocalPosition({3, 0, 0}); },
         "scrolledContent should have a zero local position.", [](ScrollSetup& s) { return s.content->LocalPosition() == Vector3(); }},
        {"content width", [](ScrollSetup& s) { s.content->SetSizeDelta({300, 0}); }, "Expected scrolledContent width of 400 but it was 300",
         [](ScrollSetup& s) { return s.content->SizeDelta().x == 400; }},
        {"scrollable misplaced", [](ScrollSetup& s) { s.grid->GetTransform()->SetLocalPosition({0, -25, 0}); },
         "Expected Scrollable x position to be -200 but it was 0",
         [](ScrollSetup& s) { return s.grid->GetTransform()->LocalPosition().x == -200; }},
    };
    // Every case gets a new layout, because the check changes what it examines and a repaired or
    // spoilt value would leak into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ScrollSetup s;
        c.make(s);
        s.w.ClearLog();
        // A single fault may lead to more than one finding, so the total is only a lower bound,
        // while the message belonging to the case must appear in exactly one log entry.
        EXPECT_GE(s.helper->Validate(), 1);
        int found = 0;
        for (const auto& entry : s.w.Log()) found += entry.message.find(c.message) != std::string::npos;
        EXPECT_EQ(found, 1);
        // Calling an empty std::function throws, so the cases given nullptr have to be skipped
        // here.
        if (c.fixed) {
            EXPECT_TRUE(c.fixed(s));
        }
    }
}

// Without a controller the pages have no DisplayState parameter to write. Paging must work all the
// same, and ten frames must not bring ten warnings.
TEST(PageSlider, PagesWithoutTheParameterAreNotCheckedEveryFrame) {
    SliderScene s;
    // Removed before the first frame, so no page has been given the controller that the scene's
    // constructor assigned.
    s.slider->defaultController = nullptr;
    s.w.ClearLog();
    s.w.Steps(10);
    EXPECT_EQ(s.slider->activePage.Get(), s.a);
    EXPECT_LE(s.w.CountLog(LogType::Warning, "DisplayState"), 1) << "one warning for the page change, none a frame";
}
