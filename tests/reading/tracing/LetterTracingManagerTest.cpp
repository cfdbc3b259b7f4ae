// The letter tracing manager over the content pack's letter templates: names, hints and their repeat,
// the model, resetting, and a whole letter traced by a scripted finger.
#include "TracePlayer.h"

#include "reading/tracing/LetterTracingManager.h"
#include "reading/tracing/TracingValue.h"

#include "behaviours/tweens/MoveAlongPoints.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/ColorValue.h"
#include "foundation/values/StringValue.h"

#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

using namespace tracing_test;

namespace {

// Wires a letter tracing manager to value objects, two markers and a bee that moves along points,
// then drives it through Initialize, StartNextStroke and Reset. The tests change the shared values
// before Initialize and count the manager's success and failure events and the mover's
// cancellations. Touches come from a scripted pointer, so a stroke passes through the loaded
// letter before the manager reports it.
struct Manager : ::testing::Test {
    testing_support::TestWorld w;
    engine::SceneObject* root = w.Create("Tracing");
    LetterTracingManager* m = root->AddComponent<LetterTracingManager>();
    ZestLib::StringValue* letter = Value<ZestLib::StringValue>("Letter");
    ZestLib::StringValue* type = Value<ZestLib::StringValue>("LetterType");
    ZestLib::ColorValue* tracingColor = Value<ZestLib::ColorValue>("TracingColor");
    ZestLib::BoolValue* endpoints = Value<ZestLib::BoolValue>("ShowEndpoints");
    ZestLib::BoolValue* model = Value<ZestLib::BoolValue>("ShowModel");
    ZestLib::BoolValue* interrupt = Value<ZestLib::BoolValue>("CanInterrupt");
    engine::SceneObject* start = w.Create("Start", root);
    engine::SceneObject* stop = w.Create("Stop", root);
    engine::SceneObject* bee = w.Create("Bee");
    Tessel::Tidbits::MoveAlongPoints* mover = bee->AddComponent<Tessel::Tidbits::MoveAlongPoints>();
    int succeeded = 0, failed = 0, cancelled = 0;

    template <class T>
    T* Value(const char* name) {
        return w.Create(name)->AddComponent<T>();
    }

    void SetUp() override {
        letter->value = "a";
        type->value = "transparent";
        tracingColor->value = {0, 0.5f, 1, 1};
        endpoints->value = true;
        interrupt->value = true;
        m->letter.Reset(letter);
        m->letterType.Reset(type);
        m->tracingColor.Reset(tracingColor);
        m->showStrokeEndpoints.Reset(endpoints);
        m->showStrokeModel.Reset(model);
        m->canInterruptModel.Reset(interrupt);
        m->startSprite.Reset(start);
        m->stopSprite.Reset(stop);
        // The markers are parked at places where no letter point is expected, so a test can tell
        // whether a hint has moved them and whether Reset has put them back.
        start->GetTransform()->SetPosition({-7, -7, 0});
        stop->GetTransform()->SetPosition({7, -7, 0});
        m->tracingModel.Reset(mover);
        m->tracingModelTrail.Reset(bee->AddComponent<engine::TrailRenderer>());
        m->onStrokeSucceeded.AddListener([this] { ++succeeded; });
        m->onStrokeFailed.AddListener([this] { ++failed; });
        mover->onMovementCancelled.AddListener([this] { ++cancelled; });
        w.Step();
    }

    TraceableLetter& Letter() { return *m->Letter(); }
    engine::Vector3 Where(const engine::SceneObject* o) { return o->GetTransform()->Position(); }
    engine::Vector3 Where(const TracingStrokePoint* p) { return p->Owner()->GetTransform()->Position(); }
};

} // namespace

TEST(LetterTracingNames, TheFirstCharacterPicksTheTemplate) {
    const std::pair<const char*, const char*> cases[] = {
        {"b", "Traceable_Lower_b"}, {"B", "Traceable_Upper_B"}, {"7", "Traceable_Lower_7"},
        {"Lion", "Traceable_Upper_L"}, {"", ""},
    };
    for (const auto& [letter, name] : cases) EXPECT_EQ(LetterTracingManager::TemplateName(letter), name) << letter;
}

// The two inputs end in different errors: the empty letter has no template name at all, while "q"
// gives a name for which nothing is loaded. The exact count of 1 also shows that "q" does not log
// the empty-letter message.
TEST_F(Manager, AnEmptyLetterOrAMissingTemplateIsLoggedAndLoadsNothing) {
    for (const char* bad : {"", "q"}) {
        letter->value = bad;
        m->Initialize();
        EXPECT_FALSE(m->Initialized()) << bad;
        EXPECT_EQ(m->Letter(), nullptr);
        EXPECT_FALSE(m->IsComplete());
    }
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "No letter to trace"), 1);
    EXPECT_GE(w.CountLog(engine::LogType::Error, "Traceable_Lower_q"), 1);
}

