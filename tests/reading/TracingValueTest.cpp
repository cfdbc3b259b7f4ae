// Tracing values: strokes taken from trails, the JSON round trip, drawing as line renderers.
#include "reading/tracing/TracingValue.h"

#include "engine/render/LineRenderer.h"
#include "engine/transform/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace ZestLib;

TEST(TracingValueForm, StrokesRoundTripAndDraw) {
    testing_support::TestWorld w;
    auto* trail = w.Create("trail")->AddComponent<engine::TrailRenderer>();
    trail->SetStartColor({1, 0, 0, 1});
    trail->SetWidthMultiplier(0.25f);
    trail->SetSortingOrder(4);
    trail->AddPosition({1, 2, 0});
    auto* tracing = w.Create("tracing")->AddComponent<TracingValue>();
    tracing->AddStroke(trail, true);
    ASSERT_EQ(tracing->lines.size(), 1u);
    EXPECT_EQ(tracing->lines[0].size(), 2u); // a dot is still a line
    EXPECT_EQ(tracing->Owner()->ChildCount(), 1);

    const Json saved = tracing->Save();
    EXPECT_EQ(saved["color"], "FF0000FF");
    EXPECT_TRUE(saved["lines"][0].is_string());
    auto* copy = static_cast<TracingValue*>(ValueBase::Create(saved, true, "copy"));
    EXPECT_EQ(copy->Save(), saved);
    EXPECT_EQ(copy->sortOrder, 4);

    copy->Owner()->GetTransform()->SetLocalPosition({1, 0, 0});
    copy->Draw();
    ASSERT_EQ(copy->Owner()->ChildCount(), 1);
    auto* line = copy->Owner()->GetChild(0)->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPosition(0).x, 0.0f); // world (1, 2) seen from the value at x = 1
    EXPECT_EQ(line->WidthMultiplier(), 0.25f);

    copy->lines.insert(copy->lines.begin(), std::vector<engine::Vector3>{});
    copy->Draw();
    EXPECT_EQ(copy->Owner()->ChildCount(), 1); // an empty first line draws nothing and keeps what was drawn

    copy->Load(Json(5), false);
    EXPECT_TRUE(copy->lines.empty());
    EXPECT_EQ(copy->Save()["color"], "FFFFFFFF");
}
