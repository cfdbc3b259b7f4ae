// The black test, pixels from world points, the scanline border fill against the literal queue fill,
// the area fill, and what the texture forms refuse.
#include "reading/painting/TextureExtension.h"

#include "reading/painting/PaintingMasks.h"
#include "support/TestWorld.h"

#include "engine/image/Texture2D.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;
using namespace painting_test;

// Brightness alone does not decide: {0.2, 0.2, 0.5} is dark but too blue to count, while {0.2,
// 0.2, 0.25} is close enough to grey. Alpha plays no part, since clear black is still black.
TEST(TextureExtension, IsBlackTakesDarkGreysAsBlack) {
    struct Case {
        Color color;
        bool black;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, true},  {{0.7f, 0.7f, 0.7f}, false}, {{1, 0, 0}, false},        {{0, 0, 0}, true},
        {{0.2f, 0.2f, 0.25f}, true}, {{0, 0, 0, 0}, true},        {{0.2f, 0.2f, 0.5f}, false}, {{1, 1, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextureExtension::IsBlack(c.color), c.black) << c.color.r << " " << c.color.g << " " << c.color.b;
    // The 8-bit form's quick answer agrees with the full test, near the luminance limit above all.
    std::mt19937 rng(9);
    // Green weighs most in luminance, so keeping it in 120 to 179 puts many samples close to the
    // limit, where a shortcut would first go wrong. The fixed seed repeats the same colours on
    // each run, and the assertion stops at the first mismatch instead of reporting thousands.
    for (int i = 0; i < 200000; ++i) {
        const Color32 c{static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(120 + rng() % 60),
                        static_cast<std::uint8_t>(rng() % 256), 255};
        ASSERT_EQ(TextureExtension::IsBlack(c), TextureExtension::IsBlack(Color(c))) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // For pure greys the limit is 0.6 of full scale: 0.6 * 255 = 153, so 152 is the last black
    // grey and 153 the first that is not.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(TextureExtension::IsBlack(Color32{b, b, b, 255}), v < 153) << v;
    }
}

TEST(TextureExtension, PixelFromWorldPointRoundsHalvesToEvenAndKeepsEdgesInside) {
    testing_support::TestWorld w; // captures the warning
    // The bounds are 8 by 4 units for a picture of 8 by 4 pixels, so one unit is one pixel and the
    // rounding can be read straight from the coordinates. A point at x = 8 would give column 8 and
    // is held to 7.
    const engine::Bounds bounds = engine::Bounds::FromMinMax({0, 0, 0}, {8, 4, 0});
    struct Case {
        engine::Vector3 point;
        bool inside;
        engine::Vector2Int pixel;
    } cases[] = {
        {{2.5f, 1.5f, 7}, true, {2, 2}},  // halves to even, depth ignored
        {{3.5f, 0.5f, 0}, true, {4, 0}},
        {{8, 4, 0}, true, {7, 3}},        // the right and top edges are the last column and row
        {{7.6f, 3.6f, 0}, true, {7, 3}},
        {{0, 0, 0}, true, {0, 0}},
        {{8.01f, 1, 0}, false, {0, 0}},
        {{-1, -1, 0}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        // Starting from {9, 9} proves that the output is written even on refusal: a point outside
        // leaves {0, 0}, not the caller's old value.
        engine::Vector2Int pixel{9, 9};
        EXPECT_EQ(TextureExtension::GetPixelsCoordinateFromPostion(8, 4, c.point, bounds, pixel), c.inside) << c.point.x;
        EXPECT_EQ(pixel, c.pixel) << c.point.x << "," << c.point.y;
    }
    engine::Vector2Int pixel{5, 5};
    // These bounds are built from a centre and a size, so the point lies at their centre. The
    // refusal therefore comes from the zero width, which would otherwise be a divisor.
    EXPECT_FALSE(TextureExtension::GetPixelsCoordinateFromPostion(8, 4, {0, 0, 0}, engine::Bounds({0, 0, 0}, {0, 4, 0}), pixel));
    EXPECT_EQ(pixel, (engine::Vector2Int{0, 0}));
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "no width or height"), 1);
}

TEST(TextureExtension, PointPacksYHighAndXLow) {
    const TextureExtension::Point p{-2, 300};
    // 300 is 0x012C in the high half, and -2 is 0xFFFE in the low half. The sign bits of a
    // negative x must not spill into y, and unpacking has to restore the sign.
    EXPECT_EQ(p.Packed(), 0x012CFFFEu);
    EXPECT_EQ(TextureExtension::Point::Unpack(p.Packed()), p);
}

// Compares the fill with a simple reference on 144 cases: six sizes, six rounds and four seeds
// each. The one-pixel-wide and one-pixel-high sizes test the spans at the picture's edges, where a
// neighbouring row or column is absent.
TEST(TextureExtension, ScanlineBorderFillEqualsTheQueueFill) {
    std::mt19937 rng(72);
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {1, 7}, {9, 1}, {17, 13}, {64, 64}, {300, 200}};
    int seedsOnBlack = 0;
    for (const auto& s : sizes)
        for (int round = 0; round < 6; ++round) {
            // Even rounds use noise and odd ones outlines, while rounds 3 to 5 add a stencil, so
            // both kinds of picture are filled with and without one.
            const bool noise = round % 2 == 0, withStencil = round >= 3;
            const auto picture = noise ? Noise(s.w, s.h, 0.35 + 0.05 * round, rng) : Outlines(s.w, s.h, 3 + round, rng);
            const auto stencil = Outlines(s.w, s.h, 4, rng);
            std::uniform_int_distribution<int> px(0, s.w - 1), py(0, s.h - 1);
            for (int seed = 0; seed < 4; ++seed) {
                const int x = px(rng), y = py(rng);
                const Color32 fill{static_cast<std::uint8_t>(rng() % 256), 128, 30, 255};
                // Each seed starts from fresh copies, so one fill never changes the input of the
                // next.
                auto expected = picture, actual = picture;
                QueueBorderFill(expected, s.w, s.h, x, y, fill, withStencil ? &stencil : nullptr);
                TextureExtension::FloodFillBorder({actual, s.w, s.h}, x, y, fill, withStencil ? std::span<const Color32>(stencil)
                                                                                             : std::span<const Color32>());
                ASSERT_TRUE(expected == actual) << s.w << "x" << s.h << " round " << round << " seed (" << x << ", " << y << ")";
                // With a stencil the borders are read from it and not from the picture, so a seed
                // on black has to be counted in the same place.
                seedsOnBlack += TextureExtension::IsBlack(withStencil ? stencil[y * s.w + x] : picture[y * s.w + x]);
            }
        }
    EXPECT_GT(seedsOnBlack, 5); // the cases include seeds on outlines
}