TEST_F(Manager, HintsAreShownAgainOnlyAfterMoreThanTheWait) {
    m->Initialize();
    ASSERT_TRUE(m->Initialized());
    // Initialize only loads the letter and moves the start marker under it. Tracing stays off
    // until StartNextStroke.
    EXPECT_FALSE(Letter().Enabled());
    EXPECT_EQ(start->Parent(), Letter().Owner());
    m->StartNextStroke();
    EXPECT_TRUE(Letter().Enabled());
    EXPECT_TRUE(m->WaitingForUserToStartTracing());
    EXPECT_TRUE(start->ActiveSelf());
    const engine::Vector3 at = Where(Letter().NextStrokeStartPoint());
    EXPECT_FLOAT_EQ(Where(start).x, at.x);
    EXPECT_FLOAT_EQ(Where(start).y, at.y);
    // Moving the marker away by hand makes the repeat visible, since only a new showing of the
    // hints brings it back to the stroke's start.
    start->GetTransform()->SetPosition({-7, -7, 0});
    // 20 frames of 0.25 s add up to 5 s without rounding, because 0.25 is exact in binary. The
    // wait must be exceeded, not just reached, so the marker returns one frame later, at 5.25 s.
    w.Steps(20, 0.25); // exactly the 5 s wait
    EXPECT_FLOAT_EQ(Where(start).x, -7);
    w.Step(0.25);
    EXPECT_FLOAT_EQ(Where(start).x, at.x);
}

TEST_F(Manager, AModelThatMayNotBeInterruptedKeepsTheLetterDisabledUntilItEnds) {
    model->value = true;
    interrupt->value = false;
    m->Initialize();
    m->StartNextStroke();
    EXPECT_FALSE(Letter().Enabled());
    EXPECT_FALSE(m->WaitingForUserToStartTracing());
    // More than two points means that the bee follows the stroke's shape and does not just go from
    // its start to its end.
    EXPECT_GT(mover->movementPoints.size(), 2u);
    ASSERT_TRUE(w.StepUntil([&] { return Letter().Enabled(); }, 10, 0.1));
    EXPECT_TRUE(m->WaitingForUserToStartTracing());
    // The model ran to its end by itself, and that must not be reported as a cancellation.
    EXPECT_EQ(cancelled, 0);
}

TEST_F(Manager, AnInterruptibleModelIsCancelledByTheFirstTouch) {
    model->value = true;
    m->Initialize();
    m->StartNextStroke();
    // In contrast to the uninterruptible case, the letter takes touches while the model is still
    // showing. Otherwise the press below could not cancel it.
    EXPECT_TRUE(Letter().Enabled());
    w.PressPointer(ScreenOf(Where(Letter().NextStrokeStartPoint())));
    w.Step();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(start->ActiveSelf());
}

TEST_F(Manager, ALetterTracedStrokeByStrokeResetsOnlyOnceComplete) {
    letter->value = "L";
    m->Initialize();
    m->StartNextStroke();
    ASSERT_TRUE(TraceNextStroke(w, Letter()));
    EXPECT_EQ(succeeded, 1);
    // Both hints go away once the stroke succeeds and stay hidden until the next StartNextStroke.
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_FALSE(stop->ActiveSelf());
    m->Reset(); // not complete yet: nothing happens
    // The letter survives the early Reset with its first stroke kept, so only one more stroke is
    // needed to complete it.
    ASSERT_NE(m->Letter(), nullptr);
    m->StartNextStroke();
    ASSERT_TRUE(TraceNextStroke(w, Letter()));
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(m->IsComplete());
    EXPECT_EQ(Letter().tracing->lines.size(), 2u);
    m->Reset();
    w.Step();
    EXPECT_EQ(m->Letter(), nullptr);
    EXPECT_FALSE(m->Initialized());
    // Initialize had put the start marker under the letter. Reset has to hand it back to the
    // manager's object and return the stop marker to its x of 7 from SetUp, so that both are there
    // for the next letter.
    EXPECT_EQ(start->Parent(), root);
    EXPECT_FLOAT_EQ(Where(stop).x, 7);
    letter->value = "a";
    m->Initialize(); // another letter may follow
    EXPECT_TRUE(m->Initialized());
}

TEST_F(Manager, AutoCompleteDrawsEveryStrokeAndCountsAsASuccess) {
    m->Initialize();
    m->StartNextStroke();
    m->AutoComplete();
    EXPECT_TRUE(m->IsComplete());
    // The letter has two strokes, yet success is raised once for the whole call, not once for each
    // stroke drawn.
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(Letter().tracing->lines.size(), 2u);
    // No finger trail exists here, so the line has one vertex for each stroke point, unlike a
    // traced line, whose length depends on the finger's path.
    EXPECT_EQ(Letter().tracing->lines[0].size(), Letter().Strokes()[0]->Points().size());
    EXPECT_FALSE(m->WaitingForUserToStartTracing());
}
