/*
 * Checks where layout groups and fitters put and size their rects. A test builds a parent with
 * plain boxes, adds the layout component, sets it up and steps the world once, since the layout is
 * read only after a step. ExpectCells then measures the children against the parent's top-left
 * corner and compares them, in child order, with cells worked out by hand. Later changes to a
 * component or its children need a further step before they are measured.
 */
#include "support/UiScene.h"

#include "engine/ui/Fitters.h"
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using testing_support::TestWorld;
using testing_support::UiScene;

namespace {

// A child's top-left corner and size, measured from the parent's top-left corner, y down.
struct Cell {
    float x, y, w, h;
};

// World corners run from bottom left through top left and top right. Corner 1 is therefore the
// origin of the cell, and y is subtracted the other way round to make it grow downwards.
Cell Measure(const RectTransform* child, const RectTransform* parent) {
    const auto c = child->GetWorldCorners();
    const auto p = parent->GetWorldCorners();
    return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

void ExpectCells(const SceneObject* parent, const std::vector<Cell>& expected) {
    const auto* prt = parent->GetTransform()->AsRect();
    // Stops here on a mismatch, because the loop indexes the expected cells by child number.
    ASSERT_EQ(parent->ChildCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const Cell got = Measure(parent->GetChild(i)->GetTransform()->AsRect(), prt);
        EXPECT_NEAR(got.x, expected[i].x, 1e-3f) << "child " << i;
        EXPECT_NEAR(got.y, expected[i].y, 1e-3f) << "child " << i;
        EXPECT_NEAR(got.w, expected[i].w, 1e-3f) << "child " << i;
        EXPECT_NEAR(got.h, expected[i].h, 1e-3f) << "child " << i;
    }
}

class UILayout : public ::testing::Test {
protected:
    // The children all start in the same place, so any spread that is measured comes from the
    // layout.
    SceneObject* Parent(float w, float h, int children, float childW = 30, float childH = 20) {
        auto* p = ui.Box("group", 0, 0, w, h);
        for (int i = 0; i < children; ++i)
            ui.Box("c" + std::to_string(i), 0, 0, childW, childH, p);
        return p;
    }
    TestWorld t;
    UiScene ui{t};
};

TEST_F(UILayout, GridCellPositionsForEachConstraint) {
    // With padding 10 on the left and 5 at the top, columns start at 10, 10 + 50 + 5 = 65 and so
    // on, and rows at 5, 50 and 95. Two fixed columns need three rows for five children; two fixed
    // rows need three columns. The centred block starts at 10 + (290 − 105) / 2 = 102.5 and 5 +
    // (190 − 130) / 2 = 35.
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        TextAnchor align;
        std::vector<Cell> cells;
    } cases[] = {
        {GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         TextAnchor::UpperLeft,
         {{10, 5, 50, 40}, {65, 5, 50, 40}, {10, 50, 50, 40}, {65, 50, 50, 40}, {10, 95, 50, 40}}},
        {GridLayoutGroup::Constraint::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         {{10, 5, 50, 40}, {65, 5, 50, 40}, {120, 5, 50, 40}, {10, 50, 50, 40}, {65, 50, 50, 40}}},
        // 290 wide after padding: five 50-wide cells with 5 between fit on one row.
        {GridLayoutGroup::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         {{10, 5, 50, 40}, {65, 5, 50, 40}, {120, 5, 50, 40}, {175, 5, 50, 40}, {230, 5, 50, 40}}},
        // The 105 x 130 block centred in 290 x 190.
        {GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         TextAnchor::MiddleCenter,
         {{102.5f, 35, 50, 40},
          {157.5f, 35, 50, 40},
          {102.5f, 80, 50, 40},
          {157.5f, 80, 50, 40},
          {102.5f, 125, 50, 40}}},
    };
    for (auto& k : cases) {
        auto* p = Parent(300, 200, 5);
        auto* grid = p->AddComponent<GridLayoutGroup>();
        grid->SetPadding({10, 0, 5, 5});
        grid->SetCellSize({50, 40});
        grid->SetSpacing({5, 5});
        grid->SetConstraint(k.constraint);
        // The flexible case has no count to set; its 0 just marks that.
        if (k.count) grid->SetConstraintCount(k.count);
        grid->SetChildAlignment(k.align);
        t.Step();
        ExpectCells(p, k.cells);
        t->DestroyImmediate(p);
    }
}

TEST_F(UILayout, GridRelaysOutWhenAChildIsAddedAndClampsItsCount) {
    auto* p = Parent(300, 200, 1);
    auto* grid = p->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // A count of 0 is raised to 1, since a grid needs at least one column.
    grid->SetConstraintCount(0);
    EXPECT_EQ(grid->ConstraintCount(), 1);
    grid->SetCellSize({50, 40});
    t.Step();
    // Nothing tells the grid about the new child; adding it must be enough to have the layout
    // redone in the next step.
    ui.Box("late", 0, 0, 10, 10, p);
    t.Step();
    ExpectCells(p, {{0, 0, 50, 40}, {0, 40, 50, 40}});
    // One column of two 40-high cells, without spacing.
    EXPECT_EQ(grid->PreferredSize(), Vector2(50, 80));
}

TEST_F(UILayout, VerticalGroupWithFitterStacksAndSizesItsRect) {
    auto* p = Parent(200, 10, 3, 30, 20);
    p->GetChild(1)->GetTransform()->AsRect()->SetSizeDelta({30, 40});
    auto* group = p->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({5, 5, 10, 10});
    group->SetSpacing(4);
    // The group sets the children's width, 200 − 5 − 5 = 190, but leaves their heights alone, so
    // the middle child keeps its 40.
    group->SetChildControl(true, false);
    group->SetChildForceExpand(true, false);
    // The group supplies the preferred height and the fitter applies it, growing the parent from
    // 10 to 108. The rows then start at 10, 10 + 20 + 4 = 34 and 34 + 40 + 4 = 78.
    auto* fitter = p->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    t.Step();
    EXPECT_NEAR(p->GetTransform()->AsRect()->GetRect().height, 10 + 20 + 4 + 40 + 4 + 20 + 10, 1e-3f);
    ExpectCells(p, {{5, 10, 190, 20}, {5, 34, 190, 40}, {5, 78, 190, 20}});
}

TEST_F(UILayout, HorizontalGroupAlignsOrSharesFreeSpace) {
    auto* p = Parent(200, 100, 2, 30, 20);
    auto* group = p->AddComponent<HorizontalLayoutGroup>();
    // Without expansion the two children stay together, 60 wide, against the right edge: 200 − 60
    // = 140. Vertically they are centred at (100 − 20) / 2 = 40.
    group->SetChildForceExpand(false, false);
    group->SetChildAlignment(TextAnchor::MiddleRight);
    t.Step();
    ExpectCells(p, {{140, 40, 30, 20}, {170, 40, 30, 20}});
    group->SetChildForceExpand(true, false); // two 100-wide slots, children at their slot's right
    t.Step();
    ExpectCells(p, {{70, 40, 30, 20}, {170, 40, 30, 20}});
}

TEST_F(UILayout, AspectRatioFitterModes) {
    auto* parent = ui.Box("parent", 0, 0, 400, 200);
    auto* o = ui.Box("child", 0, 0, 100, 100, parent);
    auto* rt = o->GetComponent<RectTransform>();
    auto* fitter = o->AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(2);
    struct Case {
        AspectRatioFitter::AspectMode mode;
        // The parent is itself 2:1, so at ratio 2 fitting and enveloping agree. Ratio 1 below
        // separates them: fitting takes the shorter side, 200, and enveloping the longer, 400.
        Vector2 size;
    } cases[] = {
        {AspectRatioFitter::AspectMode::FitInParent, {400, 200}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, {400, 200}},
    };
    for (auto& k : cases) {
        fitter->SetAspectMode(k.mode);
        t.Step();
        EXPECT_EQ(rt->GetRect().Size(), k.size);
    }
    fitter->SetAspectRatio(1);
    fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    t.Step();
    EXPECT_EQ(rt->GetRect().Size(), Vector2(200, 200));
    fitter->SetAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    t.Step();
    EXPECT_EQ(rt->GetRect().Size(), Vector2(400, 400));
    // Width is now the input, and it is still the 400 left by the envelope step, so ratio 4 gives
    // a height of 100. Running this case on its own would start from another width.
    fitter->SetAspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    fitter->SetAspectRatio(4);
    t.Step();
    EXPECT_EQ(rt->GetRect().Size(), Vector2(400, 100));
}

} // namespace
