// The "ColorABookPage" template played headless as a child would: pick a pot, tap areas of the page,
// press done; the page's pixels take the pots' colours and "Finished" completes.
#include "reading/painting/FloodFillByTime.h"

#include "scripting/conditions/Task.h"
#include "scripting/statemachine/StateMachine.h"
#include "support/TestWorld.h"
#include "widgets/clickables/Clickable.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/image/Texture2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using engine::Color32;

namespace {

// Plays the painting template in a bare test world by sending pointer presses through the main
// camera, then reads the painted texture back. Page turns points of the drawing into world points
// for tapping and into texture pixels for checking, so both sides of the test use the drawing's
// own units. A test must first wait for the "Play" state and then pick a pot before it taps an
// area, because each fill uses the colour chosen last. Completion is read from the template's
// Finished task.
struct Page {
    testing_support::TestWorld& w;
    engine::SceneObject* root;
    FloodFillByTime* fill;

    /// The world point of a point of the drawing in its own SVG units (512 a side, y down).
    engine::Vector3 WorldOf(float svgX, float svgY) const {
        const engine::Bounds b = fill->PaintingBoard->WorldBounds();
        // World y runs up while the drawing's y runs down, so y is taken from the top edge: (256,
        // 128) is half way across and a quarter of the way down the board.
        return {b.Min().x + svgX / 512 * b.Size().x, b.Max().y - svgY / 512 * b.Size().y, 0};
    }
    Color32 PixelAt(float svgX, float svgY) const {
        // The texture has two pixels to a unit and its row 0 at the bottom, so (220, 180) reads
        // pixel (440, 663).
        return Color32(fill->Target()->GetPixel(static_cast<int>(svgX * 2), 1023 - static_cast<int>(svgY * 2)));
    }
    // Press and release each get a step of their own, so the input code sees the pointer down in
    // one frame and up in a later one.
    void TapWorld(engine::Vector3 point) {
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(point);
        w.PressPointer({screen.x, screen.y});
        w.Step();
        w.ReleasePointer();
        w.Step();
    }
    void TapPot(const std::string& name) { TapWorld(root->Find("Pots/Pot" + name)->GetTransform()->Position()); }
    void TapPage(float svgX, float svgY) {
        TapWorld(WorldOf(svgX, svgY));
        // The fill runs over several frames, and the next tap or pixel check must not come before
        // it ends. A failed assertion here leaves only this helper, and the test goes on.
        ASSERT_TRUE(w.StepUntil([&] { return fill->ColorEditable(); }, 20));
    }
    // The expected colour is read from the pot's paint in the template, so recolouring a pot there
    // does not break the test.
    Color32 PotColour(const std::string& name) const {
        return Color32(root->Find("Pots/Pot" + name + "/Paint")->GetComponent<engine::SpriteRenderer>()->GetColor());
    }
};

} // namespace

TEST(ColorABookPageTemplate, PotsAndTapsColourTheAreasAndDoneFinishes) {
    testing_support::TestWorld w;
    engine::SceneObject* root = engine::scene::InstantiateTemplate(w.world(), "ColorABookPage");
    ASSERT_NE(root, nullptr);
    auto* fill = root->Find("Board")->GetComponent<FloodFillByTime>();
    auto* machine = root->Find("Machine")->GetComponent<ZestLib::StateMachine>();
    auto* finished = root->Find("Finished")->GetComponent<Task>();
    ASSERT_TRUE(fill && machine && finished);
    ASSERT_TRUE(w.StepUntil([&] { return machine->ActiveStateName() == "Play"; }, 30)) << machine->ActiveStateName();
    ASSERT_TRUE(fill->Target());
    EXPECT_EQ(fill->Target()->Width(), 1024);
    EXPECT_EQ(fill->Target()->Height(), 1024);
    EXPECT_EQ(fill->speed, 1000);

    Page page{w, root, fill};
    const Color32 white{255, 255, 255, 255};
    EXPECT_EQ(page.PixelAt(220, 180), white);

    page.TapPot("Red");
    page.TapPage(220, 180); // the roof
    page.TapPot("Blue");
    page.TapPage(400, 450); // the pond, and through the channel the flower bed
    page.TapPage(30, 30);   // the sky

    const Color32 red = page.PotColour("Red"), blue = page.PotColour("Blue");
    EXPECT_EQ(page.PixelAt(220, 180), red);
    EXPECT_EQ(page.PixelAt(130, 215), red) << "the roof's corner";
    EXPECT_EQ(page.PixelAt(130, 185), blue) << "the roof stops at its outline";
    EXPECT_EQ(page.PixelAt(400, 450), blue);
    EXPECT_EQ(page.PixelAt(100, 450), blue) << "the bed fills through the one-pixel channel";
    // The quarter matters: 449.75 doubles to 899.5, cut to 899, which is row 124, while 450 would
    // read row 123.
    EXPECT_EQ(page.PixelAt(245, 449.75f), blue) << "the channel itself";
    EXPECT_EQ(page.PixelAt(30, 30), blue);
    EXPECT_EQ(page.PixelAt(430, 82), white) << "the sun is an area of its own";
    EXPECT_EQ(page.PixelAt(220, 350), white) << "the wall is untouched";
    EXPECT_EQ(page.PixelAt(250, 440), white) << "the ground is untouched";
    // Painting alone must not finish the activity; that is left to the tap on Done.
    EXPECT_FALSE(finished->IsComplete());

    page.TapWorld(root->Find("Done")->GetTransform()->Position());
    ASSERT_TRUE(w.StepUntil([&] { return finished->IsComplete(); }, 30)) << machine->ActiveStateName();
    for (const auto& entry : w.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}
