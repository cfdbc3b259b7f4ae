#include "support/TestWorld.h"

#include "engine/image/RenderTexture.h"
#include "engine/image/Texture2D.h"
#include "engine/video/ReadableCopy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A 3 x 2 texture whose pixel (x, y) has red 10 x + 1 and green 10 y + 1.
std::shared_ptr<Texture2D> Numbered() {
    auto t = std::make_shared<Texture2D>(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t->SetPixel(x, y, Color(Color32(static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(10 * y + 1), 0)));
    t->Apply();
    return t;
}

// Each pixel of the copy as "xy" of the source pixel it came from.
std::vector<std::vector<int>> Origins(const Texture2D& t) {
    std::vector<std::vector<int>> rows;
    for (int y = t.Height() - 1; y >= 0; --y) { // top row first, as read on screen
        rows.emplace_back();
        for (int x = 0; x < t.Width(); ++x) {
            const Color32 c(t.GetPixel(x, y));
            rows.back().push_back((c.r - 1) / 10 * 10 + (c.g - 1) / 10);
        }
    }
    return rows;
}

using Rows = std::vector<std::vector<int>>;

TEST(ReadableCopy, CopiesFlipsAndTurnsAsAsked) {
    testing_support::TestWorld w;
    const auto source = Numbered();
    struct Case {
        bool flip;
        TextureOrientation turn;
        Rows rows; // source "xy" per pixel, top row first
    };
    const Case cases[] = {
        {false, TextureOrientation::Landscape, {{1, 11, 21}, {0, 10, 20}}},
        {true, TextureOrientation::Landscape, {{0, 10, 20}, {1, 11, 21}}},
        {false, TextureOrientation::LandscapeFlipped, {{20, 10, 0}, {21, 11, 1}}},
        {false, TextureOrientation::Portrait, {{0, 1}, {10, 11}, {20, 21}}},        // clockwise: the left column on top
        {false, TextureOrientation::PortraitFlipped, {{21, 20}, {11, 10}, {1, 0}}}, // anticlockwise
        {true, TextureOrientation::Portrait, {{1, 0}, {11, 10}, {21, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turn) + (c.flip ? 10 : 0));
        auto copy = ReadableCopy(source, c.flip, c.turn);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, source);
        EXPECT_TRUE(copy->IsReadable());
        EXPECT_EQ(Origins(*copy), c.rows);
    }
}

TEST(ReadableCopy, ReadsBackWhatKeepsNoPixelsAndCopiesRenderTextures) {
    testing_support::TestWorld w;
    auto hidden = Numbered();
    hidden->Apply(std::nullopt, true);
    ASSERT_FALSE(hidden->IsReadable());
    EXPECT_EQ(ReadableCopy(hidden), nullptr); // no drawing backend holds it
    EXPECT_EQ(w.CountLog(LogType::Error, "no drawing backend"), 1);

    // With the OpenGL renderer alive its read-back serves (GLRenderTest).

    RenderTexture target(3, 2);
    target.Pixels().CopyFrom(*Numbered(), {0, 0, 3, 2}, 0, 0);
    auto fromTarget = ReadableCopy(target, false, TextureOrientation::LandscapeFlipped);
    EXPECT_EQ(Origins(*fromTarget), (Rows{{20, 10, 0}, {21, 11, 1}}));
}

} // namespace
