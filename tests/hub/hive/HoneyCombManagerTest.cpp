// The honeycomb meter: the stored honey and its clamp, sends, drops, the cell-by-cell fill and the frame
// refill.
#include "HoneyFixture.h"

#include "hub/hive/HoneyCombSource.h"

#include "support/ScopedState.h"

#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace honey_tests;
using artifact_tests::FakeFault;

namespace {

using HoneyCombMeter = HoneyFixture;

HoneyCombSource* MakeSource(testing_support::TestWorld& tw, float amount, int* completions) {
    auto* source = tw.Create("Giver")->AddComponent<HoneyCombSource>();
    source->honeyAmount = amount;
    source->onSendingComplete.AddListener([completions] { ++*completions; });
    return source;
}

TEST_F(HoneyCombMeter, ASendFillsToTheClampAndAnEmptySendCompletesAtOnce) {
    MakeMeter(4);
    LogInWithHoney("3.9");
    tw.StepUntil([&] { return meter->filledAmount == 3.9f; }); // the frame refill shows the stored honey
    int completions = 0;

    HoneyCombSource* nothing = MakeSource(tw, 0, &completions);
    nothing->SendHoneyComb();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(meter->tweenCount, 0);
    EXPECT_FLOAT_EQ(meter->Amount(), 3.9f);
    EXPECT_EQ(ui.canvas->Find("HoneyTween(Clone)"), nullptr);

    float added = 0;
    meter->OnHoneyCombAdded.Add([&](float amount) { added = amount; });
    HoneyCombSource* source = MakeSource(tw, 0.25f, &completions);
    source->SendHoneyComb();
    EXPECT_EQ(meter->Amount(), 4.0f); // the rest of the honey is lost
    EXPECT_TRUE(meter->IsFull());
    EXPECT_EQ(added, 0.25f);
    EXPECT_EQ(meter->tweenCount, 1);
    EXPECT_NE(ui.canvas->Find("HoneyTween(Clone)"), nullptr);
    EXPECT_EQ(completions, 1); // not before the drop lands
    ASSERT_TRUE(tw.StepUntil([&] { return completions == 2; }));
    EXPECT_EQ(ServerHoney(1), "4");
    ASSERT_TRUE(tw.StepUntil([&] { return meter->filledAmount == 4.0f; }));
    EXPECT_EQ(Fill(3), 1.0f);
    tw.Step();
    EXPECT_EQ(ui.canvas->Find("HoneyTween(Clone)"), nullptr); // the drop took itself away
}

// Samples of the cells' fill after each step of 0.05 s.
struct FillTrace {
    std::vector<float> cell1, cell2;
};

TEST_F(HoneyCombMeter, FillsCellByCellAndRefillsWhenTheValueIsLowered) {
    MakeMeter(4);
    LogInWithHoney("2.25");
    meter->tweenCount = 1; // holds the frame refill back while the meter is set up by hand
    tw.Step();
    meter->honeyCombs[0]->SetFillAmount(1);
    meter->honeyCombs[1]->SetFillAmount(0.5f);
    meter->filledAmount = 1.5f;
    int fills = 0;
    meter->onFillCompleted.AddListener([&] { ++fills; });

    meter->FillMeterToCurrentHoneyAmount();
    constexpr double dt = 0.05;
    FillTrace trace;
    for (int i = 0; i < 20; ++i) {
        tw.Step(dt);
        trace.cell1.push_back(Fill(1));
        trace.cell2.push_back(Fill(2));
    }
    // Cell 1 runs linearly from 0.5 to 1 in 0.5 s; cell 2 waits for it, then 0 to 0.25 in 0.25 s with a
    // back-out ease, overshooting before it settles.
    EXPECT_NEAR(trace.cell1[4], 0.75f, 1e-4f);
    EXPECT_NEAR(trace.cell1[2], 0.65f, 1e-4f);
    EXPECT_EQ(trace.cell1[9], 1.0f);
    // Cell 2 starts in the step in which cell 1 ends and runs five steps.
    const auto start = std::find_if(trace.cell2.begin(), trace.cell2.end(), [](float f) { return f > 0; });
    ASSERT_EQ(start - trace.cell2.begin(), 9);
    const float eased = 0.25f * engine::EvaluateEase(engine::TweenEase::BackOut, 0.4f);
    EXPECT_NEAR(trace.cell2[10], eased, 1e-4f);
    EXPECT_NE(trace.cell2[12], 0.25f);
    EXPECT_EQ(trace.cell2[13], 0.25f);
    EXPECT_GT(*std::max_element(trace.cell2.begin(), trace.cell2.end()), 0.25f);
    EXPECT_EQ(trace.cell2.back(), 0.25f);
    EXPECT_EQ(Fill(3), 0.0f);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(meter->filledAmount, 2.25f);
    EXPECT_EQ(meter->tweenCount, 0);
    EXPECT_FALSE(meter->fillTween.IsRunning());

    // A lowered store empties the cells and fills them again up to the new value, without a drop.
    meter->SetAmount(0.5f);
    tw.Step(dt);
    EXPECT_EQ(Fill(1), 0.0f);
    EXPECT_EQ(Fill(2), 0.0f);
    EXPECT_LT(Fill(0), 0.5f);
    tw.Steps(30, dt);
    EXPECT_EQ(Fill(0), 0.5f);
    EXPECT_EQ(meter->filledAmount, 0.5f);
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(ServerHoney(1), "0.5");
}

TEST_F(HoneyCombMeter, TheDropHoldsBackTheRefillAndTheMeterFillsBeforeTheSendCompletes) {
    MakeMeter(3);
    LogInWithHoney("1");
    ASSERT_TRUE(tw.StepUntil([&] { return meter->filledAmount == 1.0f; }));
    int completions = 0;
    bool fillRanFirst = false;
    HoneyCombSource* source = MakeSource(tw, 0.5f, &completions);
    source->onSendingComplete.AddListener([&] { fillRanFirst = meter->fillTween.IsRunning(); });
    source->SendHoneyComb();
    tw.Steps(20); // the flight takes 0.8 s
    EXPECT_EQ(meter->filledAmount, 1.0f);
    EXPECT_EQ(Fill(1), 0.0f);
    EXPECT_FALSE(meter->fillTween.IsRunning());
    ASSERT_TRUE(tw.StepUntil([&] { return completions == 1; }));
    EXPECT_TRUE(fillRanFirst);
    ASSERT_TRUE(tw.StepUntil([&] { return meter->filledAmount == 1.5f; }));
    EXPECT_EQ(Fill(1), 0.5f);
    EXPECT_EQ(meter->tweenCount, 0);
}

// A send while the read is under way: held, then added to what the read brings (0 when it fails).
struct HeldCase {
    const char* name;
    FakeFault fault;
    const char* stored;
};

class HoneyHeldDuringRead : public HoneyFixture, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HoneyHeldDuringRead, IsAddedOnceToTheValueRead) {
    MakeMeter(4);
    cloud.SetArtifact(7, kHoneyID, "1.5");
    cloud.Fault("GET", "/artifact/" + kHoneyID, GetParam().fault, 1);
    LogIn(7);
    meter->HoneyAmount(); // the read starts
    int completions = 0;
    MakeSource(tw, 0.25f, &completions)->SendHoneyComb();
    EXPECT_EQ(meter->HeldHoney(), 0.25f);
    EXPECT_EQ(meter->Amount(), 0.25f);
    EXPECT_EQ(Artifacts().GetCache(*ZestLib::GuidUtility::TryParse(kHoneyID)), std::nullopt);
    ASSERT_TRUE(tw.StepUntil([&] { return meter->HoneyAmount().IsDataReceieved(); }));
    EXPECT_EQ(meter->HeldHoney(), 0.0f);
    EXPECT_EQ(ServerHoney(1), GetParam().stored);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "has not yet been initialized"), 0);
    ASSERT_TRUE(tw.StepUntil([&] { return completions == 1 && meter->tweenCount == 0; }));
    EXPECT_EQ(cloud.Writes(artifact_tests::FakeWriteKind::Artifact).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Reads, HoneyHeldDuringRead,
                         ::testing::Values(HeldCase{"slow", FakeFault::Delay(0.3), "1.75"},
                                           HeldCase{"failed", FakeFault::HttpError(500), "0.25"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoneyCombMeter, AMissingDropStillCompletesTheSend) {
    MakeMeter(2);
    LogInWithHoney("0");
    testing_support::ScopedContentFolder empty(tw.TempFolder()); // no "HoneyTween" there
    int completions = 0;
    MakeSource(tw, 0.5f, &completions)->SendHoneyComb();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "\"HoneyTween\" is missing"), 1);
    EXPECT_EQ(meter->Amount(), 0.5f);
    EXPECT_EQ(meter->tweenCount, 0);
    ASSERT_TRUE(tw.StepUntil([&] { return meter->filledAmount == 0.5f; })); // the frame refill shows it
    EXPECT_EQ(ServerHoney(1), "0.5");
}

TEST_F(HoneyCombMeter, WithoutCellsNothingIsStoredAndTheFillSaysWhy) {
    MakeMeter(0);
    LogInWithHoney("2");
    meter->SetAmount(1);
    EXPECT_EQ(meter->HoneyAmount().Value(), 2.0f);
    meter->FillMeterToCurrentHoneyAmount();
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "Honey Combs were null, so can't fill the meter."), 1);
}

} // namespace
