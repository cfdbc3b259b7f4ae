// "Painting" played as the session plays it, by pointer as a child would: strokes on the cat, a fill
// with the bucket, done; the painting reaches the fake cloud as the PNG of what the screen showed.
#include "reading/painting/PaintingManager.h"
#include "reading/painting/PaintingThemes.h"

#include "scripting/statemachine/StateMachine.h"
#include "support/ActivityHarness.h"

#include "foundation/helpers/Guid.h"
#include "learning/service/ArtifactManager.h"

#include "engine/camera/Camera.h"
#include "engine/image/Texture2D.h"
#include "engine/painting/PaintingCanvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"

#include <gtest/gtest.h>

using engine::Color32;

namespace {

// The ID under which the finished painting is looked up, both in the fake cloud and in the local
// artifact cache.
const char* const kRedArtifact = "3ebe15af-2ea1-5168-8698-632add2d251a";

// Each character adds six bits, and a byte is taken off the top as soon as eight are waiting. "TW"
// gives 19 and 22, so bits is 19 * 64 + 22 = 1238 with count 12, and 1238 >> 4 = 77 is the first
// byte. Characters outside the alphabet, such as padding and line breaks, are skipped, and
// leftover bits at the end are dropped.
std::vector<std::uint8_t> FromBase64(std::string_view text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const auto d = digits.find(c);
        if (d == std::string::npos) continue;
        // Bits already used are never cleared. They move up and out of the unsigned value, and the
        // cast to one byte cuts off what remains of them.
        bits = (bits << 6) | static_cast<unsigned>(d);
        if ((count += 6) >= 8) out.push_back(static_cast<std::uint8_t>(bits >> (count -= 8)));
    }
    return out;
}

// Lets a test work in the drawing's own coordinates, for pointer input as well as for reading
// paint. It holds a reference to the harness, which must outlive it.
struct Painting {
    testing_support::ActivityHarness& h;
    engine::PaintingCanvas* canvas;

    /// A point of the drawing in its own SVG units (1024 x 768, y down) on screen.
    engine::Vector2 ScreenOf(float svgX, float svgY) const {
        // The bounds are read on every call, so the result follows the board's present place and
        // size. World y grows upwards while SVG y grows downwards, hence the subtraction from the
        // top edge: (512, 384) lands on the middle of the board.
        const engine::Bounds b = canvas->Owner()->GetComponent<engine::SpriteRenderer>()->WorldBounds();
        const engine::Vector3 world{b.Min().x + svgX / 1024 * b.Size().x, b.Max().y - svgY / 768 * b.Size().y, 0};
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Color32 PaintAt(float svgX, float svgY) const {
        // The paint starts with the bottom row, so y is flipped: SVG y 470 is row 767 - 470 = 297.
        // Fractions are cut off, and the point must lie inside 1024 x 768 because nothing checks
        // it.
        return canvas->Paint()[static_cast<std::size_t>(767 - static_cast<int>(svgY)) * 1024 + static_cast<std::size_t>(svgX)];
    }
    // Press, moves and release each get a step of their own, so every point arrives as a separate
    // frame. A single point makes a press and release on the spot, which is how the fill is
    // triggered. The list must not be empty, as its first point is read unconditionally.
    void Drag(std::initializer_list<engine::Vector2> svgPoints) {
        auto& w = h.world();
        auto it = svgPoints.begin();
        w.PressPointer(ScreenOf(it->x, it->y));
        w.Step();
        for (++it; it != svgPoints.end(); ++it) {
            w.MovePointer(ScreenOf(it->x, it->y));
            w.Step();
        }
        w.ReleasePointer();
        w.Step();
    }
};

} // namespace

