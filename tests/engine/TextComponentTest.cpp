/*
 * Checks the text components' layout: wrapping and caching in a rectangle for Text, anchoring and
 * alignment around the origin for TextMesh. Setters only mark a change; Layout does the work when
 * asked and hands back the stored result while nothing has changed. LayoutCount makes that visible
 * to the tests.
 */
#include "engine/text/Text.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/RectTransform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TextComponent, LaysOutInItsRectAndOnlyAgainAfterAChange) {
    testing_support::TestWorld tw;
    auto* text = tw.Create("label")->AddComponent<Text>();
    RectTransform* rt = text->GetRectTransform();
    ASSERT_NE(rt, nullptr);
    rt->SetSizeDelta({200, 50});
    // With the pivot at the upper left, the 200 x 50 rectangle spans x from 0 to 200 and y from
    // -50 to 0, which the extents below repeat.
    rt->SetPivot({0, 1});
    text->SetFontSize(20);
    text->SetText("Hello world");

    const TextLayout& layout = text->Layout();
    // Eleven characters, but the space needs no quad.
    EXPECT_EQ(layout.QuadCount(), 10);
    EXPECT_EQ(layout.extentsMin, Vector2(0, -50));
    EXPECT_EQ(layout.extentsMax, Vector2(200, 0));
    EXPECT_NEAR(layout.characters[0].cursor.x, 0, 1e-4f);
    // Neither repeated calls nor passing frames may lay the text out again.
    for (int frame = 0; frame < 3; ++frame) {
        text->Layout();
        tw.Step();
    }
    EXPECT_EQ(text->LayoutCount(), 1u);

    // A narrower rectangle wraps the second word.
    rt->SetSizeDelta({80, 50});
    EXPECT_EQ(text->Layout().lines.size(), 2u);
    // "Hello " takes indices 0 to 5, so the second line starts at 6.
    EXPECT_EQ(text->Layout().lines[1].startCharIndex, 6);
    text->SetColor(Color::Red());
    EXPECT_EQ(text->Layout().vertices[0].color, Color::Red());
    // One layout at first, one for the width, one for the colour; the repeated calls in between
    // add none.
    EXPECT_EQ(text->LayoutCount(), 3u);
    EXPECT_EQ(text->CachedFontSize(), 20);
}

TEST(TextComponent, TextMeshAnchorPutsTheBlockAroundTheOrigin) {
    testing_support::TestWorld tw;
    auto* mesh = tw.Create("word")->AddComponent<TextMesh>();
    mesh->SetText("ab\nabcd");
    mesh->SetFontSize(30);
    mesh->SetCharacterSize(0.5f);
    struct Case {
        TextAnchor anchor;
        Vector2 min; // extents min as fractions of the block's size
    } cases[] = {
        {TextAnchor::UpperLeft, {0, -1}},
        {TextAnchor::MiddleCenter, {-0.5f, -0.5f}},
        {TextAnchor::LowerRight, {-1, 0}},
    };
    // The expected minimum is the fraction times the block's size: for MiddleCenter, half the size
    // to the left and half below.
    for (const auto& c : cases) {
        mesh->SetAnchor(c.anchor);
        const TextLayout& l = mesh->Layout();
        const Vector2 size = l.ExtentsSize();
        EXPECT_NEAR(l.extentsMin.x, c.min.x * size.x, 1e-3f);
        EXPECT_NEAR(l.extentsMin.y, c.min.y * size.y, 1e-3f);
    }
    // Right alignment ends both lines at the block's right edge.
    mesh->SetAnchor(TextAnchor::UpperLeft);
    mesh->SetAlignment(TextAlignment::Right);
    const TextLayout& l = mesh->Layout();
    // The right edge of a character: its cursor plus its advance. The line break takes index 2, so
    // "ab" ends at index 1 and "abcd" at 6.
    const auto end = [&](int i) { return l.characters[i].cursor.x + l.characters[i].advance; };
    EXPECT_NEAR(end(1), l.extentsMax.x, 1e-3f);
    EXPECT_NEAR(end(6), l.extentsMax.x, 1e-3f);
    EXPECT_NEAR(mesh->LocalBounds().Max().x, l.boundsMax.x * 0.05f, 1e-4f);
    EXPECT_TRUE(mesh->IsVisible());
    // Text without characters has nothing to draw, so the mesh must stop counting as visible.
    mesh->SetText("");
    EXPECT_FALSE(mesh->IsVisible());
}
