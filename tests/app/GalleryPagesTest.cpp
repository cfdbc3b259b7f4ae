// The gallery's "Pages" panel played as a child would: page buttons, a drag of the scroll view, typing.
#include "GalleryFixture.h"

#include "widgets/paging/PageSlider.h"
#include "widgets/paging/PagedNavigator.h"
#include "widgets/paging/ScrollRectItemMoveCenter.h"

#include "engine/animation/Animator.h"
#include "engine/ui/InputField.h"

class GalleryPages : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Pages");
        world.Step();
    }
    engine::SceneObject* Shown(std::string_view slider) {
        auto* s = Find(slider)->GetComponent<PageSlider>();
        return s ? s->activePage.Get() : nullptr;
    }
    /// Press at `from`, move in steps to `to`, release: a drag as the pointer makes it.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        world.PressPointer(from);
        world.Step();
        for (int i = 1; i <= 10; ++i) {
            world.MovePointer(from + (to - from) * (i / 10.0f));
            world.Step();
        }
        world.ReleasePointer();
        world.Step();
    }
};

TEST_F(GalleryPages, SliderButtonsTurnThePages) {
    ASSERT_NE(Shown("Pages/Slider"), nullptr);
    EXPECT_EQ(Shown("Pages/Slider")->Name(), "Sun");
    Tap(Find("Pages/Next page"));
    EXPECT_EQ(Shown("Pages/Slider")->Name(), "Rainbow");
    Tap(Find("Pages/Next page"));
    Tap(Find("Pages/Next page"));
    EXPECT_EQ(Shown("Pages/Slider")->Name(), "Snowflake") << "the last page stays";
    Tap(Find("Pages/Prior page"));
    EXPECT_EQ(Shown("Pages/Slider")->Name(), "Rainbow");
    auto* sun = Find("Pages/Slider/Sun")->GetComponent<engine::Animator>();
    EXPECT_EQ(sun->GetInteger("DisplayState"), 2) << "left behind moving forwards";
    EXPECT_FALSE(sun->Owner()->ActiveSelf()) << "the gallery's pages hide when left";
}

TEST_F(GalleryPages, NavigatorShowsOneWordAtATime) {
    auto* nav = Find("Pages/Navigator")->GetComponent<ZestLib::PagedNavigator>();
    EXPECT_EQ(nav->ActiveIndex(), -1);
    for (const char* word : {"One", "Two", "Three"}) {
        Tap(Find("Pages/Navigator next"));
        EXPECT_EQ(nav->ActivePage()->Name(), word);
    }
    EXPECT_TRUE(nav->IsFinished());
    Tap(Find("Pages/Navigator next"));
    EXPECT_EQ(nav->ActivePage(), nullptr);
}

TEST_F(GalleryPages, ScrollPagesFollowButtonsAndSettleAfterADrag) {
    auto* mover = Find("Pages/Scroll")->GetComponent<ScrollRectItemMoveCenter>();
    auto* previous = Find("Pages/Previous");
    auto* following = Find("Pages/Following");
    EXPECT_FALSE(previous->ActiveSelf());
    EXPECT_TRUE(following->ActiveSelf());
    // The move runs at 20 world units a second, and this canvas's world units are pixels.
    Tap(following);
    world.StepUntil([&] { return !mover->_ButtonDown; });
    EXPECT_EQ(mover->_currentSelected, 1);
    EXPECT_TRUE(previous->ActiveSelf());

    // Drag the row well over a page to the left (less than a page and a half), then let go: it settles
    // on the nearest page.
    const engine::Vector3 centre = Find("Pages/Scroll")->GetComponent<engine::RectTransform>()->Position();
    Drag({centre.x + 180, centre.y}, {centre.x - 120, centre.y});
    EXPECT_TRUE(world.StepUntil([&] { return !mover->_endDragUp; }, 30, 0.1));
    EXPECT_EQ(mover->_currentSelected, 2);
    const float pageX = Find("Pages/Scroll/Viewport/Content/Tulip")->GetTransform()->Position().x;
    EXPECT_NEAR(pageX, centre.x, 0.02f);
}

TEST_F(GalleryPages, TheNameFieldTakesTypedText) {
    auto* field = Find("Pages/Name")->GetComponent<engine::InputField>();
    Tap(Find("Pages/Name"));
    EXPECT_TRUE(field->IsFocused());
    world.TypeText("Ada");
    world.Step();
    EXPECT_EQ(field->Text(), "Ada");
}