TEST(PaintingPlay, StrokesAndAFillArePaintedAndDoneSavesThePainting) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("Painting", 1));
    auto* machine = h.Find("Machine")->GetComponent<ZestLib::StateMachine>();
    auto* canvas = h.Find("Board")->GetComponent<engine::PaintingCanvas>();
    ASSERT_TRUE(machine && canvas);
    ASSERT_TRUE(h.world().StepUntil([&] { return machine->ActiveStateName() == "Play"; }, 30)) << machine->ActiveStateName();
    EXPECT_EQ(h.Find("Caption/Layout/Text")->GetComponent<engine::Text>()->GetText(), "Colour the cat red.");
    EXPECT_FALSE(h.Find("Wheel")->ActiveSelf()) << "the red unit has no wheel";
    const auto* theme = h.Find("Background")->GetComponent<ColorAndSayThemeManager>();
    ASSERT_EQ(theme->backgrounds.size(), 3u);
    EXPECT_TRUE(std::all_of(theme->backgrounds.begin(), theme->backgrounds.end(), [](const auto& s) { return s != nullptr; }));
    ASSERT_EQ(canvas->Width(), 1024);
    ASSERT_EQ(canvas->Height(), 768);
    // Taken from the canvas instead of being written out as a number, so the checks follow
    // whatever red the unit sets.
    const Color32 red = canvas->PaintColor();
    EXPECT_EQ(Color32(h.Find("Current Colour")->GetComponent<engine::SpriteRenderer>()->GetColor()), red);

    Painting p{h, canvas};
    // Across the body, through its outline, into the ground: only the body takes the paint.
    p.Drag({{420, 470}, {520, 470}, {620, 470}, {800, 470}, {900, 470}});
    EXPECT_EQ(p.PaintAt(470, 470), red);
    // No pointer event falls at x 700: it lies between the moves to 620 and 800, so it is red only
    // if the gap of 180 units was painted through.
    EXPECT_EQ(p.PaintAt(700, 470), red) << "painted all along the fast drag";
    EXPECT_EQ(p.PaintAt(880, 470), Color32(255, 255, 255, 255)) << "outside the outline it started in";

    ASSERT_TRUE(h.Tap(h.Find("Tools/Bucket")));
    EXPECT_EQ(canvas->GetMode(), engine::PaintingCanvas::Mode::Fill);
    p.Drag({{100, 700}}); // the ground
    EXPECT_EQ(p.PaintAt(100, 700), red);
    // Far from the tapped point at x 100, and so reached only by the fill spreading through the
    // ground.
    EXPECT_EQ(p.PaintAt(960, 700), red);
    EXPECT_EQ(p.PaintAt(100, 100), Color32(255, 255, 255, 255)) << "the sky is another area";
    EXPECT_FALSE(h.Finished());

    // Kept before Done is tapped, so the uploaded painting can be compared with what the screen
    // showed at that moment.
    const auto shown = canvas->Result()->GetPixels32();
    ASSERT_TRUE(h.Tap(h.Find("Done")));
    EXPECT_TRUE(h.StepUntilFinished(30)) << machine->ActiveStateName();
    EXPECT_TRUE(h.StepUntilCompletionDelivered());

    // The upload is awaited separately, with its own limit of 10, since a delivered completion
    // does not by itself show that the artifact has arrived.
    ASSERT_TRUE(h.world().StepUntil([&] { return h.cloud().Artifact(h.kStudentID, kRedArtifact).has_value(); }, 10));
    auto sent = engine::Texture2D::Decode(FromBase64(*h.cloud().Artifact(h.kStudentID, kRedArtifact)));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->GetPixels32(), shown);
    const auto cached = ZestLib::ArtifactManager::Instance()->GetCacheBinary(*ZestLib::GuidUtility::TryParse(kRedArtifact));
    ASSERT_TRUE(cached);
    // Compares decoded pixels, not PNG bytes, so this checks that the cache and the cloud hold the
    // same picture whatever their encoding.
    EXPECT_EQ(engine::Texture2D::Decode(*cached)->GetPixels32(), sent->GetPixels32());
    for (const auto& entry : h.world().Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

TEST(PaintingPlay, TheFreeUnitShowsTheWheelAndItsColoursPaint) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("Painting", 2));
    auto* machine = h.Find("Machine")->GetComponent<ZestLib::StateMachine>();
    auto* canvas = h.Find("Board")->GetComponent<engine::PaintingCanvas>();
    ASSERT_TRUE(h.world().StepUntil([&] { return machine->ActiveStateName() == "Play"; }, 30));
    EXPECT_TRUE(h.Find("Wheel")->ActiveSelf());
    auto* blue = h.Find("Wheel/Colour Blue");
    ASSERT_TRUE(h.Tap(blue));
    // The expected colour is read from the tapped object's own sprite, so what the child sees on
    // the wheel must be what the canvas paints with.
    const Color32 expected(blue->GetComponent<engine::SpriteRenderer>()->GetColor());
    EXPECT_EQ(canvas->PaintColor(), expected);
    ASSERT_TRUE(h.Tap(h.Find("Tools/Eraser")));
    EXPECT_EQ(canvas->PaintColor(), Color32(255, 255, 255, 255));
    ASSERT_TRUE(h.Tap(h.Find("Tools/Brush Large")));
    // Picking a brush ends erasing: the blue chosen before the eraser comes back without another
    // tap on the wheel, and the brush size is set as well.
    EXPECT_EQ(canvas->PaintColor(), expected);
    EXPECT_FLOAT_EQ(canvas->BrushSize(), 48);
    ASSERT_TRUE(h.Tap(h.Find("Done")));
    EXPECT_TRUE(h.StepUntilFinished(30));
}

TEST(PaintingPlay, ThePagesShowOneRandomTheme) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("ColorABookPage", 1));
    h.world().Steps(2);
    int shown = 0;
    // Each ActiveSelf() adds 0 or 1, so the sum is the number of visible themes. It must be 1
    // whichever theme was drawn.
    for (const char* name : {"Themes/Theme Sun", "Themes/Theme Rainbow", "Themes/Theme Snow"}) shown += h.Find(name)->ActiveSelf();
    EXPECT_EQ(shown, 1);
}
