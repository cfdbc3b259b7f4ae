// The highlighter's authoring helpers that run without an editor.
#include "widgets/highlight/Highlighter.h"

#include "widgets/highlight/Outline.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(HighlighterTest, DivisibleByGivesTheNextMultipleNotBelow) {
    // The last two cases are the ones where a plain remainder goes astray. C++ gives −3 % 4 = −3,
    // yet the next multiple not below −3 is 0. A negative divider counts by its size, so 7 with −4
    // gives 8.
    const std::tuple<int, int, int> cases[] = {{10, 4, 12}, {12, 4, 12}, {0, 5, 0}, {1, 1, 1}, {-3, 4, 0}, {7, -4, 8}};
    for (auto [number, divider, expected] : cases) EXPECT_EQ(Highlighter::DivisibleBy(number, divider), expected) << number;
}

TEST(HighlighterTest, CopyComponentCopiesFieldsOntoAComponentOfTheSameClass) {
    testing_support::TestWorld w;
    auto* from = w.Create("From")->AddComponent<ZestLib::Outline>();
    from->lineWidth = 4;
    from->sortOrderOffset = 9;
    from->highlightColor = engine::Color::Red();
    auto* to = w.Create("To");
    // CopyComponent hands the copy back as a more general type, so the cast also checks that its
    // class is Outline. The assert stops the test before a null result is used.
    auto* copy = dynamic_cast<ZestLib::Outline*>(Highlighter::CopyComponent(*from, to));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Owner(), to);
    EXPECT_FLOAT_EQ(copy->lineWidth, 4);
    EXPECT_EQ(copy->sortOrderOffset, 9);
    EXPECT_EQ(copy->highlightColor, engine::Color::Red());
    EXPECT_EQ(Highlighter::CopyComponent(*from, to), copy); // got, not added again
}

TEST(HighlighterTest, BandMeshesLieOnOneSideOfEachPathAndAreClosed) {
    testing_support::TestWorld w;
    auto* highlighter = w.Create("Picture")->AddComponent<Highlighter>();
    // A square of side 4 is given by its four corners without repeating the first, so closing the
    // loop is left to the mesh builder.
    const std::vector<std::vector<engine::Vector3>> paths{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}};
    // The scene's root objects are counted before and after, which would reveal temporary line
    // objects left behind.
    const auto roots = w->ActiveScene()->RootCount();
    // The sides swap roles: with outside false the even vertices are the ones moved onto the path,
    // with true the odd ones.
    for (bool outside : {false, true}) {
        const auto meshes = highlighter->GetMeshesFromLineRenderer(paths, 10, outside);
        ASSERT_EQ(meshes.size(), 1u);
        const auto& vertices = meshes[0].mesh->Vertices();
        const auto& triangles = meshes[0].mesh->Triangles();
        const int n = static_cast<int>(vertices.size());
        ASSERT_EQ(n, 10); // two a point, the first repeated to close the loop
        // The vertices moved onto the path lie within the thin line's half width of it.
        for (int k = outside ? 1 : 0; k < n; k += 2) {
            const auto v = vertices[k];
            // This is the distance to the nearest of the lines x = 0, x = 4, y = 0 and y = 4. A
            // vertex at (2, 0.005) gives 0.005, which passes with a little room for rounding.
            const float toEdge = std::min({std::abs(v.x), std::abs(v.x - 4), std::abs(v.y), std::abs(v.y - 4)});
            EXPECT_LE(toEdge, 0.0051f) << k;
        }
        // Without three indices, stepping back from the end below would leave the vector.
        ASSERT_GE(triangles.size(), 3u);
        // With ten vertices the last triangle is 0, 8, 9, which joins the final pair to the first
        // vertex and closes the band.
        EXPECT_EQ(std::vector<int>(triangles.end() - 3, triangles.end()), (std::vector<int>{0, n - 2, n - 1}));
    }
    EXPECT_EQ(w->ActiveScene()->RootCount(), roots); // the baked lines are gone
}

} // namespace
