#include "engine/render/AssetFiles.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace engine;

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() / ("zs-render-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path / "sub");
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (path / name).string();
    }
};

} // namespace

TEST(RenderAssetFiles, TexturesSpritesAndMaterialsFromFiles) {
    testing_support::TestWorld tw;
    TempFolder folder;
    Texture2D source(6, 4);
    source.Fill(Color::Green());
    const std::string png = folder.Write("sub/leaf.png", source.EncodeToPNG());

    auto sprite = LoadSprite(png, 2);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "leaf");
    EXPECT_EQ(sprite->GetBounds().Size(), Vector3(3, 2, 0));
    EXPECT_EQ(sprite->Texture()->GetPixel(5, 3), Color::Green());

    const std::string text = R"({"shader": "Outline", "colors": {"_Color": "#FF000080", "_Edge": 5},
        "floats": {"_Width": 0.25}, "textures": {"_MainTex": "sub/leaf.png", "_Mask": "../leaf.png"}})";
    const std::string path = folder.Write("Outline.json", {text.begin(), text.end()});
    auto material = LoadMaterial(path);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Name(), "Outline");
    EXPECT_EQ(material->Shader(), "Outline");
    EXPECT_NEAR(material->GetColor().a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(material->GetFloat("_Width"), 0.25f);
    ASSERT_TRUE(material->MainTexture());
    EXPECT_EQ(material->MainTexture()->Width(), 6);
    EXPECT_EQ(material->GetTexture("_Mask"), nullptr);
    EXPECT_EQ(tw.CountLog(LogType::Error, "leaves its folder"), 1);
    EXPECT_EQ(tw.CountLog(LogType::Warning, "_Edge"), 1);

    EXPECT_FALSE(LoadTexture((folder.path / "missing.png").string()));
    EXPECT_FALSE(LoadMaterial(folder.Write("bad.json", {'[', ']'})));
}
