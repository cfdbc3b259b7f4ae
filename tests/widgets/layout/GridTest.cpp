// Grids and letter layouts: cells filled from the top row, grid lines kept in step with the size, snapping,
// fixed-column and fixed-row letter blocks with their paging, letter cells and evenly spaced rows.
#include "widgets/layout/EqualSpacedLayout.h"
#include "widgets/layout/FixedSizeCharacter.h"
#include "widgets/layout/Grid2D.h"
#include "widgets/layout/GridLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testing_support::TestWorld;
using ZestLib::EqualSpacedLayout;
using ZestLib::FixedSizeCharacter;
using ZestLib::GridLayout;

namespace {

// The tests build a parent with a layout component in a TestWorld, set its public fields, step the
// world so that the children are placed, and compare world positions with numbers worked out by
// hand. A changed field shows its effect after the next Step, while the Move calls and
// PlaceAtClosestGridPosition act at once on what an earlier Step has set up. Because positions are
// read in world space, a parent away from the origin adds its own position to the expected values.
engine::Vector3 At(engine::SceneObject* o) { return o->GetTransform()->Position(); }

// The vector keeps the order of creation, so an index into it is also the child's place in the
// filling order that the grid test checks.
std::vector<engine::SceneObject*> Children(TestWorld& w, engine::SceneObject* parent, int count) {
    std::vector<engine::SceneObject*> made;
    for (int i = 0; i < count; ++i) made.push_back(w.Create("child " + std::to_string(i), parent));
    return made;
}

/// A child holding a letter cell of the given size (measured by nothing: no text mesh keeps it).
engine::SceneObject* Letter(TestWorld& w, engine::SceneObject* parent, engine::Vector3 size) {
    auto* o = w.Create("letter", parent);
    o->AddComponent<FixedSizeCharacter>()->set_size(size);
    return o;
}

// A destroyed object can still be listed under its parent for a while, so children already marked
// for destruction are left out of the count.
int LiveLines(engine::SceneObject* lines) {
    int n = 0;
    for (auto& child : lines->Children()) n += child->IsDestroying() ? 0 : 1;
    return n;
}

} // namespace

TEST(Grid2D, ChildrenFillTheTopRowFirstAndTheLinesFollowTheSize) {
    TestWorld w;
    auto* gridObject = w.Create("grid");
    gridObject->GetTransform()->SetPosition({10, 20, 0});
    auto* grid = gridObject->AddComponent<Grid2D>();
    auto children = Children(w, gridObject, 5);
    w.Step();

    // Row 0 is the bottom row. With 4 columns and 3 rows, child i goes to column i % 4 and row 2 -
    // i / 4, so child 4 wraps to column 0 of row 1. The half added below is the centre of a cell
    // of size 1.
    const int cells[5][2] = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 1}};
    for (int i = 0; i < 5; ++i) {
        auto* position = children[static_cast<std::size_t>(i)]->GetComponent<Grid2DPosition>();
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(position->col, cells[i][0]) << i;
        EXPECT_EQ(position->row, cells[i][1]) << i;
        const engine::Vector3 p = At(children[static_cast<std::size_t>(i)]);
        EXPECT_FLOAT_EQ(p.x, 10 + cells[i][0] + 0.5f) << i;
        EXPECT_FLOAT_EQ(p.y, 20 + cells[i][1] + 0.5f) << i;
    }
    // List 0 holds the border, list 1 the horizontal lines between rows (3 - 1 = 2) and list 2 the
    // vertical lines between columns (4 - 1 = 3), six lines in all.
    ASSERT_EQ(grid->Lines(0).size(), 1u);
    EXPECT_EQ(grid->Lines(1).size(), 2u);
    EXPECT_EQ(grid->Lines(2).size(), 3u);
    engine::LineRenderer* border = grid->Lines(0)[0].Get();
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(border->Loop());
    ASSERT_EQ(border->PositionCount(), 4);
    // Corner 2 lies opposite the grid's origin: 10 + 4 columns and 20 + 3 rows. The second inner
    // horizontal line ends on the same right edge, two rows up, at y 22.
    EXPECT_EQ(border->GetPosition(2), (engine::Vector3{14, 23, 0}));
    EXPECT_EQ(grid->Lines(1)[1]->GetPosition(1), (engine::Vector3{14, 22, 0}));
    EXPECT_EQ(grid->Lines(2)[0]->Owner()->Name(), "Vertical Line 0");
    EXPECT_EQ(LiveLines(grid->LinesParent()), 6);

    // Shrinking to 2 by 2 leaves one line of each kind, three in all. Child 4 keeps its index, so
    // its row becomes 1 - 4 / 2 = -1: children beyond the last cell carry on downwards and are not
    // dropped.
    grid->gridSize = {2, 2};
    w.Step();
    EXPECT_EQ(grid->Lines(1).size(), 1u);
    EXPECT_EQ(grid->Lines(2).size(), 1u);
    // The lists are already short after one step; the line objects under the parent are counted
    // after a second one, once the surplus has had time to go.
    w.Step();
    EXPECT_EQ(LiveLines(grid->LinesParent()), 3);
    // The fifth child now lies in a row below the grid.
    EXPECT_EQ(children[4]->GetComponent<Grid2DPosition>()->row, -1);

    // Switching the lines off removes their parent object as well as emptying the lists, so
    // switching them on again has to build everything anew.
    grid->visualizeGrid = false;
    w.Step();
    w.Step();
    EXPECT_EQ(gridObject->Find(Grid2D::kLinesName), nullptr);
    EXPECT_TRUE(grid->Lines(0).empty());
    grid->visualizeGrid = true;
    w.Step();
    EXPECT_EQ(grid->Lines(2).size(), 1u);
}

