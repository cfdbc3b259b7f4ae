// RoundedRect's quads and their vertex channels, its fill styles, its corner hit test and its material.
#include "widgets/shapes/RoundedRect.h"

#include "engine/render/Material.h"

#include "engine/events/PointerEventData.h"

#include "support/UiScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Vector2;
using engine::Vector3;

namespace {

// Builds rounded rects in a UI scene without drawing them, so the tests read vertices, hit results
// and material directly.
class RoundedRectTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    // Built from w, so w has to stay declared before it: members are constructed in the order of
    // their declaration.
    testing_support::UiScene ui{w};

    /// A 200 × 100 rect centred on (300, 200): local x from -100 to 100, y from -50 to 50.
    RoundedRect* Make() { return ui.Graphic<RoundedRect>("rounded", 200, 150, 200, 100); }

    // Leaves out z, which differs between the quads and is checked on its own where it matters.
    static Vector2 Xy(const engine::UIVertex& v) { return {v.position.x, v.position.y}; }
};

TEST_F(RoundedRectTest, QuadsCarryTheirChannelsInShadowFillBorderOrder) {
    struct Case {
        const char* what;
        RoundedRect::FillStyle style;
        float fill;
        bool shadow, border;
        int vertices;
        // The fill quad's corners (lower-left, upper-left, upper-right, lower-right) and their uvs.
        Vector2 corners[4];
        Vector2 uvs[4];
    };
    using F = RoundedRect::FillStyle;
    // Each quad that is switched on adds four vertices, so the counts are 4, 8 or 12. A fill of
    // 0.25 keeps a quarter of the length: 50 of 200 across, from -100 to -50 forwards or from 50
    // to 100 backwards, and 25 of 100 upwards. The uvs are cut by the same share, so the image is
    // cropped instead of squeezed.
    const Case cases[] = {
        {"uncut with border", F::None, 1, false, true, 8, {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"horizontal forward at 0.25", F::HorizontalForward, 0.25f, false, true, 8,
         {{-100, -50}, {-100, 50}, {-50, 50}, {-50, -50}}, {{0, 0}, {0, 1}, {0.25f, 1}, {0.25f, 0}}},
        {"horizontal backwards at 0.25", F::HorizontalBackwards, 0.25f, false, true, 8,
         {{50, -50}, {50, 50}, {100, 50}, {100, -50}}, {{0.75f, 0}, {0.75f, 1}, {1, 1}, {1, 0}}},
        {"vertical forward at 0.25", F::VerticalForward, 0.25f, false, true, 8,
         {{-100, -50}, {-100, -25}, {100, -25}, {100, -50}}, {{0, 0}, {0, 0.25f}, {1, 0.25f}, {1, 0}}},
        {"vertical backwards at 0.25", F::VerticalBackwards, 0.25f, false, true, 8,
         {{-100, 25}, {-100, 50}, {100, 50}, {100, 25}}, {{0, 0.75f}, {0, 1}, {1, 1}, {1, 0.75f}}},
        {"border off", F::None, 1, false, false, 4, {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"shadow, border off", F::None, 1, true, false, 8, {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"shadow and border", F::None, 1, true, true, 12, {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundedRect* rect = Make();
        rect->fillStyle = c.style;
        rect->enableShadow = c.shadow;
        rect->enableBorder = c.border;
        rect->SetFillAmount(c.fill);
        const auto& mesh = rect->GetMesh();
        ASSERT_EQ(mesh.VertexCount(), c.vertices);
        ASSERT_EQ(mesh.Channels().size(), mesh.Vertices().size());
        // The shadow comes first when it is on and pushes the fill from vertex 0 to vertex 4.
        const int fill = c.shadow ? 4 : 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Xy(mesh.Vertices()[fill + k]), c.corners[k]) << k;
            EXPECT_EQ(mesh.Vertices()[fill + k].uv, c.uvs[k]) << k;
            if (c.border) {
                // The border repeats the fill's corners and uvs, so it is cut along with the fill.
                EXPECT_EQ(Xy(mesh.Vertices()[fill + 4 + k]), c.corners[k]) << k;
                EXPECT_EQ(mesh.Vertices()[fill + 4 + k].uv, c.uvs[k]) << k;
            }
        }
        // The fill's four corners carry these marks in the order lower-left, upper-left,
        // upper-right, lower-right; shadow and border vertices carry zero.
        const Vector3 marks[4] = {{1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
        for (int i = 0; i < mesh.VertexCount(); ++i) {
            const auto& ch = mesh.Channels()[i];
            EXPECT_EQ(ch.uv1, Vector2(200, 100)) << i; // the full rect, also when cut
            EXPECT_EQ(ch.uv2, Vector2(10, c.border ? 3 : 0)) << i;
            EXPECT_EQ(ch.tangent, engine::Vector4()) << i;
            const bool inFill = i >= fill && i < fill + 4;
            EXPECT_EQ(ch.normal, inFill ? marks[i - fill] : Vector3()) << i;
            // Tells the quads apart by uv3: (0, 1) for the shadow, (0, 0) for the fill and (1, 0)
            // for the border.
            const Vector2 mode = i < fill ? Vector2(0, 1) : inFill ? Vector2(0, 0) : Vector2(1, 0);
            EXPECT_EQ(ch.uv3, mode) << i;
        }
        const auto& idx = mesh.Indices();
        // Two triangles, so six indices, for each quad. With a shadow the fill's indices begin at
        // place 6 and read 4, 5, 6, 6, 7, 4.
        ASSERT_EQ(idx.size(), static_cast<std::size_t>(c.vertices / 4 * 6));
        EXPECT_EQ(idx[static_cast<std::size_t>(fill / 4 * 6)], fill); // the fill's first index
        EXPECT_EQ((std::vector<int>(idx.begin() + fill / 4 * 6, idx.begin() + fill / 4 * 6 + 6)),
                  (std::vector<int>{fill, fill + 1, fill + 2, fill + 2, fill + 3, fill}));
    }
}

TEST_F(RoundedRectTest, ShadowReachesHalfItsBlurPastEachEdgeMovedByItsOffset) {
    RoundedRect* rect = Make();
    rect->enableShadow = true;
    rect->shadowColor = engine::Color(0, 0, 0, 0.5f);
    rect->SetColor(engine::Color(1, 0, 0, 1)); // tints fill and border, not the shadow
    const auto& mesh = rect->GetMesh();
    // Half the blur of 10 widens the rect by 5 on each side, and the offset then moves it by (5,
    // -5). The left edge is -100 - 5 + 5 = -100, the bottom -50 - 5 - 5 = -60, the right 110 and
    // the top 50.
    const Vector2 expected[4] = {{-100, -60}, {-100, 50}, {110, 50}, {110, -60}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Xy(mesh.Vertices()[k]), expected[k]) << k;
        EXPECT_EQ(mesh.Vertices()[k].position.z, 10) << k;
        EXPECT_EQ(mesh.Vertices()[k].color, engine::Color(0, 0, 0, 0.5f)) << k;
    }
    EXPECT_EQ(mesh.Vertices()[4].color, engine::Color(1, 0, 0, 1));
    // The tint multiplies the colour, so the black border stays black under red, while the fill at
    // vertex 4 turns red.
    EXPECT_EQ(mesh.Vertices()[8].color, engine::Color(0, 0, 0, 1));

    rect->manualShadowScale = true;
    rect->shadowScale = 20;
    rect->applySpriteToBorder = true;
    // The mesh has already been read, so it is marked as out of date before the changed fields are
    // checked.
    rect->SetVerticesDirty();
    // The manual scale of 20 takes the place of the half blur: -100 - 20 + 5 = -115 and -50 - 20 -
    // 5 = -75.
    EXPECT_EQ(Xy(rect->GetMesh().Vertices()[0]), Vector2(-115, -75));
    EXPECT_EQ(rect->GetMesh().Vertices()[8].position.z, 1); // the border shows the sprite
}

TEST_F(RoundedRectTest, DegenerateSizesAndFieldsStillGiveFiniteVertices) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // An empty rect, a negative width, a radius far beyond half the shorter side, and a radius
        // and blur that are not numbers.
        float width, height, radius, blur;
    } cases[] = {{0, 0, 10, 10}, {-40, 30, 10, 10}, {200, 100, 1000, 10}, {200, 100, nan, nan}};
    for (const Case& c : cases) {
        RoundedRect* rect = ui.Graphic<RoundedRect>("odd", 0, 0, c.width, c.height);
        rect->roundedValue = c.radius;
        rect->shadowBlur = c.blur;
        rect->enableShadow = true;
        const auto& mesh = rect->GetMesh();
        // No quad is dropped for a degenerate rect; shadow, fill and border still give four
        // vertices each.
        ASSERT_EQ(mesh.VertexCount(), 12);
        for (int i = 0; i < mesh.VertexCount(); ++i) {
            const auto& v = mesh.Vertices()[i];
            const auto& ch = mesh.Channels()[i];
            for (float f : {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, ch.uv1.x, ch.uv1.y, ch.uv2.x, ch.uv2.y})
                EXPECT_TRUE(std::isfinite(f)) << c.width << " x " << c.height << " vertex " << i;
        }
    }
}

TEST_F(RoundedRectTest, HitsInTheCutOffCornersAreRefused) {
    // Lower-left corner at screen (300, 300): local points are screen points less (300, 300).
    RoundedRect* rect = ui.Graphic<RoundedRect>("button", 300, 300, 200, 100);
    auto hits = [&](float x, float y) { return rect->IsRaycastLocationValid({300 + x, 300 + y}); };
    // With a radius of 10 the corner's arc is centred at (10, 10). The point (1, 1) is about 12.7
    // away and is refused, while (3, 3) is about 9.9 away and just inside.
    EXPECT_FALSE(hits(1, 1));
    EXPECT_TRUE(hits(10, 1));
    EXPECT_FALSE(hits(1, 99));  // upper-left
    EXPECT_FALSE(hits(199, 99)); // upper-right
    EXPECT_FALSE(hits(199, 1)); // lower-right
    EXPECT_TRUE(hits(3, 3));    // inside the arc
    EXPECT_TRUE(hits(100, 50));

    // The radius counts as at most half the shorter side.
    rect->roundedValue = 1000;
    // The radius becomes 50, half the height, so the arc's centre moves to (50, 50). The point
    // (10, 1), accepted before, is now about 63 away. The field is read at each test, so no
    // rebuild is needed in between.
    EXPECT_FALSE(hits(10, 1));
    EXPECT_TRUE(hits(50, 50));
    EXPECT_TRUE(hits(100, 1));

    // Through the event system, a press in a corner reaches what lies below.
    rect->roundedValue = 10;
    std::vector<engine::RaycastResult> results;
    engine::PointerEventData data;
    // The same two points as above in screen coordinates, (1, 1) and (10, 1), this time through
    // the raycaster.
    data.position = {301, 301};
    ui.raycaster->Raycast(data, results);
    EXPECT_TRUE(results.empty());
    data.position = {310, 301};
    ui.raycaster->Raycast(data, results);
    ASSERT_EQ(results.size(), 1u);
}

TEST_F(RoundedRectTest, WakesWithItsMaterialAndDefaultValuesRestoreIt) {
    RoundedRect* rect = Make();
    ASSERT_NE(rect->GetMaterial(), nullptr);
    EXPECT_EQ(rect->GetMaterial()->Shader(), "UI/RoundedRect");
    // The material and several fields are moved off their defaults first, so that the checks below
    // can only pass if DefaultValues puts them back.
    rect->SetMaterial(nullptr);
    rect->roundedValue = 3;
    rect->enableShadow = true;
    rect->fillStyle = RoundedRect::FillStyle::VerticalForward;
    rect->borderColor = engine::Color::Red();
    rect->DefaultValues();
    EXPECT_EQ(rect->roundedValue, 10);
    EXPECT_FALSE(rect->enableShadow);
    EXPECT_EQ(rect->fillStyle, RoundedRect::FillStyle::None);
    EXPECT_EQ(rect->borderColor, engine::Color::Black());
    ASSERT_NE(rect->GetMaterial(), nullptr);
}

} // namespace
