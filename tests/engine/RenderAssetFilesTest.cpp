/*
 * Writes small image, material and font files into a temporary content folder and loads them back
 * by name, checking the values read and what is logged for bad input. TempContent makes its folder
 * the current one when constructed, so it has to exist before the first load. The PNG comes first
 * because the material names it as its texture. The log counts cover everything since the world
 * was created, so adding a faulty file changes them.
 */
#include "engine/render/AssetFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Folders.h"
#include "engine/text/Font.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace engine;

namespace {

// A content pack in a temporary folder, made the current one for the test's length.
struct TempContent {
    std::filesystem::path path;
    TempContent() {
        // The random suffix keeps test processes running at the same time out of each other's
        // folder.
        path = std::filesystem::temp_directory_path() / ("zs-render-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path / "Resources" / "sub");
        Folders::SetContent(path);
    }
    ~TempContent() {
        std::filesystem::remove_all(path);
    }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(path / "Resources" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& name, const std::string& text) const { Write(name, std::vector<std::uint8_t>(text.begin(), text.end())); }
};

} // namespace

TEST(RenderAssetFiles, SpritesTexturesMaterialsAndFontsAsResources) {
    testing_support::TestWorld tw;
    TempContent content;
    Texture2D source(6, 4);
    source.Fill(Color::Green());
    content.Write("sub/leaf.png", source.EncodeToPNG());

    auto sprite = Resources::Load<Sprite>("sub/leaf");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "leaf");
    // 6 by 4 pixels at 100 pixels per unit. The direct load below passes 2 instead, which gives 3
    // by 2.
    EXPECT_EQ(sprite->GetBounds().Size(), Vector3(0.06f, 0.04f, 0));
    EXPECT_EQ(sprite->Texture()->GetPixel(5, 3), Color::Green());
    EXPECT_EQ(Resources::Load<Texture2D>("sub/leaf.png")->Width(), 6);
    EXPECT_EQ(LoadSprite((content.path / "Resources/sub/leaf.png").string(), 2)->GetBounds().Size(), Vector3(3, 2, 0));

    // Two entries are bad on purpose, a number as colour and a path leading out of the folder.
    // Each costs one warning and the rest still loads.
    content.Write("Outline.mat", R"({"shader": "Outline", "colors": {"_Color": "#FF000080", "_Edge": 5},
        "floats": {"_Width": 0.25}, "textures": {"_MainTex": "sub/leaf", "_Mask": "../leaf"}})");
    auto material = Resources::Load<Material>("Outline");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Name(), "Outline");
    EXPECT_EQ(material->Shader(), "Outline");
    EXPECT_NEAR(material->GetColor().a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(material->GetFloat("_Width"), 0.25f);
    ASSERT_TRUE(material->MainTexture());
    EXPECT_EQ(material->MainTexture()->Width(), 6);
    EXPECT_EQ(material->GetTexture("_Mask"), nullptr);
    EXPECT_EQ(tw.CountLog(LogType::Warning, "Refused resource name"), 1);
    EXPECT_EQ(tw.CountLog(LogType::Warning, "_Edge"), 1);

    std::filesystem::copy_file(Font::DefaultPath(), content.path / "Resources" / "Round.ttf");
    auto font = Resources::Load<Font>("Round");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Name(), "Round");

    EXPECT_FALSE(Resources::Load<Sprite>("missing"));
    // Valid JSON, but an array where an object is needed.
    content.Write("bad.mat", "[]");
    EXPECT_FALSE(Resources::Load<Material>("bad"));
    content.Write("broken.png", "not a picture");
    EXPECT_FALSE(Resources::Load<Texture2D>("broken"));
    EXPECT_EQ(tw.CountLog(LogType::Error, "image not loaded"), 1);
}
