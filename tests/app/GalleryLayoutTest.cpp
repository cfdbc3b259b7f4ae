// The gallery's "Layout" panel played as a child would: twelve pictures in a 4 × 3 grid and a star
// snapped into it, the letters "c a t" paged a column at a time, an evenly spaced row, the words of a
// sentence highlighted in turn with a box kept over "sat", a snapshot shown in a picture and the window switch.
#include "GalleryFixture.h"

#include "widgets/layout/EqualSpacedLayout.h"
#include "widgets/layout/FixedSizeCharacter.h"
#include "widgets/layout/Grid2D.h"
#include "widgets/layout/GridLayout.h"
#include "widgets/layout/HighlightableText.h"
#include "widgets/layout/Snapshot.h"

#include "engine/physics/Colliders2D.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/TextExtensions.h"

#include <cmath>
#include <string>

namespace {

// Checks the Layout panel by comparing where objects end up with positions worked out by hand from
// cell sizes, gaps and centres. Panel finds the UI controls that are tapped, and Stage finds the
// world objects that respond. Grid cells are compared exactly, while places that depend on
// measured text use Near. The expected values for letters and words are built from sizes read at
// run time, so those sizes are first checked to be above zero.
class GalleryLayout : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Layout");
        world.Step();
    }
    // A missing path is recorded as a failure with its name, but null is still returned and the
    // test goes on.
    engine::SceneObject* Panel(std::string_view path) {
        engine::SceneObject* o = Find("Layout/" + std::string(path));
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    engine::SceneObject* Stage(std::string_view path) {
        engine::SceneObject* stage = world.world().FindObject("Layout stage");
        engine::SceneObject* o = stage ? stage->Find(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static engine::Vector3 At(engine::SceneObject* o) { return o->GetTransform()->Position(); }
};

// The comparison is strict and absolute; it absorbs rounding in sums of measured widths.
bool Near(float a, float b, float eps = 1e-3f) { return std::abs(a - b) < eps; }

} // namespace

TEST_F(GalleryLayout, PicturesFillTheGridFromTheTopAndTheStarSnapsIntoTheNearestCell) {
    engine::SceneObject* gridObject = Stage("Picture grid");
    ASSERT_TRUE(gridObject->ActiveInHierarchy());
    auto* grid = gridObject->GetComponent<Grid2D>();
    ASSERT_NE(grid, nullptr);
    // These match the inner dividers of the grid: 3 rows have 2 lines between them and 4 columns
    // have 3.
    EXPECT_EQ(grid->Lines(1).size(), 2u);
    EXPECT_EQ(grid->Lines(2).size(), 3u);
    ASSERT_NE(grid->Lines(0)[0]->SharedMaterial(), nullptr);
    // The grid's corner is at (-6, -0.5): the first picture in the top-left cell, the fifth below it.
    EXPECT_EQ(At(Stage("Picture grid/Apple")), (engine::Vector3{-5.5f, 2, 0}));
    EXPECT_EQ(At(Stage("Picture grid/Cow")), (engine::Vector3{-5.5f, 1, 0}));
    // The last cell, at bottom right. With cells one unit wide, column 3 is centred at -6 + 3.5 =
    // -2.5 and the bottom row at -0.5 + 0.5 = 0.
    EXPECT_EQ(At(Stage("Picture grid/Plate")), (engine::Vector3{-2.5f, 0, 0}));

    engine::SceneObject* star = Stage("Loose star");
    Tap(Panel("Snap"));
    // Column 2 is centred at -6 + 2.5 = -3.5. The star lies at depth -0.5, while the pictures are
    // at 0.
    EXPECT_EQ(At(star), (engine::Vector3{-3.5f, 0, -0.5f}));
    EXPECT_EQ(star->GetComponent<Grid2DPosition>()->col, 2);
    // Rows count upwards from the bottom, although the pictures fill the grid from the top.
    EXPECT_EQ(star->GetComponent<Grid2DPosition>()->row, 0);
}

TEST_F(GalleryLayout, TheLettersPageAColumnAtATimeAndTheRowIsCentred) {
    engine::SceneObject* letters = Stage("Letters");
    auto* layout = letters->GetComponent<ZestLib::GridLayout>();
    ASSERT_NE(layout, nullptr);
    ASSERT_GT(layout->colSize, 0);
    EXPECT_EQ(layout->columns, 3);
    // From one letter's left edge to the next: a column and the gap of 0.15.
    const float step = layout->colSize + 0.15f;
    // Three columns and two gaps, centred on 2.5. With a column size of 1 the width is 3.3, so the
    // left edge is at 0.85.
    const float left = 2.5f - (3 * layout->colSize + 0.3f) / 2;
    EXPECT_TRUE(Near(At(letters->GetChild(0)).x, left));
    EXPECT_TRUE(Near(At(letters->GetChild(2)).x, left + 2 * step));
    EXPECT_TRUE(Near(At(letters->GetChild(1)).y, 2.5f));

    Tap(Panel("Next letter"));
    Tap(Panel("Next letter"));
    EXPECT_EQ(layout->offsetIndex, 2);
    // Paging moves the parent itself, so the letters below it shift by the same two steps.
    EXPECT_TRUE(Near(At(letters).x, 2.5f - 2 * step));
    EXPECT_TRUE(Near(At(letters->GetChild(0)).x, left - 2 * step));
    Tap(Panel("Previous letter"));
    EXPECT_TRUE(Near(At(letters).x, 2.5f - step));

    // "s u n": measured in width only, centred on (2.5, -0.5).
    engine::SceneObject* row = Stage("Even row");
    auto width = [](engine::SceneObject* o) { return o->GetComponent<ZestLib::FixedSizeCharacter>()->size().x; };
    engine::SceneObject* s = row->GetChild(0);
    engine::SceneObject* n = row->GetChild(2);
    ASSERT_GT(width(s), 0);
    // Letter positions are centres here, so half a width is taken off or added to reach the row's
    // outer edges, whose midpoint must be 2.5.
    EXPECT_TRUE(Near((At(s).x - width(s) / 2 + At(n).x + width(n) / 2) / 2, 2.5f));
    // Centre to centre: half of "s", all of "u", half of "n" and two gaps of 0.4. Three widths of
    // 1 would give 2.8.
    EXPECT_TRUE(Near(At(n).x - At(s).x, (width(s) + width(n)) / 2 + width(row->GetChild(1)) + 0.8f));
    EXPECT_TRUE(Near(At(row->GetChild(1)).y, -0.5f));
}

TEST_F(GalleryLayout, TheWordsAreHighlightedInTurnAndTheBoxSitsOverSat) {
    auto* text = Panel("Sentence")->GetComponent<engine::Text>();
    auto* highlightable = Panel("Sentence")->GetComponent<ZestLib::HighlightableText>();
    ASSERT_NE(highlightable, nullptr);
    for (const char* word : {"The", "cat", "sat"}) {
        Tap(Panel(std::string("Word ") + word));
        // Fetched again after each tap and compared with the bounds of the word just tapped.
        engine::RectTransform* highlight = highlightable->Highlight();
        ASSERT_NE(highlight, nullptr);
        EXPECT_TRUE(highlight->Owner()->ActiveInHierarchy()) << word;
        const engine::Bounds bounds = TextExtensions::GetWordBounds(*text, word);
        EXPECT_GT(bounds.Size().x, 0) << word;
        EXPECT_EQ(highlight->SizeDelta(), (engine::Vector2{bounds.Size().x, bounds.Size().y})) << word;
    }
    // A little over a second after the last tap, by when the highlight has hidden itself.
    world.Steps(65);
    EXPECT_FALSE(highlightable->Highlight()->Owner()->ActiveSelf());

    auto* box = Panel("Sat box")->GetComponent<engine::BoxCollider2D>();
    // Both ends are included: in "The cat sat" the letters of "sat" are characters 8, 9 and 10,
    // counted from 0.
    const engine::Bounds sat = TextExtensions::BoundsWorldSpace(*text, 8, 10);
    const engine::Bounds got = box->GetBounds();
    EXPECT_TRUE(Near(got.center.x, sat.center.x, 0.01f) && Near(got.center.y, sat.center.y, 0.01f));
    // The centre must agree on both axes, but the size only on one.
    EXPECT_TRUE(Near(got.Size().x, sat.Size().x, 0.01f) || Near(got.Size().y, sat.Size().y, 0.01f));
}

TEST_F(GalleryLayout, ThePictureButtonShowsTheSnapshotAndTheWindowButtonSwitchesFullScreen) {
    auto* picture = Panel("Picture")->GetComponent<engine::RawImage>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Texture(), nullptr);
    Tap(Panel("Take picture"));
    // Tap already ran two frames; one more is given before the texture is expected.
    world.Step();
    ASSERT_NE(picture->Texture(), nullptr);
    EXPECT_EQ(picture->Texture()->Width(), 256);
    EXPECT_EQ(picture->Texture()->Height(), 192);
    // The picture shows the snapshot's own texture, not a copy of it.
    EXPECT_EQ(picture->Texture(), Stage("Snapshot camera")->GetComponent<Snapshot>()->Texture());

    engine::SceneObject* button = Panel("Window button");
    ASSERT_TRUE(button->ActiveInHierarchy());
    EXPECT_FALSE(engine::Screen::FullScreen());
    Tap(button);
    // The switch is given eight frames before the screen state is read.
    world.Steps(8);
    EXPECT_TRUE(engine::Screen::FullScreen());
    // The second tap goes back to a window, so the static screen state ends as the test found it.
    Tap(button);
    world.Steps(8);
    EXPECT_FALSE(engine::Screen::FullScreen());
}
