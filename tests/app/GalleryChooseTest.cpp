// The "Choose" panel: a radio group of four colour swatches in two rows stepped by Next, Previous and
// Confirm, and a carousel of five vehicles on a world stage that snaps the chosen one under the marker.
#include "GalleryFixture.h"

#include "widgets/selection/DiscreteSlider.h"
#include "widgets/selection/MutuallyExclusiveSet.h"

#include "engine/text/Text.h"

#include <string>

namespace {

class GalleryChoose : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Choose");
        world.Step();
        slider = Stage("Vehicles")->GetComponent<DiscreteSlider>();
        ASSERT_NE(slider, nullptr);
        slider->OnNewSetCurrent.AddListener([this] { ++changes; });
    }
    engine::SceneObject* Stage(std::string_view path) {
        engine::SceneObject* stage = world.world().FindObject("Choose stage");
        return stage ? stage->Find(path) : nullptr;
    }
    std::string TextOf(std::string_view path) {
        world.Step(); // the bindings copy each frame
        auto* text = Find(path)->GetComponent<engine::Text>();
        return text ? text->GetText() : "";
    }
    bool Marked(std::string_view swatch) { return Find(std::string("Choose/Colours/") + std::string(swatch) + "/Mark")->ActiveSelf(); }
    std::string Vehicle() { return slider->CurrentSelection() ? slider->CurrentSelection()->Owner()->Name() : "none"; }
    float VehicleX() { return slider->CurrentSelection()->Position().x; }
    /// A screen point dx world units right of a vehicle.
    engine::Vector2 Beside(engine::SceneObject* vehicle, float dx) {
        const engine::Vector3 p = vehicle->GetTransform()->Position() + engine::Vector3(dx, 0, 0);
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    /// Swipes the current vehicle by dx world units and lets the snap end.
    void Swipe(float dx) {
        engine::SceneObject* current = slider->CurrentSelection()->Owner();
        DragThrough(current, {Beside(current, dx / 2), Beside(current, dx)});
        world.Steps(15);
    }

    DiscreteSlider* slider = nullptr;
    int changes = 0;
};

} // namespace

TEST_F(GalleryChoose, SwatchesAreChosenByTapAndByNextAndPreviousThenConfirmed) {
    // Red is selected on the first frame without a change of selection.
    EXPECT_EQ(TextOf("Choose/Choice"), "Red");
    EXPECT_TRUE(Marked("Row 1/Red"));
    Tap(Find("Choose/Colours/Row 2/Blue"));
    EXPECT_EQ(TextOf("Choose/Choice"), "Blue");
    EXPECT_TRUE(Marked("Row 2/Blue"));
    EXPECT_FALSE(Marked("Row 1/Red"));

    auto* set = Find("Choose/Colours")->GetComponent<Tessel::Tidbits::MutuallyExclusiveSet>();
    EXPECT_TRUE(set->IsLastItem()); // the rows read Red, Yellow, Green, Blue
    Tap(Find("Choose/Next"));
    EXPECT_EQ(TextOf("Choose/Choice"), "Red");
    Tap(Find("Choose/Previous"));
    Tap(Find("Choose/Previous"));
    EXPECT_EQ(TextOf("Choose/Choice"), "Green");
    EXPECT_TRUE(Marked("Row 2/Green"));
    EXPECT_FALSE(Marked("Row 2/Blue"));
    Tap(Find("Choose/Confirm"));
    EXPECT_EQ(TextOf("Choose/Choice"), "Green it is!");
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(GalleryChoose, VehiclesSwipeAndSnapUnderTheMarker) {
    const float start = Stage("Marker")->GetTransform()->Position().x;
    EXPECT_EQ(Vehicle(), "Tractor");
    EXPECT_EQ(TextOf("Choose/Vehicle"), "Tractor");

    Swipe(-0.3f); // a short swipe left brings the next one
    EXPECT_EQ(Vehicle(), "Fire engine");
    EXPECT_NEAR(VehicleX(), start, 1e-3f);
    EXPECT_EQ(TextOf("Choose/Vehicle"), "Fire engine");
    Swipe(-0.3f);
    EXPECT_EQ(Vehicle(), "Train");
    Swipe(-0.5f); // the last stays and springs back
    EXPECT_EQ(Vehicle(), "Train");
    EXPECT_NEAR(VehicleX(), start, 1e-3f);
    EXPECT_EQ(changes, 2);

    Swipe(3.4f); // a long swipe right: the one nearest the marker, and one more as the row moved right
    EXPECT_EQ(Vehicle(), "Bus");
    EXPECT_NEAR(VehicleX(), start, 1e-3f);

    world.PressPointer(ScreenPoint(slider->CurrentSelection()->Owner())); // a press without movement
    world.Step();
    world.ReleasePointer();
    world.Steps(15);
    EXPECT_EQ(Vehicle(), "Bus");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(GalleryChoose, TheStageShowsOnlyWithThePanel) {
    engine::SceneObject* stage = slider->Owner()->Parent();
    EXPECT_TRUE(stage->ActiveSelf());
    ShowOnly("Pages");
    world.Step();
    EXPECT_FALSE(stage->ActiveSelf());
    ShowOnly("Choose");
    world.Step();
    EXPECT_TRUE(stage->ActiveSelf());
}
