/*
 * Exercises image data from encoded bytes to sampled pixels: codec round trips, texture storage
 * and upload regions, atlas packing, sprite geometry and reads from a render texture. Textures
 * with a known colour at each pixel go in, and the results are compared exactly, or within a
 * tolerance where a format loses precision. Refused input matters as much as accepted input: tests
 * that count log entries create a TestWorld first, then check both the unchanged result and the
 * number of errors. Coordinates start at the bottom left throughout.
 */
#include "engine/image/ImageCodec.h"
#include "engine/image/RenderTexture.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureAtlas.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Red follows x and green follows y, so a flipped or swapped axis changes the pixels. Blue is
// fixed at 7, which means no pixel equals the all-zero colour; the atlas test relies on that. The
// casts wrap at 256, so red repeats values from x = 26 (260 becomes 4).
std::shared_ptr<Texture2D> Gradient(int w, int h, TextureFormat f = TextureFormat::RGBA32) {
    auto t = std::make_shared<Texture2D>(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color(Color32{std::uint8_t(x * 10), std::uint8_t(y * 20), 7, std::uint8_t(255 - x)}));
    return t;
}

} // namespace

TEST(ImageCodec, PngRoundTripKeepsPixelsAndBottomLeftOrigin) {
    auto source = Gradient(5, 3);
    const auto png = source->EncodeToPNG();
    ASSERT_EQ(SniffImage(png), ImageFileKind::Png);
    auto back = Texture2D::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->GetPixels32(), source->GetPixels32());
    // The file stores the top row first; the texture's row 0 is the bottom one.
    auto image = DecodePng(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[1], 2 * 20); // green of (0, top row = y 2)
}

TEST(ImageCodec, JpgRoundTripIsClose) {
    auto source = std::make_shared<Texture2D>(16, 16, TextureFormat::RGB24);
    // A flat colour leaves only the loss from compression and rounding, and 0.02 allows about five
    // steps of 255.
    source->Fill(Color(0.8f, 0.4f, 0.2f));
    auto back = Texture2D::Decode(source->EncodeToJPG(95));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Format(), TextureFormat::RGB24);
    const Color c = back->GetPixel(8, 8);
    EXPECT_NEAR(c.r, 0.8f, 0.02f);
    EXPECT_NEAR(c.g, 0.4f, 0.02f);
    EXPECT_NEAR(c.b, 0.2f, 0.02f);
}

TEST(ImageCodec, RefusesOversizedAndBrokenImages) {
    testing_support::TestWorld tw;
    // Both images hold 40 x 30 = 1200 pixels. Each case sets one limit just below what is needed:
    // width 39, height 29 or 1199 pixels in total. Limits exactly equal to the image are accepted
    // further down, so the bounds are inclusive.
    const auto png = Gradient(40, 30)->EncodeToPNG();
    const auto jpg = Gradient(40, 30)->EncodeToJPG();
    struct Case {
        const std::vector<std::uint8_t>* bytes;
        DecodeLimits limits;
    } cases[] = {
        {&png, {39, 100, 1 << 20}}, {&png, {100, 29, 1 << 20}}, {&png, {100, 100, 1199}},
        {&jpg, {39, 100, 1 << 20}}, {&jpg, {100, 100, 1199}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeImage(*c.bytes, c.limits, &error));
        EXPECT_NE(error.find("size limit"), std::string::npos) << error;
    }
    EXPECT_TRUE(DecodeImage(png, {40, 30, 1200}));

    auto cut = png;
    cut.resize(cut.size() / 2);
    // 0xFF 0xD8 is the JPEG start marker, so this junk looks like a JPEG at first glance and must
    // fail later, in the decoding itself.
    std::vector<std::uint8_t> junk(64, 0xFF);
    junk[1] = 0xD8;
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->Fill(Color::Red());
    for (const auto* bytes : {&cut, &junk}) EXPECT_FALSE(texture->LoadImage(*bytes));
    // A failed load leaves the old size and pixels in place, and each of the two failures logs one
    // error.
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->GetPixel(1, 1), Color::Red());
    EXPECT_EQ(tw.CountLog(LogType::Error, "image not loaded"), 2);
}

