// The gallery's "Highlight" panel played as a child would: a cat held, flashed, pulsed three times and
// stopped; its outline shown, pulsed and traced; a spline region outlined; a row of cards blinking for a
// second; a star pulsing to yellow.
#include "GalleryFixture.h"

#include "engine/image/Texture2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

#include "widgets/highlight/FillHighlight.h"
#include "widgets/highlight/Outline.h"
#include "widgets/shapes/CustomRegion.h"

#include <cstdlib>
#include <fstream>
#include <string>

using engine::Color;

namespace {

// Taps the Highlight panel's buttons and samples sprite colours and outline lines frame by frame
// to follow each effect through its course. Buttons are UI objects under "Panels", while the
// things they highlight live under the root "Highlight stage". Fades are judged on a single
// channel, blue or alpha, and times rest on 60 steps making one second. The last test draws the
// world offscreen and counts green pixels, and is skipped where no OpenGL context can be made.
constexpr Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

class GalleryHighlight : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Highlight");
        world.Step();
    }
    engine::SceneObject* Button(std::string_view name) { return Find("Highlight/" + std::string(name)); }
    engine::SceneObject* OnStage(std::string_view name) {
        engine::SceneObject* stage = world.world().FindObject("Highlight stage");
        return stage ? stage->Find(name) : nullptr;
    }
    // The sprite and the outline sit on the same "Animal" object, so the fill and outline tests
    // act on one cat.
    engine::SpriteRenderer* Cat() { return OnStage("Animal")->GetComponent<engine::SpriteRenderer>(); }
    ZestLib::Outline* CatOutline() { return OnStage("Animal")->GetComponent<ZestLib::Outline>(); }
    // Part frames are cut off by the cast; Wait(0.5) is 30 steps.
    void Wait(double seconds) { world.Steps(static_cast<int>(seconds * 60)); }
    // True only when there is at least one line and all are enabled. Without the empty check, an
    // outline that built no lines would pass as shown.
    static bool Shown(const ZestLib::Outline& outline) {
        for (auto& line : outline.outlines)
            if (!line->Enabled()) return false;
        return !outline.outlines.empty();
    }
};

TEST_F(GalleryHighlight, TheCatIsHeldFlashedPulsedThreeTimesAndStopped) {
    engine::SpriteRenderer* cat = Cat();
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(cat->GetSprite(), nullptr);
    // Read before any highlight starts, as the later checks compare against it.
    const Color rest = cat->GetColor();
    const Color green = ZestLib::kDefaultHighlightColor;

    Tap(Button("Hold"));
    EXPECT_EQ(cat->GetColor(), green);
    Wait(1);
    EXPECT_EQ(cat->GetColor(), green);
    Tap(Button("Stop"));
    EXPECT_EQ(cat->GetColor(), rest);

    Tap(Button("Flash"));
    // Both start at the opposite end of the range, so the first sample replaces them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        lowest = std::min(lowest, cat->GetColor().b);
        highest = std::max(highest, cat->GetColor().b);
    }
    EXPECT_NEAR(lowest, green.b, 0.02f); // the flash reaches the green and the rest colour in a cycle
    EXPECT_NEAR(highest, rest.b, 0.02f);
    Tap(Button("Stop"));
    EXPECT_EQ(cat->GetColor(), rest);

    Tap(Button("Pulse \u00d73"));
    // Three fades from green to the rest colour, a second each: each new pulse drops back to the green.
    const double started = engine::Time::TimeSinceStart();
    // Starts at 1 because the tap has already begun the first pulse. Later pulses show as a sudden
    // fall in blue of more than 0.3, so three pulses give two falls; a one-second fade moves a
    // channel by only about 1/60 a frame.
    int pulses = 1;
    float last = cat->GetColor().b;
    EXPECT_NEAR(last, green.b, 0.05f);
    // Ends on the first frame at exactly the rest colour; the cap of 200 frames leaves a margin
    // over the 180 that three seconds take.
    for (int i = 0; i < 200 && cat->GetColor() != rest; ++i) {
        world.Step();
        if (cat->GetColor().b < last - 0.3f) ++pulses;
        last = cat->GetColor().b;
    }
    EXPECT_EQ(pulses, 3);
    EXPECT_EQ(cat->GetColor(), rest);
    EXPECT_NEAR(engine::Time::TimeSinceStart() - started, 3, 0.1);

    // Stopped mid-way, the running fade ends on the rest colour and no further pulse starts.
    Tap(Button("Pulse \u00d73"));
    Wait(0.5);
    Tap(Button("Stop"));
    // With the half second before the stop this makes 1.05 seconds, just past the end of a
    // one-second fade.
    Wait(0.55);
    EXPECT_EQ(cat->GetColor(), rest);
    // Two seconds, as long as the two remaining pulses would have lasted.
    for (int i = 0; i < 120; ++i) {
        world.Step();
        ASSERT_EQ(cat->GetColor(), rest);
    }
}