TEST(Grid2D, SnappingClampsIntoTheGridAndKeepsZ) {
    TestWorld w;
    auto* gridObject = w.Create("grid");
    auto* grid = gridObject->AddComponent<Grid2D>();
    grid->cellSize = {2, 1};
    // Cells repeat every 2 + 0.5 = 2.5 in x and 1 + 0.25 = 1.25 in y. These two steps, not the
    // cell size, decide which cell a point belongs to.
    grid->cellGap = {0.5f, 0.25f};
    grid->putChildrenInGrid = false;
    auto* loose = w.Create("loose");

    // Before the grid exists nothing moves.
    loose->GetTransform()->SetPosition({-3, -4, 7});
    grid->PlaceAtClosestGridPosition(loose->GetTransform());
    EXPECT_EQ(At(loose), (engine::Vector3{-3, -4, 7}));

    w.Step();
    grid->PlaceAtClosestGridPosition(loose->GetTransform());
    // The point lies left of and below the grid, so it is clamped to cell (0, 0), whose centre is
    // half a cell in: (1, 0.5). The object's own z of 7 is kept.
    EXPECT_EQ(At(loose), (engine::Vector3{1, 0.5f, 7}));
    // Snapping also records the cell on the object, even though this one is not a child of the
    // grid.
    EXPECT_EQ(loose->GetComponent<Grid2DPosition>()->col, 0);
    EXPECT_EQ(loose->GetComponent<Grid2DPosition>()->row, 0);
    // Cell (1, 2) spans x 2.5..4.5 and y 2.5..3.5; its centre is measured over the cell alone.
    loose->GetTransform()->SetPosition({4, 2.6f, -1});
    // 4 / 2.5 = 1.6 gives column 1 and 2.6 / 1.25 = 2.08 gives row 2. The centre is then 1 * 2.5 +
    // 1 = 3.5 and 2 * 1.25 + 0.5 = 3.
    EXPECT_EQ(grid->WorldToCell({4, 2.6f, 0}), (engine::Vector3Int{1, 2, 0}));
    grid->PlaceAtClosestGridPosition(loose->GetTransform());
    EXPECT_EQ(At(loose), (engine::Vector3{3.5f, 3, -1}));
    EXPECT_EQ(grid->WorldToCell({100, 100, 0}), (engine::Vector3Int{40, 80, 0})); // not clamped
    EXPECT_EQ(grid->GetSnapOffset(5), (engine::Vector2{2, 1}));
}

TEST(Grid2D, ASizeBelowOneIsLoggedOnceAndPlacesNothing) {
    TestWorld w;
    auto* gridObject = w.Create("grid");
    auto* grid = gridObject->AddComponent<Grid2D>();
    grid->gridSize = {0, 3};
    auto* child = w.Create("child", gridObject);
    child->GetTransform()->SetPosition({5, 5, 5});
    // Several steps with the same bad size must give one error between them, and the child must
    // gain no Grid2DPosition.
    w.Steps(3);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "at least one column and one row"), 1);
    EXPECT_EQ(At(child), (engine::Vector3{5, 5, 5}));
    EXPECT_EQ(child->GetComponent<Grid2DPosition>(), nullptr);
    // A valid size is picked up without any reset. Filling the grid sets the child's z to 0,
    // unlike snapping, which keeps it.
    grid->gridSize = {1, 1};
    w.Step();
    EXPECT_EQ(At(child), (engine::Vector3{0.5f, 0.5f, 0}));
}

