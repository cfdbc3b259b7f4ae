// The beehive preview played headless: the replay list's buttons, the timer's way out, and honey sent to the
// meter.
#include "HoneyFixture.h"

#include "hub/hive/BeehiveActivityGrid.h"
#include "hub/hive/BeehiveActivityItems.h"

#include "engine/core/World.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Image.h"

#include <cmath>

using namespace honey_tests;

namespace {

// Plays the beehive preview scene headless for student 7, through taps and stepped time. SetUp
// stores honey in the fake cloud, logs in, loads the scene and finds the HUD's meter, which both
// tests then start from. One test follows honey from the stored value through a tapped send to the
// cells and back to the cloud; the other taps an activity button and then runs the timer out.
class PreviewBeehive : public artifact_tests::ArtifactFixture {
protected:
    HoneyCombManager* meter = nullptr;

    void SetUp() override {
        ArtifactFixture::SetUp();
        // The honey must be stored before the login and the scene load, so that the meter's first
        // read finds 1.9: cell 0 full and cell 1 at 0.9.
        cloud.SetArtifact(7, kHoneyID, "1.9");
        LogIn(7);
        ASSERT_TRUE(tw->LoadScene("Preview_Beehive"));
        tw.Step();
        // Checked after one step, so errors logged by the components' first frame count as well as
        // those of loading.
        for (const auto& entry : tw.Log())
            EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
        engine::SceneObject* hud = tw->FindObject("Hud");
        ASSERT_NE(hud, nullptr);
        meter = hud->GetComponentInChildren<HoneyCombManager>();
        ASSERT_NE(meter, nullptr);
        ASSERT_EQ(meter->honeyCombs.size(), 5u);
    }
    float Fill(int cell) const { return meter->honeyCombs.at(static_cast<std::size_t>(cell))->FillAmount(); }
    engine::SceneObject* Hive() { return tw->FindObject("Hive")->Find("Beehive(Clone)"); }
};

TEST_F(PreviewBeehive, TheDropFliesToTheMeterAndTheCellsFillOneByOne) {
    // The stored honey shows without a drop, one cell after the other.
    bool inOrder = true;
    ASSERT_TRUE(tw.StepUntil([&] {
        // The predicate doubles as a sampler: a single step with honey in cell 1 before cell 0 is
        // full clears the flag for good.
        if (Fill(1) > 0 && Fill(0) < 1) inOrder = false;
        return meter->filledAmount == 1.9f;
    }));
    EXPECT_TRUE(inOrder);
    EXPECT_NEAR(Fill(1), 0.9f, 1e-5f);

    engine::SceneObject* send = tw->FindObject("SendHoney");
    ASSERT_NE(send, nullptr);
    tw.Tap(send);
    engine::SceneObject* drop = meter->honeycombCanvasParent->Owner()->Find("HoneyTween(Clone)");
    ASSERT_NE(drop, nullptr);
    const engine::Vector3 target = meter->honeyCombs.back()->Owner()->GetTransform()->Position();
    auto distance = [&] { return (drop->GetTransform()->Position() - target).Magnitude(); };
    const float start = (send->GetTransform()->Position() - target).Magnitude();
    // Few enough steps to keep the drop in flight; it removes itself after landing, and the
    // pointer must not be used then.
    tw.Steps(20);
    EXPECT_LT(distance(), start * 0.9f);
    EXPECT_LT(drop->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(meter->filledAmount, 1.9f); // nothing fills while the drop flies

    inOrder = true;
    ASSERT_TRUE(tw.StepUntil([&] {
        if (Fill(2) > 0 && Fill(1) < 1) inOrder = false;
        // The send adds 0.25 to 1.9, a float sum, hence the tolerance. Cell 1 takes 0.1 of it and
        // cell 2 the other 0.15.
        return std::fabs(meter->filledAmount - 2.15f) < 1e-5f;
    }));
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(Fill(1), 1.0f);
    EXPECT_NEAR(Fill(2), 0.15f, 1e-5f);
    EXPECT_EQ(tw->FindObject("HoneyTween(Clone)"), nullptr);
    // Writes go through a queue, so the cloud's value is read only once one has been delivered.
    ASSERT_TRUE(WaitForArtifactWrites(1));
    EXPECT_EQ(cloud.Artifact(7, kHoneyID), "2.15");
}

TEST_F(PreviewBeehive, AThumbnailRaisesItsItemAndTheTimerEndsInTheWayOut) {
    engine::SceneObject* hive = Hive();
    ASSERT_NE(hive, nullptr);
    auto* grid = hive->GetComponentInChildren<BeehiveActivityGrid>();
    ASSERT_NE(grid, nullptr);
    const auto& items = grid->activityItems->items;
    ASSERT_GE(items.size(), 7u);
    ASSERT_EQ(grid->Buttons().size(), items.size());

    std::vector<ActivityItem> chosen;
    grid->onActivityChosen.AddListener([&](const ActivityItem& item) { chosen.push_back(item); });
    // Buttons stand in item order, so index 3 is the fourth fixed game, whose picture name differs
    // from its code.
    engine::SceneObject* button = grid->Buttons()[3].Get();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->Find("Thumbnail")->GetComponent<engine::Image>()->GetSprite(),
              nullptr); // "SS_Razedovedavi"
    tw.Tap(button);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].InteractionCode, "Razedovedavi");

    engine::SceneObject* bar = hive->Find("TimerBar/Fill");
    ASSERT_NE(bar, nullptr);
    tw.Steps(360, 0.25); // 90 s
    EXPECT_NEAR(bar->GetComponent<engine::Image>()->FillAmount(), 0.5f, 0.01f);
    EXPECT_FALSE(hive->Find("WayOut")->ActiveSelf());
    // Another 91 s makes 181 s, just past the 180 s limit.
    tw.Steps(364, 0.25);
    EXPECT_FALSE(hive->Find("Activities")->ActiveSelf());
    EXPECT_TRUE(hive->Find("WayOut")->ActiveSelf());
    EXPECT_EQ(bar->GetComponent<engine::Image>()->FillAmount(), 1.0f);
}

} // namespace