TEST(Texture2D, FormatsStorePixels) {
    const Color c(0.25f, 0.5f, 0.75f, 0.125f);
    for (auto f : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::RGBAFloat}) {
        Texture2D t(3, 2, f);
        t.SetPixel(2, 1, c);
        const Color back = t.GetPixel(2, 1);
        // Eight-bit channels may be off by half a step, 0.5 / 255, while the float format must
        // return the value exactly.
        const float tolerance = f == TextureFormat::RGBAFloat ? 0 : 0.5f / 255;
        EXPECT_NEAR(back.r, c.r, tolerance);
        EXPECT_NEAR(back.b, c.b, tolerance);
        // RGB24 stores no alpha, so alpha reads as 1. For the same reason an untouched pixel is
        // opaque black there and clear in the other formats.
        EXPECT_NEAR(back.a, f == TextureFormat::RGB24 ? 1.0f : c.a, tolerance);
        EXPECT_EQ(t.GetPixel(0, 0), f == TextureFormat::RGB24 ? Color::Black() : Color::Clear());
        // Reads clamp to the edge, writes outside are dropped.
        EXPECT_EQ(t.GetPixel(9, 9), t.GetPixel(2, 1));
        t.SetPixel(-1, 0, Color::White());
        t.SetPixel(3, 0, Color::White());
        // Had the write at x = -1 been clamped like a read, (0, 0) would now be white and differ
        // from its untouched neighbour.
        EXPECT_EQ(t.GetPixel(0, 0), t.GetPixel(1, 0));
    }
}

TEST(Texture2D, BlocksAndApplyDirtyRegion) {
    testing_support::TestWorld tw;
    Texture2D t(4, 4, TextureFormat::RGBAFloat);
    const std::vector<Color> block{Color::Red(), Color::Green(), Color::Blue(), Color::White(), Color::Black(), Color::Clear()};
    // The rectangle is x, y, width, height, and the block fills it row by row from the bottom. Its
    // fourth colour, white, therefore starts the second row at (1, 3).
    t.SetPixels({1, 2, 3, 2}, block);
    EXPECT_EQ(t.GetPixel(1, 2), Color::Red());
    EXPECT_EQ(t.GetPixel(3, 2), Color::Blue());
    EXPECT_EQ(t.GetPixel(1, 3), Color::White());
    EXPECT_EQ(t.GetPixels({1, 2, 3, 2}), block);
    t.SetPixels({2, 2, 3, 2}, block); // sticks out: refused
    // 2 + 3 reaches column 5 of 4, and the whole block is dropped, not clipped. A partial write
    // would have put red here.
    EXPECT_EQ(t.GetPixel(2, 2), Color::Green());
    EXPECT_EQ(tw.CountLog(LogType::Error, "outside"), 1);

    t.Apply(RectInt{1, 1, 1, 1});
    // Clipped to the 4x4 texture this region is {3, 3, 1, 1}. Joined with the earlier {1, 1, 1,
    // 1}, the smallest rectangle around both is {1, 1, 3, 3}.
    t.Apply(RectInt{3, 3, 5, 5});
    EXPECT_EQ(t.PendingUpload(), (RectInt{1, 1, 3, 3}));
    EXPECT_EQ(t.TakePendingUpload(), (RectInt{1, 1, 3, 3}));
    // The pending region was taken just before, so the full rectangle comes from this call alone.
    // Apply without a region marks the entire texture.
    t.Apply();
    EXPECT_EQ(t.TakePendingUpload(), (RectInt{0, 0, 4, 4}));
    EXPECT_EQ(t.ApplyCount(), 3u);

    // The second argument gives up reading from the CPU side; later reads return a default colour
    // and log an error instead of old pixels.
    t.Apply(std::nullopt, true);
    EXPECT_FALSE(t.IsReadable());
    EXPECT_EQ(t.GetPixel(1, 2), Color());
    EXPECT_EQ(tw.CountLog(LogType::Error, "not readable"), 1);
}