TEST(TextureExtension, AreaFillRecoloursExactlyTheSeedsColour) {
    // Two red areas split by a black line; a near-red pixel inside the left one.
    const Color32 red{255, 0, 0, 255}, nearRed{254, 0, 0, 255}, blue{0, 0, 255, 255}, darkGrey{60, 60, 60, 255};
    std::vector<Color32> pixels(10 * 4, red);
    for (int y = 0; y < 4; ++y) pixels[y * 10 + 5] = kBlack;
    pixels[1 * 10 + 2] = nearRed;
    // The span is a view of the vector, so every fill below changes pixels and the next one starts
    // from that result. The order of the calls matters.
    const PixelSpan span{pixels, 10, 4};

    auto before = pixels;
    EXPECT_EQ(TextureExtension::FloodFillArea(span, 0, 0, red), 0u); // same colour: nothing
    EXPECT_TRUE(pixels == before);

    // The left area has 5 columns of 4 rows, 20 pixels, less the near-red one, which leaves 19. A
    // difference of 1 in red is enough to keep a pixel out.
    EXPECT_EQ(TextureExtension::FloodFillArea(span, 0, 0, blue), 19u);
    EXPECT_EQ(pixels[1 * 10 + 2], nearRed);
    EXPECT_EQ(pixels[3 * 10 + 6], red);
    EXPECT_EQ(pixels[3 * 10 + 4], blue);
    // Recolouring the filled area again takes the whole of it.
    EXPECT_EQ(TextureExtension::FloodFillArea(span, 4, 3, darkGrey), 19u);
    // A dark grey fill makes the filled pixels borders for the border fill.
    EXPECT_EQ(TextureExtension::FloodFillBorder(span, 2, 1, blue), 1u);
    // Grey 60 is below the black limit of 153, so this seed is itself a border and nothing is
    // filled. The near-red pixel filled just before was enclosed by such pixels, hence its count
    // of 1.
    EXPECT_EQ(TextureExtension::FloodFillBorder(span, 0, 0, blue), 0u);
    // The right area is still red: 4 columns of 4 rows, 16 pixels, shut off by the black column.
    EXPECT_EQ(TextureExtension::FloodFillBorder(span, 9, 0, blue), 16u);
}

TEST(TextureExtension, TextureFormsFillAndRefuseWhatTheyCannot) {
    testing_support::TestWorld w;
    engine::Texture2D texture(6, 3);
    texture.Fill(Color::White());
    for (int y = 0; y < 3; ++y) texture.SetPixel(2, y, Color::Black());
    const engine::Bounds bounds = engine::Bounds::FromMinMax({0, 0, 0}, {6, 3, 0});

    TextureExtension::FloodFillAreaBorder(texture, {10, 1, 0}, bounds, Color::Red());
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "clicked postion is not in current area"), 1);
    // The point falls on pixel (4, 1), right of the black column, so the fill reaches (5, 2) but
    // not (1, 0).
    TextureExtension::FloodFillAreaBorder(texture, {4.2f, 1.1f, 0}, bounds, Color::Red());
    EXPECT_EQ(texture.GetPixel(5, 2), Color::Red());
    EXPECT_EQ(texture.GetPixel(1, 0), Color::White());

    engine::Texture2D stencil(6, 3), wrongStencil(5, 3);
    stencil.Fill({0.5f, 1, 1, 1});
    TextureExtension::FloodFillBorder(texture, 0, 0, Color::Blue(), &wrongStencil);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "stencil's size"), 1);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::White());
    TextureExtension::FloodFillBorder(texture, 0, 0, {1, 1, 1, 1}, &stencil); // the stencil has no outline
    // This pixel was black in the texture but is filled all the same, because the stencil decides
    // the borders. Under a white fill it shows the stencil's own colour, with 0.5 red stored as
    // 128.
    EXPECT_EQ(Color32(texture.GetPixel(2, 1)), (Color32{128, 255, 255, 255}));

    // One pixel past the limit, which is also the largest value a signed 16-bit half of a packed
    // Point can hold.
    engine::Texture2D tooWide(TextureExtension::kMaxSide + 1, 1);
    TextureExtension::FloodFillArea(tooWide, 0, 0, Color::Red());
    EXPECT_EQ(tooWide.GetPixel(0, 0), Color::Clear());
    engine::Texture2D gone(4, 4);
    // After this call the pixels can no longer be read, so the fill must report that and stop.
    // Each refusal is counted by its own message.
    gone.Apply(std::nullopt, true);
    TextureExtension::FloodFillBorder(gone, 0, 0, Color::Red());
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "a fill takes 1 to 32767"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "not readable"), 1);
}
