// Sprite sheets and mesh files as resources: named rects and pivots, an SVG's raster scale, entries that
// do not fit skipped, a picture without a list, and meshes by name.
#include "engine/render/AssetFiles.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteSheet.h"
#include "engine/storage/Folders.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed at the end of the statement, before a test loads the
// file.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST(SpriteSheet, NamedRectsAndPivotsWithAnSvgsScaleAndBadEntriesSkipped) {
    testing_support::TestWorld world;
    const auto content = world.TempFolder() / "content";
    engine::Folders::SetContent(content);
    const auto res = content / "Resources";
    Write(res / "Faces.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="20"><rect width="60" height="20" fill="#f00"/></svg>)");
    Write(res / "Faces.svg.json", R"({"scale": 4})");
    // Rects are given in the document's own 60 x 20 pixels and are multiplied by the sidecar's
    // scale of 4, so Left's width of 20 becomes 80 and Right's x of 40 becomes 160. Outside would
    // reach from 50 to 70, past the width of 60.
    Write(res / "Faces.sheet.json", R"({"pixelsPerUnit": 20, "sprites": [
        {"name": "Left", "rect": [0, 0, 20, 20], "pivot": [0, 1]},
        {"name": "Right", "rect": [40, 0, 20, 20]},
        {"name": "Outside", "rect": [50, 0, 20, 20]},
        {"rect": [0, 0, 1, 1]},
        {"name": "Bad pivot", "rect": [0, 0, 1, 1], "pivot": [0]}]})");
    const auto sprites = engine::SpriteSheet::LoadAll("Faces");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->Name(), "Left");
    EXPECT_EQ(sprites[0]->GetRect().width, 80);
    EXPECT_EQ(sprites[0]->NormalizedPivot(), engine::Vector2(0, 1));
    // Pixels per unit scale along with the rect: 80 raster pixels at 20 x 4 a unit make one unit.
    EXPECT_FLOAT_EQ(sprites[0]->GetBounds().Size().x, 1) << "20 picture pixels a unit";
    EXPECT_EQ(sprites[1]->GetRect().x, 160);
    // Right gives no pivot and gets the centre.
    EXPECT_EQ(sprites[1]->NormalizedPivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprites[0]->Texture(), sprites[1]->Texture()) << "one picture";
    // One error for each refused entry: the rect past the edge, the missing name and the pivot
    // with one number.
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 3);

    // With no sheet beside it, the whole picture becomes a single sprite named after the resource.
    Write(res / "Single.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    const auto single = engine::SpriteSheet::LoadAll("Single");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0]->Name(), "Single");
    EXPECT_TRUE(engine::SpriteSheet::LoadAll("Nothing").empty());
}

TEST(SpriteSheet, MeshFilesLoadByNameAndMalformedOnesAreRefused) {
    testing_support::TestWorld world;
    const auto content = world.TempFolder() / "content";
    engine::Folders::SetContent(content);
    Write(content / "Resources/Parts/Wing.mesh.json",
          R"({"vertices": [[0,0,0],[2,0,0],[0,1,0]], "uv": [[0,0],[1,0],[0,1]], "colors": ["#FF0000", "red", "#00F"], "triangles": [0,1,2]})");
    auto mesh = engine::Resources::Load<engine::Mesh>("Parts/Wing");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name(), "Wing");
    EXPECT_EQ(mesh->Triangles().size(), 3u);
    // Colours are accepted as six hex digits, as a name and as three hex digits; "#00F" reads as
    // full blue.
    EXPECT_EQ(mesh->Colors()[2], engine::Color::Blue());
    EXPECT_FLOAT_EQ(mesh->GetBounds().Size().x, 2);
    // In turn: a vertex with two coordinates, a triangle index of 1 when the sole vertex is 0, a
    // uv list shorter than the vertex list, and JSON that breaks off.
    for (const char* bad : {R"({"vertices": [[0,0]], "triangles": []})", R"({"vertices": [[0,0,0]], "triangles": [0,0,1]})",
                            R"({"vertices": [[0,0,0]], "uv": [], "triangles": []})", "[1, 2"}) {
        SCOPED_TRACE(bad);
        Write(content / "Resources/Bad.mesh.json", bad);
        EXPECT_EQ(engine::Resources::Load<engine::Mesh>("Bad"), nullptr);
    }
}