TEST(Texture2D, PointAndBilinearSampling) {
    Texture2D t(2, 1, TextureFormat::RGBAFloat);
    // With two texels across, the centres lie at u = 0.25 and 0.75. Bilinear sampling at 0.375 is
    // a quarter of the way between them: 0.375 * 2 - 0.5 = 0.25.
    t.SetPixels(std::vector<Color>{Color::Black(), Color::White()});
    t.SetFilterMode(FilterMode::Point);
    EXPECT_EQ(t.Sample(0.49f, 0.5f), Color::Black());
    EXPECT_EQ(t.Sample(0.51f, 0.5f), Color::White());
    // u = 1 would index texel 2, one past the end, so it must clamp to the last texel.
    EXPECT_EQ(t.Sample(1.0f, 0.5f), Color::White());
    t.SetFilterMode(FilterMode::Bilinear);
    EXPECT_NEAR(t.Sample(0.5f, 0.5f).r, 0.5f, 1e-6f);
    EXPECT_NEAR(t.Sample(0.375f, 0.5f).r, 0.25f, 1e-6f);
    EXPECT_EQ(t.Sample(0.25f, 0.5f), Color::Black()); // a texel centre
    EXPECT_EQ(t.Sample(0.0f, 0.5f), Color::Black());  // clamped at the edge
}

TEST(TextureAtlas, KeepsPaddingAndRefusesWhatDoesNotFit) {
    testing_support::TestWorld tw;
    // The packer takes raw pointers, so this vector has to keep the textures alive while they are
    // in use.
    std::vector<std::shared_ptr<Texture2D>> owned{Gradient(10, 10), Gradient(6, 12), Gradient(12, 3), Gradient(5, 5)};
    std::vector<const Texture2D*> inputs;
    for (auto& t : owned) inputs.push_back(t.get());
    const int padding = 2;
    auto packed = PackTextures(inputs, padding, 64);
    ASSERT_TRUE(packed);
    const auto& atlas = *packed->texture;
    EXPECT_LE(atlas.Width(), 64);
    ASSERT_EQ(packed->rects.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const RectInt r = packed->rects[i];
        EXPECT_EQ(r.width, inputs[i]->Width());
        EXPECT_EQ(r.height, inputs[i]->Height());
        EXPECT_TRUE(Inside(r, {0, 0, atlas.Width(), atlas.Height()}));
        EXPECT_EQ(atlas.GetPixels(r), inputs[i]->GetPixels()) << i;
        for (std::size_t j = i + 1; j < inputs.size(); ++j) {
            // Grown by the padding, no two rectangles overlap.
            const RectInt a{r.x, r.y, r.width + padding, r.height + padding};
            const RectInt o = packed->rects[j];
            EXPECT_TRUE(IsEmpty(Intersect(a, {o.x, o.y, o.width + padding, o.height + padding}))) << i << " " << j;
        }
    }
    // Padding pixels stay clear.
    int clear = 0;
    // Since gradient pixels are never all zero, the clear ones are exactly those outside the
    // packed rectangles, which cover 100 + 72 + 36 + 25 = 233 pixels.
    for (const Color32& c : atlas.GetPixels32()) clear += c == Color32{0, 0, 0, 0};
    int covered = 0;
    for (auto& r : packed->rects) covered += r.width * r.height;
    EXPECT_EQ(clear, atlas.Width() * atlas.Height() - covered);

    // A 16x16 holds two 8x8 side by side without padding, not with it.
    auto a = Gradient(8, 8), b = Gradient(8, 8);
    std::vector<const Texture2D*> two{a.get(), b.get()};
    auto tight = PackTextures(two, 0, 16);
    ASSERT_TRUE(tight);
    // 128 is 16 x 8 or 8 x 16, so the atlas shrinks to what is used and the test accepts either
    // layout.
    EXPECT_EQ(tight->texture->Width() * tight->texture->Height(), 128);
    EXPECT_FALSE(PackTextures(two, 1, 16)); // 8 + 1 + 8 > 16 either way
    auto big = Gradient(17, 1);
    std::vector<const Texture2D*> tooBig{big.get()};
    EXPECT_FALSE(PackTextures(tooBig, 0, 16));
    std::vector<const Texture2D*> missing{a.get(), nullptr};
    EXPECT_FALSE(PackTextures(missing, 0, 16));
    // One error each for the pair that does not fit, the texture wider than the limit and the null
    // entry.
    EXPECT_EQ(tw.CountLog(LogType::Error, "PackTextures"), 3);
}

