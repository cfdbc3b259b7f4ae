// The Main scene's HUD meter: it shows the student's stored honey and takes the honey an activity sends.
#include "HoneyFixture.h"

#include "hub/hive/HoneyCombSource.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"

using namespace honey_tests;

namespace {

using MainHudMeter = artifact_tests::ArtifactFixture;

TEST_F(MainHudMeter, ShowsTheStoredHoneyAndTakesAReward) {
    cloud.SetArtifact(7, kHoneyID, "2.5");
    LogIn(7);
    ASSERT_TRUE(tw->LoadScene("Main"));
    tw.Step();
    HoneyCombManager* meter = HoneyCombManager::Instance();
    ASSERT_NE(meter, nullptr);
    ASSERT_EQ(meter->Owner()->Name(), "HoneycombMeter");
    ASSERT_EQ(meter->honeyCombs.size(), 5u);
    ASSERT_TRUE(tw.StepUntil([&] { return meter->filledAmount == 2.5f; }));
    EXPECT_EQ(meter->honeyCombs[1]->FillAmount(), 1.0f);
    EXPECT_EQ(meter->honeyCombs[2]->FillAmount(), 0.5f);

    // An activity's reward, from a place in the world.
    engine::SceneObject* giver = tw.Create("Star");
    giver->GetTransform()->SetPosition({2, 1, 0});
    auto* source = giver->AddComponent<HoneyCombSource>();
    int done = 0;
    source->onSendingComplete.AddListener([&] { ++done; });
    source->SendHoneyCombFrom(giver->GetTransform());
    ASSERT_TRUE(tw.StepUntil([&] { return done == 1 && meter->filledAmount == 2.75f; }));
    EXPECT_EQ(meter->honeyCombs[2]->FillAmount(), 0.75f);
    ASSERT_TRUE(WaitForArtifactWrites(1));
    EXPECT_EQ(cloud.Artifact(7, kHoneyID), "2.75");
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "oney"), 0); // the scene's updater has its own complaints
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "rtifact"), 0);
}

} // namespace
