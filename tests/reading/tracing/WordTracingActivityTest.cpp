// The word-tracing activity as the session plays it: launched with a unit of the course ("cat", "coat"),
// the word fitted, each letter traced in turn by a scripted finger through the main camera, ended on
// "Finished".
#include "TracePlayer.h"

#include "reading/tracing/LetterTracingManager.h"
#include "reading/tracing/WordTracingSizing.h"

#include "scripting/conditions/Block.h"
#include "scripting/templates/TemplatedCallBlockSequence.h"

#include "engine/audio/AudioSource.h"
#include "foundation/helpers/TextExtensions.h"

#include "support/ActivityHarness.h"

#include <gtest/gtest.h>

using namespace tracing_test;

namespace {

struct Unit {
    int number;
    std::string word;
};

class WordTracingActivity : public ::testing::TestWithParam<Unit> {};

} // namespace

TEST_P(WordTracingActivity, TracingTheWordLetterByLetterEndsTheActivity) {
    const Unit unit = GetParam();
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("WordTracing", unit.number));
    engine::Ref<WordTracingSizing> sizing(h.Find("Line")->GetComponent<WordTracingSizing>());
    engine::Ref<ZestLib::TemplatedCallBlockSequence> sequence(h.Find("Letters")->GetComponent<ZestLib::TemplatedCallBlockSequence>());
    ASSERT_TRUE(sizing && sequence);
    ASSERT_TRUE(h.world().StepUntil([&] { return sizing->IsFinished; }, 20));
    engine::Text* word = sizing->word.Get();
    EXPECT_EQ(word->GetText(), unit.word);
    EXPECT_EQ(word->GetColor().a, 1);
    // Its natural size is below the minimum area: it was grown.
    EXPECT_GT(word->Owner()->GetTransform()->LocalScale().x, 1);
    EXPECT_EQ(h.world().CountLog(engine::LogType::Log, "Scale up: "), 1);
    ASSERT_EQ(sequence->blocks.size(), unit.word.size());

    for (std::size_t i = 0; i < unit.word.size(); ++i) {
        const std::string letter(1, unit.word[i]);
        SCOPED_TRACE(letter);
        engine::Ref<LetterTracingManager> manager(sequence->blocks[i]->GetComponent<LetterTracingManager>());
        ASSERT_TRUE(manager);
        ASSERT_TRUE(h.world().StepUntil([&] { return manager->Letter() && manager->Letter()->Enabled(); }, 20));
        EXPECT_EQ(manager->Letter()->Owner()->Name(), "Traceable_Lower_" + letter + "(Clone)");
        // The letter stands over its character of the shown word.
        h.world().Step();
        const engine::Vector3 at = manager->Letter()->Owner()->GetTransform()->Position();
        EXPECT_NEAR(at.x, TextExtensions::BoundsWorldSpace(*word, static_cast<int>(i), static_cast<int>(i)).center.x, 0.3f);
        int strokes = 0;
        while (manager && manager->Letter() && !manager->IsComplete() && strokes < 5 &&
               TraceNextStroke(h.world(), *manager->Letter()))
            ++strokes;
        EXPECT_GE(strokes, 1);
        EXPECT_TRUE(manager && manager->IsComplete());
    }
    ASSERT_TRUE(h.world().StepUntil([&] { return !sequence || sequence->allComplete; }, 20));
    // The word is spoken before the praise.
    if (auto* say = h.Find("SayWord")) {
        auto* source = say->GetComponent<engine::AudioSource>();
        ASSERT_TRUE(source && source->Clip());
        EXPECT_EQ(source->Clip()->Name(), "Word_" + unit.word);
    }
    EXPECT_TRUE(h.StepUntilFinished());
    EXPECT_TRUE(h.StepUntilCompletionDelivered());
    EXPECT_EQ(h.world().CountLog(engine::LogType::Warning), 0);
    EXPECT_EQ(h.world().CountLog(engine::LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, WordTracingActivity, ::testing::Values(Unit{1, "cat"}, Unit{2, "coat"}),
                         [](const auto& info) { return info.param.word; });
