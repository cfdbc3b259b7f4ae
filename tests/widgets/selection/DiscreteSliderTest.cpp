/*
 * Checks how a row of sprites picks its current element, follows a pointer drag and snaps the
 * chosen element to the place where the row started. The Carousel fixture builds the row in a
 * world of its own, counts selection changes and replays a drag as press, move and release. The
 * world is stepped by hand, so a test reads its result either after enough steps for the snap to
 * end or after a few, to catch the snap midway. The last test builds its rows itself, because
 * Carousel gives its children a sprite and leaves the scale alone.
 */
#include "widgets/selection/DiscreteSlider.h"

#include "../WidgetWorld.h"

#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

using engine::SceneObject;
using engine::Vector3;

namespace {

// 4 pixels at 4 pixels to the unit make the sprite one unit wide, and the 0.5 pivot centres it, so
// a child at x covers x - 0.5 to x + 0.5. The trigger box bounds checked below rest on this.
std::shared_ptr<engine::Sprite> UnitSprite() {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
}

// A carousel at `at` whose children (1 × 1 sprites) stand at the local x given, named by their x.
struct Carousel : widgets_test::WidgetWorld {
    SceneObject* root = nullptr;
    DiscreteSlider* slider = nullptr;
    // Includes the selection made at set-up, so a started carousel stands at 1 before its first
    // drag.
    int changes = 0;

    // The children are in place before the slider is added and the world is stepped, so the set-up
    // finds them. With start false the world is not stepped and the slider has not started yet.
    explicit Carousel(std::initializer_list<float> xs, Vector3 at = {}, bool start = true) {
        root = w.Create("Carousel");
        root->GetTransform()->SetPosition(at);
        for (float x : xs) {
            // The name is x cut to a whole number: 0.2 and 0.7 would both be called "0", so the
            // positions need distinct whole parts.
            SceneObject* e = w.Create(std::to_string(static_cast<int>(x)), root);
            e->GetTransform()->SetLocalPosition({x, 0, 0});
            e->AddComponent<engine::SpriteRenderer>()->SetSprite(UnitSprite());
        }
        slider = root->AddComponent<DiscreteSlider>();
        // Attached before the first step so that the selection at set-up is counted. The listener
        // holds this, so a Carousel has to stay where it was built.
        slider->OnNewSetCurrent.AddListener([this] { ++changes; });
        if (start) w.Step();
    }

    std::string Current() { return slider->CurrentSelection() ? slider->CurrentSelection()->Owner()->Name() : "none"; }
    float CurrentX() { return slider->CurrentSelection()->Position().x; }

    /// Press at world x (y 0), move to the world x given, release, and let the snap finish.
    void Drag(float fromX, float toX) {
        // A step follows each pointer change so that press, move and release fall in separate
        // frames.
        w.PressPointer(Pixel(fromX, 0));
        w.Step();
        w.MovePointer(Pixel(toX, 0));
        w.Step();
        w.ReleasePointer();
        w.Step();
        w.Steps(15); // past the 0.2 s snap
    }
};

} // namespace

TEST(DiscreteSlider, SetsUpAroundTheElementNearestItsStart) {
    // The children stand at world x 3, -1 and 1, given out of order. The carousel's own x is 1, so
    // "0" is nearest, and the elements come out sorted by x.
    Carousel c({2, -2, 0}, {1, 1, 0});
    EXPECT_EQ(c.Current(), "0");
    ASSERT_EQ(c.slider->Elements().size(), 3u);
    EXPECT_EQ(c.slider->Elements().front()->Owner()->Name(), "-2");
    EXPECT_EQ(c.slider->Elements()[0]->Parent(), c.slider->beforeCurrent());
    EXPECT_EQ(c.slider->Elements()[1]->Parent(), c.slider->current());
    EXPECT_EQ(c.slider->Elements()[2]->Parent(), c.slider->afterCurrent());
    // The holders follow one another as after, current, before; elements kept their world places.
    EXPECT_EQ(c.slider->afterCurrent()->GetSiblingIndex(), 0);
    EXPECT_EQ(c.slider->beforeCurrent()->GetSiblingIndex(), 2);
    EXPECT_FLOAT_EQ(c.slider->Elements()[2]->Position().x, 3);
    // The trigger box spans the elements' sprites, also for a carousel away from the origin.
    auto* box = c.root->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    const engine::Bounds b = box->GetBounds();
    // The outer sprites are centred at -1 and 3; half a unit more on either side gives -1.5 and
    // 3.5.
    EXPECT_NEAR(b.Min().x, -1.5f, 1e-4f);
    EXPECT_NEAR(b.Max().x, 3.5f, 1e-4f);
    EXPECT_NEAR(b.center.y, 1, 1e-4f);
    EXPECT_EQ(c.changes, 1);
}

