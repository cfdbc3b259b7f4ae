// Sight Word Catch as a session plays it: the template launched with a unit of the course, each heard word's
// leaf tapped as a child would, until Rudi has eaten three leaves and the task "Finished" completes.
#include "activities/sightwordcatch/SightWordCatchLogic.h"

#include "support/ActivityHarness.h"

#include "learning/encounters/Question.h"

#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Plays a whole round through the harness: Start launches the unit and waits until the leaves are
// out and a first word is asked, then the test taps the leaf of each word as the question moves
// on. Answers run ahead of the eating, so the test first sees the question satisfied, then waits
// for the third leaf to be eaten, and last for the task to finish. Leaves are found by the word
// they carry, not by position.
struct Play : testing_support::ActivityHarness {
    SightWordCatchLogic* logic = nullptr;
    ZestLib::Question* question = nullptr;
    int satisfied = 0;

    bool Start(int unit, std::size_t words) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("SightWordCatch", unit)) return false;
        logic = Find("Logic")->GetComponent<SightWordCatchLogic>();
        question = Find("Question")->GetComponent<ZestLib::Question>();
        // Counts from here on; the listener holds this object's address, so a started Play must
        // stay where it is.
        logic->onQuestionSatisfied.AddListener([this] { ++satisfied; });
        // Both are needed: leaves alone could be shown before a word is asked, and a tap would
        // then have nothing to match.
        return world().StepUntil([&] { return Leaves().size() == words && !question->correctConcept.empty(); }, 10);
    }
    std::vector<SceneObject*> Leaves() const {
        std::vector<SceneObject*> out;
        for (auto& c : Find("Leaves")->Children())
            if (c->ActiveSelf()) out.push_back(c.get());
        return out;
    }
    static std::string Word(SceneObject* leaf) { return leaf->Find("wordText")->GetComponent<ZestLib::StringValue>()->value.value_or(""); }
    SceneObject* Leaf(const std::string& word) const {
        for (auto* leaf : Leaves())
            if (Word(leaf) == word) return leaf;
        return nullptr;
    }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

} // namespace

TEST(SightWordCatchPlay, RudiEatsTheLeavesOfThreeHeardWordsAndTheActivityEnds) {
    Play p;
    ASSERT_TRUE(p.Start(1, 4));
    std::vector<std::string> shown;
    for (auto* leaf : p.Leaves()) shown.push_back(Play::Word(leaf));
    EXPECT_EQ(shown, (std::vector<std::string>{"I", "see", "the", "cat"}));
    EXPECT_EQ(p.question->correctConcept, "I");

    // A wrong leaf is not eaten.
    p.Tap(p.Leaf("cat"));
    // Time enough for a flight to begin if the wrong leaf had been accepted.
    p.world().Steps(30);
    EXPECT_EQ(p.logic->CorrectCount(), 0);
    EXPECT_EQ(p.logic->State(), SightWordCatchLogic::RudiState::Idle);

    for (const char* word : {"I", "see", "the"}) {
        SCOPED_TRACE(word);
        // The question moves on by itself after a right answer, and tapping the next leaf too
        // early would count as a wrong one.
        ASSERT_TRUE(p.world().StepUntil([&] { return p.question->correctConcept == word; }, 5));
        SceneObject* leaf = p.Leaf(word);
        ASSERT_NE(leaf, nullptr);
        // Taken before the tap, because Rudi's own position changes once he flies.
        const bool left = leaf->GetTransform()->Position().x < p.Find("Rudi")->GetTransform()->Position().x;
        p.Tap(leaf);
        // Direction is checked for the first word only, when Rudi is surely idle; later he may
        // still be busy with an earlier leaf.
        if (std::string(word) == "I") {
            EXPECT_EQ(p.logic->State(), left ? SightWordCatchLogic::RudiState::FlyLeft : SightWordCatchLogic::RudiState::FlyRight);
            // The logic's state changes with the tap, but the animator needs frames to enter the
            // matching state.
            p.world().Steps(2);
            EXPECT_EQ(p.Find("Rudi")->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(left ? "FlyLeft" : "FlyRight"), true);
        }
    }
    // Only the third right answer satisfies the question, and it does so without waiting for the
    // leaves to be eaten.
    EXPECT_EQ(p.satisfied, 1);
    ASSERT_TRUE(p.world().StepUntil([&] { return p.logic->LeavesEaten() == 3; }, 10));
    // Eaten leaves shrink to almost nothing but stay active, which is why Leaf still finds them
    // here.
    for (const char* word : {"I", "see", "the"}) EXPECT_LT(p.Leaf(word)->GetTransform()->LocalScale().x, 0.01f) << word;
    EXPECT_GT(p.Leaf("cat")->GetTransform()->LocalScale().x, 0.5f);
    ASSERT_TRUE(p.StepUntilFinished());
    // Once the task has finished, the harness no longer has a running activity.
    EXPECT_EQ(p.Activity(), nullptr);
    p.ExpectNoErrors();
    EXPECT_EQ(p.world().CountLog(engine::LogType::Warning), 0);
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}
