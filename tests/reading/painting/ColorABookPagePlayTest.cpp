// "ColorABookPage" played as the session plays it, with unit 1 of the course, as a child would: pick a
// pot, tap areas of the page, press done; the page's pixels take the pots' colours and the activity ends.
#include "reading/painting/FloodFillByTime.h"

#include "scripting/statemachine/StateMachine.h"
#include "support/ActivityHarness.h"

#include "engine/camera/Camera.h"
#include "engine/image/Texture2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"

#include <gtest/gtest.h>

using engine::Color32;

namespace {

struct Page {
    testing_support::ActivityHarness& h;
    FloodFillByTime* fill;

    /// A point of the drawing in its own SVG units (512 a side, y down) as a world point.
    engine::Vector3 WorldOf(float svgX, float svgY) const {
        const engine::Bounds b = fill->PaintingBoard->WorldBounds();
        return {b.Min().x + svgX / 512 * b.Size().x, b.Max().y - svgY / 512 * b.Size().y, 0};
    }
    Color32 PixelAt(float svgX, float svgY) const {
        return Color32(fill->Target()->GetPixel(static_cast<int>(svgX * 2), 1023 - static_cast<int>(svgY * 2)));
    }
    void TapPage(float svgX, float svgY) {
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(WorldOf(svgX, svgY));
        auto& w = h.world();
        w.PressPointer({screen.x, screen.y});
        w.Step();
        w.ReleasePointer();
        w.Step();
        ASSERT_TRUE(w.StepUntil([&] { return fill->ColorEditable(); }, 20));
    }
    Color32 PotColour(const std::string& name) const {
        return Color32(h.Find("Pots/Pot" + name + "/Paint")->GetComponent<engine::SpriteRenderer>()->GetColor());
    }
};

} // namespace

TEST(ColorABookPagePlay, PotsAndTapsColourTheAreasAndDoneEndsTheActivity) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("ColorABookPage", 1));
    auto* fill = h.Find("Board")->GetComponent<FloodFillByTime>();
    auto* machine = h.Find("Machine")->GetComponent<ZestLib::StateMachine>();
    ASSERT_TRUE(fill && machine);
    EXPECT_EQ(h.Find("Caption/Text")->GetComponent<engine::Text>()->GetText(), "Colour the house!");
    ASSERT_TRUE(h.world().StepUntil([&] { return machine->ActiveStateName() == "Play"; }, 30)) << machine->ActiveStateName();
    ASSERT_TRUE(fill->Target());
    EXPECT_EQ(fill->Target()->Width(), 1024);
    EXPECT_EQ(fill->Target()->Height(), 1024);
    EXPECT_EQ(fill->speed, 1000);

    Page page{h, fill};
    const Color32 white{255, 255, 255, 255};
    EXPECT_EQ(page.PixelAt(220, 180), white);

    ASSERT_TRUE(h.Tap(h.Find("Pots/PotRed")));
    page.TapPage(220, 180); // the roof
    ASSERT_TRUE(h.Tap(h.Find("Pots/PotBlue")));
    page.TapPage(400, 450); // the pond, and through the channel the flower bed
    page.TapPage(30, 30);   // the sky

    const Color32 red = page.PotColour("Red"), blue = page.PotColour("Blue");
    EXPECT_EQ(page.PixelAt(220, 180), red);
    EXPECT_EQ(page.PixelAt(130, 215), red) << "the roof's corner";
    EXPECT_EQ(page.PixelAt(130, 185), blue) << "the roof stops at its outline";
    EXPECT_EQ(page.PixelAt(400, 450), blue);
    EXPECT_EQ(page.PixelAt(100, 450), blue) << "the bed fills through the one-pixel channel";
    EXPECT_EQ(page.PixelAt(245, 449.75f), blue) << "the channel itself";
    EXPECT_EQ(page.PixelAt(30, 30), blue);
    EXPECT_EQ(page.PixelAt(430, 82), white) << "the sun is an area of its own";
    EXPECT_EQ(page.PixelAt(220, 350), white) << "the wall is untouched";
    EXPECT_EQ(page.PixelAt(250, 440), white) << "the ground is untouched";
    EXPECT_FALSE(h.Finished());

    ASSERT_TRUE(h.Tap(h.Find("Done")));
    EXPECT_TRUE(h.StepUntilFinished(30)) << machine->ActiveStateName();
    EXPECT_TRUE(h.StepUntilCompletionDelivered());
    for (const auto& entry : h.world().Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}
