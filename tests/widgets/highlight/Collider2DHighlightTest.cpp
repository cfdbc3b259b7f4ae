// Collider2DHighlight: closed lines copied from its template along a target's polygon paths, removed by name.
#include "widgets/highlight/Collider2DHighlight.h"

#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

// Follows one highlight from creation to removal. The target stands away from the origin so that
// path coordinates, which are local to it, can be told from world positions.
TEST(Collider2DHighlightTest, EachPathBecomesAClosedLineUnderTheTargetEvenBeforeStart) {
    testing_support::TestWorld w;
    auto* host = w.Create("Highlighter")->AddComponent<Collider2DHighlight>();
    host->lineWidth = 0.05f;
    host->highlightSortOrder = 30;
    auto* target = w.Create("Target");
    target->GetTransform()->SetPosition({2, 1, 3});
    auto* collider = target->AddComponent<engine::PolygonCollider2D>();
    collider->SetPath(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    collider->SetPath(1, {{2, 2}, {3, 2}, {3, 3}});

    host->CreateHighlight(target); // in the frame it was added: the template is made on demand
    std::vector<engine::LineRenderer*> lines;
    for (auto& child : target->Children())
        if (child->Name() == "Highlight") lines.push_back(child->GetComponent<engine::LineRenderer>());
    ASSERT_EQ(lines.size(), 2u);
    // The four corners become five points, the first repeated at the end to close the line. The z
    // of 3 comes from the target's position, while x and y stay as in the path.
    const std::vector<Vector3> square{{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}, {0, 0, 3}};
    EXPECT_EQ(lines[0]->Positions(), square);
    // Three corners and the closing point.
    EXPECT_EQ(lines[1]->PositionCount(), 4);
    EXPECT_EQ(lines[1]->GetPosition(3), lines[1]->GetPosition(0));
    EXPECT_EQ(lines[0]->SortingOrder(), 30);
    // The host was given no colour, so this is its default.
    EXPECT_EQ(lines[0]->StartColor(), engine::Color::Magenta());
    EXPECT_FLOAT_EQ(lines[0]->EndWidth(), 0.05f);
    EXPECT_EQ(lines[0]->Owner()->GetTransform()->Position(), Vector3(2, 1, 3));

    engine::SceneObject* line = w->FindObject("Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Parent(), nullptr);
    w.Step();
    EXPECT_EQ(host->Template(), line->GetComponent<engine::LineRenderer>()); // Start made no second one

    // A child with another name must survive the removal.
    auto* keep = w.Create("Keep", target);
    host->RemoveHighlight(target);
    w.Step();
    ASSERT_EQ(target->ChildCount(), 1);
    EXPECT_EQ(target->GetChild(0), keep);

    auto* bare = w.Create("No collider");
    // Without a collider there is no path to copy, so nothing is added.
    host->CreateHighlight(bare);
    EXPECT_EQ(bare->ChildCount(), 0);
}

} // namespace