// The drag's direction counts as well as the distance. After -0.2 the row stands at -2.2, -0.2 and
// 1.8: "0" is nearest, yet "2" is chosen because the drag went left. After -1.5 it stands at -3.5,
// -1.5 and 0.5, where "2" is nearest too. After -3.5 even the last element is left of 0, and with
// nothing beyond it, it is the choice.
TEST(DiscreteSlider, ReleaseSnapsTheChosenElementToTheStart) {
    struct Case {
        const char* what;
        float dragFrom, dragTo; // world x of the pointer
        const char* expected;
    };
    // Elements at -2, 0 and 2 under a carousel at 0; every drag starts from the middle element current.
    for (const Case& k : std::vector<Case>{
             {"a short drag left that leaves the middle left of 0", 0, -0.2f, "2"},
             {"a long drag left", 0, -1.5f, "2"},
             {"a short drag right", 0, 0.2f, "-2"},
             {"a press without movement", 0, 0, "0"},
             {"a drag left that leaves the last nearest", 0, -2.1f, "2"},
             {"a drag left past the last", 0, -3.5f, "2"},
         }) {
        Carousel c({-2, 0, 2});
        c.Drag(k.dragFrom, k.dragTo);
        EXPECT_EQ(c.Current(), k.expected) << k.what;
        EXPECT_NEAR(c.CurrentX(), 0, 1e-4f) << k.what;
        EXPECT_FALSE(c.slider->IsSnapping()) << k.what;
    }
}

TEST(DiscreteSlider, ALeftDragOnTheLastKeepsItAndSnapsBack) {
    Carousel c({-2, 0, 2});
    c.Drag(0, -0.3f);
    ASSERT_EQ(c.Current(), "2");
    // "2" rests at 0 by now, so this drag takes it to -0.6. No element follows it, so the
    // selection stays and no further change is raised.
    c.Drag(0, -0.6f);
    EXPECT_EQ(c.Current(), "2");
    EXPECT_NEAR(c.CurrentX(), 0, 1e-4f);
    EXPECT_EQ(c.changes, 2); // the first set-up, then "2"
    c.Drag(0, 0.3f); // and right again to the middle
    EXPECT_EQ(c.Current(), "0");
    // The element "0" has local x 0, so bringing it to the start puts the root back where it
    // began.
    EXPECT_NEAR(c.root->GetTransform()->Position().x, 0, 1e-4f);
}

TEST(DiscreteSlider, EqualDistancesGoToTheGreaterX) {
    Carousel c({-1, 1});
    EXPECT_EQ(c.Current(), "1");
    // The point lies midway between the two in x, so its height of 5 adds the same to both
    // distances and the tie remains.
    EXPECT_EQ(c.slider->Closest({0, 5, 0})->Owner()->Name(), "1");
}

TEST(DiscreteSlider, ReadingTheSelectionBeforeStartSetsItUp) {
    Carousel c({-2, 0, 2}, {}, false);
    // Current() asks for the selection before any step, and that alone has to trigger the set-up.
    // A second set-up at start would show as another collider or another change.
    EXPECT_EQ(c.Current(), "0");
    c.w.Step(); // starting does not set it up again
    EXPECT_EQ(c.root->GetComponents<engine::BoxCollider2D>().size(), 1u);
    EXPECT_EQ(c.changes, 1);
}

