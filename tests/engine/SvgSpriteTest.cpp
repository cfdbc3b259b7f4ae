// Textures and sprites from SVG files: raster size, pivot and pixels per unit from the sidecar or the
// defaults, the missing-artwork fallback, and polygon colliders traced from the raster's alpha.
#include "engine/core/World.h"
#include "engine/image/Sprite.h"
#include "engine/physics/Colliders2D.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using testing_support::TestWorld;

namespace {

class SvgSpriteTest : public ::testing::Test {
protected:
    TestWorld world;
    std::filesystem::path root = world.TempFolder() / "content" / "Resources";

    // Content points at an empty temporary folder, so the fallback picture has to be copied in
    // from the source tree; the tests of broken documents rely on finding it there.
    SvgSpriteTest() {
        Folders::SetContent(world.TempFolder() / "content");
        Files::MakeFolder(root);
        std::filesystem::copy_file(std::filesystem::path(ZS_SOURCE_DIR) / "content/Resources/MissingArtwork_slug.png",
                                   root / "MissingArtwork_slug.png");
    }

    void Add(const std::string& file, const std::string& text) { Files::WriteText(root / file, text); }

    // The red rectangle covers the whole document, so the raster's centre must be opaque red at
    // every scale.
    static std::string Rect(int width, int height) {
        return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" + std::to_string(height) +
               "'><rect width='100%' height='100%' fill='#f00'/></svg>";
    }
};

// Without a sidecar the scale is 2, with 100 pixels a unit and a centred pivot, so the 40 x 20
// document becomes 80 x 40; a scale of 3.5 makes it 140 x 70. A sidecar with one bad value is
// dropped whole: the row with scale 0 also loses its valid 20 pixels a unit and gets 100.
TEST_F(SvgSpriteTest, SizePivotAndPixelsPerUnitComeFromTheSidecarOrTheDefaults) {
    struct Case {
        const char* sidecar; // nullptr: none
        int width, height;
        Vector2 pivot;
        float pixelsPerUnit;
        bool logged;
    } cases[] = {
        {nullptr, 80, 40, {0.5f, 0.5f}, 100, false},
        {R"({"scale": 1, "pixelsPerUnit": 20, "pivot": [0, 1]})", 40, 20, {0, 1}, 20, false},
        {R"({"scale": 3.5})", 140, 70, {0.5f, 0.5f}, 100, false},
        {"{not json", 80, 40, {0.5f, 0.5f}, 100, true},
        {R"([1, 2])", 80, 40, {0.5f, 0.5f}, 100, true},
        {R"({"scale": 0, "pixelsPerUnit": 20})", 80, 40, {0.5f, 0.5f}, 100, true},
        {R"({"scale": 1000})", 80, 40, {0.5f, 0.5f}, 100, true},
        {R"({"pixelsPerUnit": "many"})", 80, 40, {0.5f, 0.5f}, 100, true},
        {R"({"pixelsPerUnit": -5})", 80, 40, {0.5f, 0.5f}, 100, true},
        {R"({"pivot": [2, 0]})", 80, 40, {0.5f, 0.5f}, 100, true},
        {R"({"pivot": [0.5]})", 80, 40, {0.5f, 0.5f}, 100, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sidecar ? c.sidecar : "no sidecar");
        // Each case gets its own name, so neither an earlier sidecar nor an earlier load can
        // influence it.
        const std::string name = "Pic" + std::to_string(n++);
        Add(name + ".svg", Rect(40, 20));
        if (c.sidecar) Add(name + ".svg.json", c.sidecar);
        // Cleared just before the load, so the count below covers this case alone.
        world.ClearLog();
        auto sprite = Resources::Load<Sprite>(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Name(), name);
        EXPECT_EQ(sprite->Texture()->Width(), c.width);
        EXPECT_EQ(sprite->Texture()->Height(), c.height);
        EXPECT_EQ(sprite->NormalizedPivot(), c.pivot);
        EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), c.pixelsPerUnit);
        // A bad sidecar is reported once, by its own file name, and the picture still loads.
        EXPECT_EQ(world.CountLog(LogType::Error, (name + ".svg.json").c_str()), c.logged ? 1 : 0);
        // The texture alone is the same raster.
        auto texture = Resources::Load<Texture2D>(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(Color32(texture->GetPixel(c.width / 2, c.height / 2)), Color32(255, 0, 0, 255));
    }
}

