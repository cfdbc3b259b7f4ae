// What a finished tracing keeps: the saved JSON byte for byte, read back equal, drawn lines that follow
// their object's scale, and the empty trail that saves nothing.
#include "reading/tracing/TracingValue.h"

#include "behaviours/setters/LineRendererScale.h"

#include "engine/render/LineRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace ZestLib;

// Strokes are copied from a trail into a tracing value, whose JSON is compared with a stored file
// and then loaded into a second value. A second test covers drawing, where each kept stroke
// becomes a child line object and a trail without points leaves neither a line nor a child.
TEST(TracingSaved, TheJsonMatchesTheGoldenFileAndReadsBackEqual) {
    testing_support::TestWorld w;
    auto* trail = w.Create("trail")->AddComponent<engine::TrailRenderer>();
    trail->SetStartColor({0, 0.5f, 1, 1});
    trail->SetWidthMultiplier(0.22f);
    trail->SetNumCapVertices(4);
    trail->SetNumCornerVertices(2);
    trail->SetSortingOrder(5);
    auto* tracing = w.Create("tracing")->AddComponent<TracingValue>();
    trail->AddPositions(std::vector<engine::Vector3>{{-0.6f, 2, 0}, {-0.6f, 1.25f, 0}, {-0.6f, 0, 0}});
    tracing->AddStroke(trail, false);
    // The same trail serves both strokes. Without clearing it, the second line would begin with
    // the three points of the first.
    trail->Clear();
    trail->AddPosition({0.5f, -0.25f, 0.125f});
    tracing->AddStroke(trail, false);

    std::ifstream in(std::string(ZS_SOURCE_DIR) + "/tests/reading/tracing/golden/TracingValue.json");
    std::stringstream golden;
    golden << in.rdbuf();
    // The comparison is on text, so key order, number format and the indent of one space all
    // count. The added newline matches the end of the file.
    EXPECT_EQ(tracing->Save().dump(1) + "\n", golden.str());

    auto* copy = static_cast<TracingValue*>(ValueBase::Create(Json::parse(golden.str()), true, "copy"));
    ASSERT_NE(copy, nullptr);
    // Coordinates are compared without tolerance, so even -0.6, which has no exact binary form,
    // must survive the round trip.
    EXPECT_EQ(copy->lines, tracing->lines);
    EXPECT_EQ(copy->Save(), tracing->Save());
}

TEST(TracingSaved, DrawnLinesFollowTheirScaleAndAnEmptyTrailSavesNoLine) {
    testing_support::TestWorld w;
    auto* trail = w.Create("trail")->AddComponent<engine::TrailRenderer>();
    auto* tracing = w.Create("tracing")->AddComponent<TracingValue>();
    tracing->AddStroke(trail, true);
    EXPECT_TRUE(tracing->lines.empty());
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "without points"), 1);
    trail->AddPosition({1, 1, 0});
    tracing->AddStroke(trail, true);
    // One child after two AddStroke calls shows that the empty trail created none.
    ASSERT_EQ(tracing->Owner()->ChildCount(), 1);
    EXPECT_NE(tracing->Owner()->GetChild(0)->GetComponent<Tessel::Tidbits::LineRendererScale>(), nullptr);
    tracing->Draw(); // the first line is whole, so later drawing still works
    // Drawing again must not add a second object for the same line.
    EXPECT_EQ(tracing->Owner()->ChildCount(), 1);
}
