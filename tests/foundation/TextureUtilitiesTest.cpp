#include "support/TestWorld.h"

#include "engine/image/Texture2D.h"
#include "foundation/helpers/TextureUtilities.h"

#include <gtest/gtest.h>

using ZestLib::TextureUtilities;

namespace {

// 2 x 1: red on the left, blue on the right.
std::shared_ptr<engine::Texture2D> Pair() {
    auto t = std::make_shared<engine::Texture2D>(2, 1);
    t->SetPixel(0, 0, engine::Color::Red());
    t->SetPixel(1, 0, engine::Color::Blue());
    t->Apply(std::nullopt, true); // as a camera image, not readable
    return t;
}

TEST(TextureUtilities, ConvertTextureToReadablePassesOrientationsOneToThreeAndTakesOthersAsLandscape) {
    testing_support::TestWorld w;
    auto readable = std::make_shared<engine::Texture2D>(2, 1);
    readable->SetPixel(0, 0, engine::Color::Red());
    readable->SetPixel(1, 0, engine::Color::Blue());
    struct Case {
        int orientation;
        int width;
        engine::Color first; // pixel (0, 0) of the copy
    };
    const Case cases[] = {{0, 2, engine::Color::Red()},  {1, 2, engine::Color::Blue()}, {2, 1, engine::Color::Blue()},
                          {3, 1, engine::Color::Red()},  {4, 2, engine::Color::Red()},  {-1, 2, engine::Color::Red()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        auto copy = TextureUtilities::ConvertTextureToReadable(readable, false, c.orientation);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, readable);
        EXPECT_TRUE(copy->IsReadable());
        EXPECT_EQ(copy->Width(), c.width);
        EXPECT_EQ(copy->GetPixel(0, 0), c.first);
    }
    // Pixels kept by nobody give no copy, with an error, and no crash.
    EXPECT_EQ(TextureUtilities::ConvertTextureToReadable(Pair(), true, 0), nullptr);
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 1);
    EXPECT_EQ(TextureUtilities::ConvertTextureToReadable(nullptr, false, 0), nullptr);
}

} // namespace