TEST_F(GalleryHighlight, TheCatsOutlineIsShownPulsedAndTraced) {
    ZestLib::Outline* outline = CatOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->Enabled());
    Tap(Button("Show outline"));
    ASSERT_TRUE(Shown(*outline));
    EXPECT_GT(outline->outlines[0]->PositionCount(), 8); // the cat's shape, not its square
    Tap(Button("Hide outline"));
    EXPECT_FALSE(outline->Enabled());
    for (auto& line : outline->outlines) EXPECT_FALSE(line->Enabled());

    Tap(Button("Pulse outline"));
    EXPECT_TRUE(Shown(*outline));
    Wait(0.5);
    // Half a second in, the alpha is about half; the tolerance of 0.1 allows for some six frames
    // of a one-second fade.
    EXPECT_NEAR(outline->outlines[0]->StartColor().a, 0.5f, 0.1f);
    Wait(0.6);
    for (auto& line : outline->outlines) EXPECT_FALSE(line->Enabled());

    Tap(Button("Trace"));
    engine::SceneObject* animal = OnStage("Animal");
    // Traced lines are not in the outline's own list: they are children of the animal named
    // "Highlight", so they are collected by name.
    std::vector<engine::LineRenderer*> traced;
    for (auto& child : animal->Children())
        if (child->Name() == "Highlight") traced.push_back(child->GetComponent<engine::LineRenderer>());
    ASSERT_FALSE(traced.empty());
    // The first point is repeated at the end, which closes the loop.
    EXPECT_EQ(traced[0]->Positions().front(), traced[0]->Positions().back());
    Tap(Button("Hide outline"));
    // Hiding removes the traced children altogether, whereas the outline's own lines are kept and
    // disabled.
    for (auto& child : animal->Children()) EXPECT_NE(child->Name(), "Highlight");
}

TEST_F(GalleryHighlight, TheRegionIsOutlinedAlongItsCurve) {
    engine::SceneObject* region = OnStage("Region");
    ASSERT_NE(region, nullptr);
    auto* outline = region->GetComponent<ZestLib::Outline>();
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->outlines.size(), 1u);
    EXPECT_TRUE(Shown(*outline));
    // The line has one position for each spline point, and it is shown without any button being
    // tapped.
    EXPECT_EQ(outline->outlines[0]->PositionCount(), static_cast<int>(region->GetComponent<CustomRegion>()->splinePoints.size()));
    EXPECT_EQ(outline->outlines[0]->StartColor(), outline->highlightColor);
}

TEST_F(GalleryHighlight, TheCardsBlinkForASecondThenTheirGlowsAreClear) {
    engine::SceneObject* glows = Find("Highlight/Glows");
    ASSERT_NE(glows, nullptr);
    auto alpha = [&](int i) { return glows->GetChild(i)->GetComponent<engine::Image>()->GetColor().a; };
    EXPECT_EQ(alpha(0), 0);
    Tap(Button("Blink cards"));
    int toggles = 0;
    // Read after the tap, so a glow already switched on by it is not counted as a toggle.
    float last = alpha(0);
    // 90 frames are a second and a half, leaving half a second after the blinking for the glows to
    // clear.
    for (int i = 0; i < 90; ++i) {
        world.Step();
        if (alpha(0) != last) ++toggles;
        last = alpha(0);
    }
    EXPECT_GE(toggles, 3);
    for (int i = 0; i < glows->ChildCount(); ++i) EXPECT_EQ(alpha(i), 0);
}

TEST_F(GalleryHighlight, TheStarPulsesToYellowAndBack) {
    auto* star = OnStage("Star")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(star, nullptr);
    // The smallest distance between the star's blue and yellow's 0.0157 (4 of 255). It starts at
    // 1, the widest gap possible between two channel values.
    float closest = 1;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        closest = std::min(closest, std::abs(star->GetColor().b - kYellow.b));
    }
    EXPECT_LT(closest, 0.05f);
    float farthest = 0;
    // A second window after the first, so the return to a high blue is seen after the yellow was
    // reached. The star pulses unprompted, with no tap.
    for (int i = 0; i < 100; ++i) {
        world.Step();
        farthest = std::max(farthest, star->GetColor().b);
    }
    EXPECT_GT(farthest, 0.9f);
}

TEST_F(GalleryHighlight, TheShownOutlineIsDrawnInGreenAroundTheCat) {
    std::string why;
    auto gl = MakeOffscreen(why);
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    auto greenPixels = [&] {
        gl->Draw(world.world());
        auto frame = gl->renderer.ReadPixels(0, 0, gl->width, gl->height);
        // When this variable holds a path, the frame is saved there. The second call overwrites
        // the first, so the file left behind shows the outlined cat.
        if (const char* out = std::getenv("ZS_HIGHLIGHT_PNG")) {
            const auto png = frame->EncodeToPNG();
            std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        int n = 0;
        const engine::Vector2 at = ScreenPoint(OnStage("Animal"));
        // Only a square of 180 × 180 pixels centred on the cat is counted.
        for (int y = static_cast<int>(at.y) - 90; y < at.y + 90; ++y)
            for (int x = static_cast<int>(at.x) - 90; x < at.x + 90; ++x) {
                const engine::Color32 c(frame->GetPixel(x, y));
                // The comparison adds 1 for a strongly green pixel and 0 for any other.
                n += c.g > 200 && c.r < 120 && c.b < 100;
            }
        return n;
    };
    world.Step();
    // Green already inside the square is measured first, so only what the outline adds counts
    // towards the 100 pixels.
    const int before = greenPixels();
    Tap(Button("Show outline"));
    world.Step();
    EXPECT_GT(greenPixels(), before + 100);
}

} // namespace