TEST_F(SvgSpriteTest, ADocumentWithOnlyAViewBoxIsAsLargeAsTheBox) {
    Add("Boxed.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 36 18'><rect width='36' height='18'/></svg>");
    auto sprite = Resources::Load<Sprite>("Boxed");
    ASSERT_NE(sprite, nullptr);
    // The box of 36 x 18 stands in for the missing width and height, then the default scale of 2
    // applies.
    EXPECT_EQ(sprite->Texture()->Width(), 72);
    EXPECT_EQ(sprite->Texture()->Height(), 36);
}

TEST_F(SvgSpriteTest, UnreadableOrSizelessDocumentsLoadAsTheMissingArtworkNamingTheFile) {
    // The last one would be 18000 pixels wide at the default scale.
    const char* documents[] = {
        "this is not svg",
        "<svg xmlns='http://www.w3.org/2000/svg'><rect width='10' height='10'/></svg>", // no size at all
        "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='9000' height='10'></svg>", // too large to rasterise
    };
    int n = 0;
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        const std::string name = "Bad" + std::to_string(n++);
        Add(name + ".svg", doc);
        world.ClearLog();
        auto sprite = Resources::Load<Sprite>(name);
        // A broken document still gives a sprite, so callers have something to draw; the texture's
        // name tells that it is the fallback.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Texture()->Name(), "MissingArtwork_slug");
        // At least one, since a failure may be reported in more than one line.
        EXPECT_GE(world.CountLog(LogType::Error, (name + ".svg").c_str()), 1);
    }
}

TEST_F(SvgSpriteTest, APolygonColliderFollowsTheRastersAlpha) {
    // A right triangle filling the lower-left half of a 100 x 100 document: one world unit square at
    // 100 pixels a unit, so the traced outline holds about half a square unit.
    Add("Wedge.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                     "<path d='M0 0 L0 100 L100 100 Z' fill='#0a0'/></svg>");
    // Scale 1 keeps the raster at 100 pixels, which is one unit at the default 100 pixels a unit;
    // the default scale would double the shape's sides.
    Add("Wedge.svg.json", R"({"scale": 1})");
    auto sprite = Resources::Load<Sprite>("Wedge");
    ASSERT_NE(sprite, nullptr);
    auto* collider = world.Create("Wedge")->AddComponent<PolygonCollider2D>();
    collider->ShapeFromSprite(sprite.get());
    // The opaque area is one connected piece without holes, hence a single path.
    ASSERT_EQ(collider->PathCount(), 1);
    // With y turned up and the pivot at the centre, the corners (0, 0), (0, 100) and (100, 100)
    // come out near (-0.5, 0.5), (-0.5, -0.5) and (0.5, -0.5).
    const auto& path = collider->GetPath(0);
    // Tracing pixels may leave more than the three ideal corners, so the checks go by area and
    // position instead of exact points.
    ASSERT_GE(path.size(), 3u);
    double area = 0;
    // The shoelace sum: the modulo joins the last point to the first to close the outline. Its
    // sign depends on the winding, which is why the absolute value is compared.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vector2 a = path[i], b = path[(i + 1) % path.size()];
        area += 0.5 * (static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y);
    }
    EXPECT_NEAR(std::abs(area), 0.5, 0.05);
    // In world units (y up, the pivot at the centre) the opaque half lies below the line x + y = 0.
    for (const auto& p : path) EXPECT_LE(p.x + p.y, 0.04f) << p.x << ", " << p.y;
}

} // namespace
