// The "LetterTracing" activity template played headless: the unit's letter is placed over its word, the
// bee shows each stroke, a scripted finger traces the letter and the "Finished" task completes.
#include "TracePlayer.h"

#include "reading/tracing/LetterTracingManager.h"

#include "foundation/values/TupleValue.h"
#include "scripting/conditions/Task.h"

#include "engine/physics/Colliders2D.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

using namespace tracing_test;

TEST(LetterTracingTemplate, TracingTheUnitsLetterFinishesTheActivity) {
    for (const char* unit : {R"({"Letter": "a", "Word": "ant"})", R"({"Letter": "L", "Word": "Lion"})"}) {
        testing_support::TestWorld w;
        engine::SceneObject* activity = engine::scene::InstantiateTemplate(w.world(), "LetterTracing");
        ASSERT_NE(activity, nullptr);
        activity->Find("Arguments")->GetComponent<ZestLib::TupleValue>()->Load(ZestLib::Json::parse(unit), true);
        auto* task = activity->Find("Finished")->GetComponent<Task>();
        auto* manager = activity->Find("Tracing")->GetComponent<LetterTracingManager>();
        ASSERT_TRUE(task && manager);

        ASSERT_TRUE(w.StepUntil([&] { return manager->Letter() && manager->Letter()->Enabled(); }, 20, 0.05)) << unit;
        // Over its place in the word, the word's first letter: left of the line's middle, shrunk to the text.
        const engine::Bounds box = manager->Letter()->boundsCollider->GetBounds();
        EXPECT_LT(box.center.x, -0.5f) << unit;
        EXPECT_LT(std::abs(box.center.y), 0.5f) << unit;
        EXPECT_LT(manager->Letter()->Owner()->GetTransform()->LocalScale().x, 1.0f) << unit;
        // Off the stroke's area the attempt fails once, and the hints come back.
        int failed = 0;
        manager->onStrokeFailed.AddListener([&] { ++failed; });
        const std::vector<engine::Vector3> first = NextStrokePath(*manager->Letter());
        w.PressPointer(ScreenOf(first.front()));
        w.Step();
        for (int k = 1; k <= 10; ++k) {
            w.MovePointer(ScreenOf({first.front().x, first.front().y + 0.15f * static_cast<float>(k), 0}));
            w.Step();
        }
        w.ReleasePointer();
        w.Steps(3);
        EXPECT_EQ(failed, 1) << unit;
        int strokes = 0;
        while (!task->IsComplete() && strokes < 5 && TraceNextStroke(w, *manager->Letter())) ++strokes;
        EXPECT_TRUE(manager->IsComplete()) << unit;
        EXPECT_TRUE(w.StepUntil([&] { return task->IsComplete(); }, 20, 0.05)) << unit;
        EXPECT_EQ(strokes, 2) << unit;
        EXPECT_EQ(failed, 1) << unit;
        for (const auto& entry : w.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }
}