TEST(GridLayout, FixedColumnsAndFixedRowsPlaceEachChildAtTheCornerOfItsCell) {
    struct Case {
        // The fields child, column and row name one sampled letter and the cell it should land in;
        // otherCount is the count the layout must work out for itself.
        GridLayout::Constraints constraints;
        int count, fixed, child, column, row, otherCount;
    };
    // Fixed columns fill row by row: 7 letters in 3 columns need 3 rows, and letter 3 starts row
    // 1. Fixed rows fill column by column: 5 letters in 2 rows need 3 columns, and letter 2 starts
    // column 1.
    const Case cases[] = {
        {GridLayout::Constraints::FixedColumnCount, 7, 3, 3, 0, 1, 3}, // 3 rows
        {GridLayout::Constraints::FixedRowCount, 5, 2, 2, 1, 0, 3},    // 3 columns
    };
    for (const Case& c : cases) {
        TestWorld w;
        auto* layoutObject = w.Create("layout");
        layoutObject->GetTransform()->SetPosition({1, 2, 3});
        auto* layout = layoutObject->AddComponent<GridLayout>();
        layout->constraints = c.constraints;
        const bool byColumns = c.constraints == GridLayout::Constraints::FixedColumnCount;
        (byColumns ? layout->columns : layout->rows) = c.fixed;
        layout->padding = {0.5f, 0.25f, 0};
        std::vector<engine::SceneObject*> letters;
        for (int i = 0; i < c.count; ++i) letters.push_back(Letter(w, layoutObject, {1, 2, 0}));
        w.Step();
        const int columns = byColumns ? c.fixed : c.otherCount, rows = byColumns ? c.otherCount : c.fixed;
        EXPECT_EQ(layout->columns, columns);
        EXPECT_EQ(layout->rows, rows);
        EXPECT_FLOAT_EQ(layout->colSize, 1);
        EXPECT_FLOAT_EQ(layout->rowSize, 2);
        // The block is centred on the layout object.
        const float width = columns * 1 + 0.5f * (columns - 1), height = rows * 2 + 0.25f * (rows - 1);
        // In the first case the block is 3 + 2 * 0.5 = 4 wide and 6 + 2 * 0.25 = 6.5 high, so its
        // top left corner is at (1 - 2, 2 + 3.25) = (-1, 5.25). The letter sits on that corner,
        // not half a cell in.
        const engine::Vector3 first = At(letters[0]);
        EXPECT_FLOAT_EQ(first.x, 1 - width / 2);
        EXPECT_FLOAT_EQ(first.y, 2 + height / 2);
        EXPECT_FLOAT_EQ(first.z, 3); // z stays
        const engine::Vector3 p = At(letters[static_cast<std::size_t>(c.child)]);
        // One column is 1 + 0.5 = 1.5 to the right and one row is 2 + 0.25 = 2.25 down.
        EXPECT_FLOAT_EQ(p.x, first.x + 1.5f * c.column);
        EXPECT_FLOAT_EQ(p.y, first.y - 2.25f * c.row);
    }
}

TEST(GridLayout, MovesShiftTheBlockOneColumnOrRowAtATimeWithinItsSize) {
    TestWorld w;
    auto* layoutObject = w.Create("layout");
    auto* layout = layoutObject->AddComponent<GridLayout>();
    layout->constraints = GridLayout::Constraints::FixedRowCount;
    layout->rows = 1;
    layout->padding = {0.5f, 0, 0};
    for (int i = 0; i < 3; ++i) Letter(w, layoutObject, {1, 1, 0});
    w.Step();
    ASSERT_EQ(layout->columns, 3);
    // One move too many in each direction tests both ends. The offset stops at 3, the number of
    // columns, with the object at -3 * (1 + 0.5) = -4.5, and on the way back at 0.
    for (int i = 0; i < 4; ++i) layout->MoveRight();
    EXPECT_EQ(layout->offsetIndex, 3);
    EXPECT_FLOAT_EQ(At(layoutObject).x, -4.5f);
    for (int i = 0; i < 4; ++i) layout->MoveLeft();
    EXPECT_EQ(layout->offsetIndex, 0);
    EXPECT_FLOAT_EQ(At(layoutObject).x, 0);
    layout->MoveUp();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Moving vertically requires a fixed column count"), 1);

    // The offset is back at 0 here, so the vertical moves start from the first row. Three letters
    // in one column give 3 rows, 1.5 apart.
    layout->constraints = GridLayout::Constraints::FixedColumnCount;
    layout->columns = 1;
    layout->padding = {0, 0.5f, 0};
    w.Step();
    ASSERT_EQ(layout->rows, 3);
    layout->MoveUp();
    EXPECT_FLOAT_EQ(At(layoutObject).y, 0); // nothing above the first row
    layout->MoveDown();
    // Two rows down put the object at y -2 * 1.5 = -3, and one move up takes 1.5 of that back.
    layout->MoveDown();
    EXPECT_EQ(layout->offsetIndex, 2);
    EXPECT_FLOAT_EQ(At(layoutObject).y, -3);
    layout->MoveUp();
    EXPECT_FLOAT_EQ(At(layoutObject).y, -1.5f);
    layout->MoveRight();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Moving horizontally requires a fixed row count"), 1);

    // With no columns the placing is skipped, so the child stays where it was put. The error comes
    // once for each step, unlike the grid's single one.
    layout->columns = 0;
    auto* first = layoutObject->GetChild(0);
    first->GetTransform()->SetPosition({9, 9, 9});
    w.Steps(2);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Number of columns must be greater than 0"), 2);
    EXPECT_EQ(At(first), (engine::Vector3{9, 9, 9}));
}