TEST(DiscreteSlider, APressDuringTheSnapStartsANewDrag) {
    Carousel c({-2, 0, 2});
    c.w.PressPointer(c.Pixel(0, 0));
    c.w.Step();
    c.w.MovePointer(c.Pixel(-0.4f, 0));
    c.w.Step();
    c.w.ReleasePointer();
    // Three steps are too few for the 0.2 s snap, which the next assertion confirms before the
    // test goes on.
    c.w.Steps(3);
    ASSERT_TRUE(c.slider->IsSnapping());
    const float x = c.root->GetTransform()->Position().x;
    c.w.PressPointer(c.Pixel(x + 2, 0)); // on the third element, moving under the pointer
    c.w.Step();
    EXPECT_TRUE(c.slider->IsDragging());
    c.w.MovePointer(c.Pixel(x + 2.5f, 0));
    c.w.Steps(15); // the snap ends, and the row follows the pointer from then on
    EXPECT_FALSE(c.slider->IsSnapping());
    // The pointer moved 0.5 from where it was pressed, so the root ends 0.5 from where it stood at
    // the press. The distance the snap covered in between does not add to it.
    EXPECT_NEAR(c.root->GetTransform()->Position().x, x + 0.5f, 1e-3f);
    c.w.ReleasePointer();
    c.w.Steps(15);
    EXPECT_FALSE(c.slider->IsDragging());
    EXPECT_NEAR(c.CurrentX(), 0, 1e-4f);
}

TEST(DiscreteSlider, ACarouselThatCannotSlideLogsOnceAndStaysPut) {
    struct Case {
        const char* what;
        const char* message;
        bool hasSelection;
    };
    // The label also decides how the row is built below, so renaming one here without changing the
    // comparisons would build a different row.
    for (const Case& k : std::vector<Case>{{"no children", "has no children to slide", false},
                                           {"no renderer", "has no element with a renderer", false},
                                           {"zero scale", "has a zero scale and does not slide", true},
                                           {"zero width", "has elements of no width and does not slide", true}}) {
        widgets_test::WidgetWorld world;
        SceneObject* root = world.w.Create("Row");
        const std::string what = k.what;
        if (what != "no children") {
            SceneObject* e = world.w.Create("E", root);
            if (what != "no renderer") {
                auto* sprite = e->AddComponent<engine::SpriteRenderer>();
                // A renderer without a sprite gives the element no width, yet it still counts as
                // an element and can be selected.
                if (what != "zero width") sprite->SetSprite(UnitSprite());
            }
        }
        if (what == "zero scale") root->GetTransform()->SetLocalScale({0, 1, 1});
        auto* slider = root->AddComponent<DiscreteSlider>();
        world.w.Step();
        EXPECT_EQ(slider->CurrentSelection() != nullptr, k.hasSelection) << what;
        // A full drag is played after the failed set-up, so a second error or any movement during
        // the press, move or release would show in the checks.
        world.w.PressPointer(widgets_test::WidgetWorld::Pixel(0, 0));
        world.w.Step();
        world.w.MovePointer(widgets_test::WidgetWorld::Pixel(-1, 0));
        world.w.Step();
        world.w.ReleasePointer();
        world.w.Steps(15);
        EXPECT_FALSE(slider->IsSnapping()) << what;
        EXPECT_EQ(root->GetTransform()->Position().x, 0) << what;
        // The count over every error must be 1 as well as the count of the expected message, so an
        // extra error with other wording fails too.
        EXPECT_EQ(world.w.CountLog(engine::LogType::Error), 1) << what;
        EXPECT_EQ(world.w.CountLog(engine::LogType::Error, "DiscreteSlider at ~/Row " + std::string(k.message)), 1) << what;
    }
}
