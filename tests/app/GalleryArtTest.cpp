// The gallery's "Art" panel: every picture of the pack in a grid cell under its name, loaded from the
// resources and drawn offscreen.
#include "GalleryFixture.h"

#include "engine/camera/Screen.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Offscreen.h"
#include "engine/image/Sprite.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "support/GlProcess.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// Compares the panel with the picture files on disk, first through its scene objects and then
// through its pixels. SetUp leaves only this panel showing, so nothing from another panel is
// counted as a picture. The drawing test renders one frame offscreen, reads it back and looks at
// each cell's rectangle; without an OpenGL context it is skipped, while the name test still runs.
class GalleryArt : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Art");
    }
    engine::SceneObject* panel() { return Find("Art"); }
};

TEST_F(GalleryArt, EveryPictureOfThePackHasACellUnderItsName) {
    ASSERT_NE(panel(), nullptr);
    std::vector<std::string> expected;
    std::ifstream list(std::string(ZS_SOURCE_DIR) + "/tools/twemoji.tsv");
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') expected.push_back(line.substr(0, line.find('\t')));
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZS_SOURCE_DIR) + "/content/Resources/Art"))
        if (entry.path().extension() == ".svg") expected.push_back(entry.path().stem().string());
    // A list file that fails to open yields no lines, and the loop below would then pass with
    // little or nothing to check.
    ASSERT_GT(expected.size(), 40u);

    for (const auto& name : expected) {
        SCOPED_TRACE(name);
        auto* picture = Find("Art/" + name + "/Picture");
        auto* label = Find("Art/" + name + "/Name");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), name);
        const auto& sprite = picture->GetComponent<engine::Image>()->GetSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Texture()->Name(), name); // not the missing artwork
    }
}

TEST_F(GalleryArt, EveryCellDrawsItsPicture) {
    std::string why;
    auto gl = MakeOffscreen(why);
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    const int width = gl->width, height = gl->height;
    world.Step();
    gl->Draw(world.world());
    auto frame = gl->renderer.ReadPixels(0, 0, width, height);
    ASSERT_NE(frame, nullptr);
    // Sampled close to a corner of the frame, so no picture may reach that spot.
    const engine::Color32 background(frame->GetPixel(2, 2));

    int cells = 0;
    for (int i = 0; i < panel()->ChildCount(); ++i) {
        auto* cell = panel()->GetChild(i);
        SCOPED_TRACE(cell->Name());
        auto* picture = cell->Find("Picture");
        ASSERT_NE(picture, nullptr);
        const auto corners = picture->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 are opposite ones. Rounding the low edge up and the high edge down keeps
        // to pixels wholly inside: 10.3 to 90.7 scans 11 up to 89.
        const int x0 = static_cast<int>(std::ceil(corners[0].x)), y0 = static_cast<int>(std::ceil(corners[0].y));
        const int x1 = static_cast<int>(corners[2].x), y1 = static_cast<int>(corners[2].y);
        ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height && x1 - x0 > 16 && y1 - y0 > 16)
            << x0 << "," << y0 << " " << x1 << "," << y1;
        // Counts pixels that differ from the background. A 40 by 40 cell has 1600, so more than 80
        // must differ.
        int drawn = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) drawn += engine::Color32(frame->GetPixel(x, y)) != background;
        // Even the thinnest picture (a trail of puffs) covers a twentieth of its cell.
        EXPECT_GT(drawn, (x1 - x0) * (y1 - y0) / 20);
        ++cells;
    }
    // Keeps the test from passing on a panel with few or no children.
    EXPECT_GT(cells, 40);
}

} // namespace