TEST(FixedSizeCharacter, AGlyphGivesItsAdvanceAndBearingOverTheScaleAndAHeightOfOne) {
    TestWorld w;
    auto* letter = w.Create("m")->AddComponent<FixedSizeCharacter>();
    engine::GlyphInfo m;
    m.advance = 30;
    m.bearingX = 2;
    m.bearingY = 20;
    m.height = 20;
    // Advance and left bearing are added before dividing: (30 + 2) / 75. The space has no glyph
    // height, so its height is 0 and not 1.
    EXPECT_FLOAT_EQ(letter->Measure(m).x, 32.f / 75);
    EXPECT_FLOAT_EQ(letter->Measure(m).y, 1);
    engine::GlyphInfo space;
    space.advance = 10;
    EXPECT_FLOAT_EQ(letter->Measure(space).y, 0);
    // With spaceX off, the x already set is returned and the glyph's width is ignored.
    letter->spaceX = false;
    letter->set_size({5, 5, 0});
    EXPECT_FLOAT_EQ(letter->Measure(m).x, 5);

    // On a real text mesh: the font's own glyph, and the last size kept once the text is empty.
    auto* mesh = letter->Owner()->AddComponent<engine::TextMesh>();
    mesh->SetText("m");
    mesh->SetFontSize(75);
    // spaceX must be on again before the step, or the width would stay at the 5 set above.
    letter->spaceX = true;
    w.Step();
    ASSERT_NE(mesh->GetFont(), nullptr);
    const auto& glyph = mesh->GetFont()->Glyph(U'm', 75);
    EXPECT_FLOAT_EQ(letter->size().x, (glyph.advance + glyph.bearingX) / 75);
    EXPECT_FLOAT_EQ(letter->size().y, 1);
    mesh->SetText("");
    w.Step();
    EXPECT_FLOAT_EQ(letter->size().x, (glyph.advance + glyph.bearingX) / 75);
}

TEST(EqualSpacedLayout, ChildrenStepByTheirWidthsAndThePaddingFromTheAlignment) {
    struct Case {
        EqualSpacedLayout::Alignment alignment;
        float first;
    };
    // Widths 1, 2, 1 and padding 0.5 make a row 5 wide.
    const Case cases[] = {{EqualSpacedLayout::Alignment::Left, 0.5f},
                          {EqualSpacedLayout::Alignment::Center, -2},
                          {EqualSpacedLayout::Alignment::Right, -4.5f}};
    // The first position is the centre of a letter 1 wide. Left puts the row's left edge on the
    // object (0.5), Center starts at -2.5 + 0.5 = -2, and Right at -5 + 0.5 = -4.5.
    for (const Case& c : cases) {
        TestWorld w;
        auto* row = w.Create("row");
        auto* layout = row->AddComponent<EqualSpacedLayout>();
        layout->padding = {0.5f, 0, 0};
        layout->childAlignment = c.alignment;
        auto* a = Letter(w, row, {1, 0, 0});
        auto* b = Letter(w, row, {2, 0, 0});
        auto* d = Letter(w, row, {1, 0, 0});
        w.Step();
        EXPECT_FLOAT_EQ(At(a).x, c.first);
        // Neighbouring centres are half of each width plus the padding apart: 0.5 + 0.5 + 1 = 2,
        // and the same again from the second letter to the third.
        EXPECT_FLOAT_EQ(At(b).x, c.first + 2);
        EXPECT_FLOAT_EQ(At(d).x, c.first + 4);
        EXPECT_FLOAT_EQ(At(a).y, 0);
    }
    // Measured both ways the children step diagonally.
    TestWorld w;
    auto* row = w.Create("row");
    row->AddComponent<EqualSpacedLayout>();
    auto* a = Letter(w, row, {1, 1, 0});
    auto* b = Letter(w, row, {1, 1, 0});
    w.Step();
    // With the default fields, two letters of size 1 make a row 2 long, centred on the object: -1
    // + 0.5 and then 0.5, on both axes.
    EXPECT_EQ(At(a), (engine::Vector3{-0.5f, -0.5f, 0}));
    EXPECT_EQ(At(b), (engine::Vector3{0.5f, 0.5f, 0}));
}