TEST(Sprite, CreateGivesRectPivotAndBounds) {
    testing_support::TestWorld tw;
    auto texture = Gradient(64, 32);
    // The pivot is a fraction of the rectangle: 0.25 * 32 = 8 pixels from its left edge. At 10
    // pixels per unit the bounds run from -8 / 10 = -0.8 to 24 / 10 = 2.4 across and up to 20 / 10
    // = 2. The UVs divide by the texture size: 16 / 64, 32 / 64 and 20 / 32.
    auto sprite = Sprite::Create(texture, Rect(16, 0, 32, 20), {0.25f, 0}, 10);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Pivot(), Vector2(8, 0));
    const Bounds b = sprite->GetBounds();
    EXPECT_EQ(b.Min(), Vector3(-0.8f, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2.4f, 2, 0));
    EXPECT_EQ(sprite->UvRect(), Rect(0.25f, 0, 0.5f, 0.625f));

    // Each refusal has its own cause: no texture, a right edge at 40 + 32 = 72 beyond 64, zero
    // width, and zero pixels per unit, which would divide by zero.
    EXPECT_FALSE(Sprite::Create(nullptr, Rect(0, 0, 1, 1)));
    EXPECT_FALSE(Sprite::Create(texture, Rect(40, 0, 32, 20)));
    EXPECT_FALSE(Sprite::Create(texture, Rect(0, 0, 0, 20)));
    EXPECT_FALSE(Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 0));
    EXPECT_EQ(tw.CountLog(LogType::Error, "Sprite.Create"), 4);
}

TEST(RenderTexture, ReadPixelsCopiesFromTheActiveTarget) {
    testing_support::TestWorld tw;
    Texture2D into(4, 4);
    into.ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(tw.CountLog(LogType::Error, "no render texture"), 1);
    {
        // The block ends the target's life while it is still active. The check after it expects
        // destruction to clear the active target, so no dangling pointer stays behind.
        RenderTexture target(8, 8);
        target.Clear(Color::Blue());
        target.Pixels().SetPixel(5, 6, Color::Red());
        RenderTexture::SetActive(&target);
        // The source corner (4, 5) lands on (1, 1), so the red pixel at (5, 6) arrives one further
        // each way, at (2, 2).
        into.ReadPixels(Rect(4, 5, 2, 2), 1, 1);
        EXPECT_EQ(into.GetPixel(2, 2), Color::Red());
        EXPECT_EQ(into.GetPixel(1, 1), Color::Blue());
        EXPECT_EQ(into.GetPixel(0, 0), Color::Clear());
        // 7 + 2 = 9 passes the 8-pixel edge, so the read is refused with an error.
        into.ReadPixels(Rect(7, 7, 2, 2), 0, 0);
        EXPECT_EQ(tw.CountLog(LogType::Error, "outside the render texture"), 1);
    }
    EXPECT_EQ(RenderTexture::Active(), nullptr);
}
