// The unit test and then the unit review as a session plays them: the templates launched with unit 1 of
// the course and played by taps on the answer cards, one answer wrong, until each task "Finished".
#include "activities/assessment/UnitReviewLogic.h"
#include "activities/assessment/UnitTestLogic.h"

#include "support/ActivityHarness.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"
#include "learning/service/LocalData.h"

#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using engine::SceneObject;
using testing_support::FakeWriteKind;

namespace {

struct Play : testing_support::ActivityHarness {
    /// The answer cards shown now, by the concept each one's label holds (as scripts find them), once the
    /// row has popped in.
    std::map<std::string, SceneObject*> Cards(std::size_t count) {
        std::map<std::string, SceneObject*> out;
        auto collect = [&] {
            out.clear();
            SceneObject* row = Find("Cards");
            if (!row) return false;
            for (const auto& card : row->Children())
                if (!card->IsDestroying() && card->ActiveInHierarchy())
                    out[card->Find("Label")->GetComponent<engine::TextMesh>()->GetText()] = card.get();
            return out.size() == count;
        };
        EXPECT_TRUE(world().StepUntil(collect)) << "cards: " << out.size();
        world().Steps(30); // the pop-in
        collect();
        EXPECT_GE(Find("Cards")->GetTransform()->LocalScale().x, 0.99f);
        return out;
    }
    /// Taps the card of that word among the three shown, and waits until they are gone.
    void Answer(const std::string& word) {
        auto cards = Cards(3);
        ASSERT_TRUE(cards.count(word)) << word;
        SceneObject* tapped = cards[word];
        const engine::ObjectId id = tapped->Id();
        Tap(tapped);
        ASSERT_TRUE(world().StepUntil([&] {
            for (const auto& card : Find("Cards")->Children())
                if (card->Id() == id && !card->IsDestroying()) return false;
            return true;
        }, 10)) << word;
    }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

TEST(AssessmentPlay, TheUnitTestRecordsEachAnswerAndTheReviewAsksTheWrongOneUntilRight) {
    Play p;
    ASSERT_TRUE(p.Launch("UnitTest", 1));
    auto* test = p.Find("Logic")->GetComponent<UnitTestLogic>();
    ASSERT_EQ(test->Groups().Count(), 4);

    // The sight word first, with the words on the cards.
    auto words = p.Cards(3);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_TRUE(words["the"]->Find("Card/Text")->ActiveSelf());
    EXPECT_FALSE(words["the"]->Find("Card/Image")->ActiveSelf());
    p.Answer("the");
    // The picture: "dog" where "cat" was asked.
    p.Answer("dog");
    // The first sound, with the speaker to hear it again.
    p.Cards(3);
    EXPECT_TRUE(p.Find("Sound Buttons/Speaker")->ActiveSelf());
    p.Answer("dog");
    // The decodable word on the reading card.
    p.Cards(3);
    EXPECT_TRUE(p.Find("Reading Card")->ActiveSelf());
    EXPECT_EQ(p.Find("Reading Card/Word")->GetComponent<engine::TextMesh>()->GetText(), "bug");
    p.Answer("bug");
    ASSERT_TRUE(p.StepUntilFinished());
    ASSERT_TRUE(p.StepUntilCompletionDelivered());

    // One result per question for its encounter: 0 for the picture, 1 for the others.
    ASSERT_TRUE(p.world().StepUntil([&] { return p.cloud().Writes(FakeWriteKind::Progress).size() >= 4; }));
    const auto* course = ZestLib::CourseManager::StudentCourse();
    const auto* activity = ZestLib::CourseExtensions::GetActivityByInteractionCode(course, "UnitTest");
    std::map<std::string, float> expected;
    for (const auto& q : activity->Units[0].Arguments["Questions"])
        expected[q["EncounterID"].get<std::string>()] = q["SkillType"] == "Vocabulary_Identify" ? 0.f : 1.f;
    std::map<std::string, float> written;
    for (const auto& w : p.cloud().Writes(FakeWriteKind::Progress)) {
        const engine::Json body = w.Json();
        written[body["EncounterID"].get<std::string>()] = body["Result"].get<float>();
    }
    EXPECT_EQ(written, expected);
    // The device keeps them too: the unit test is tracked.
    EXPECT_EQ(ZestLib::LocalData::Instance()->WithSingle("select count(*) from Progress where StudentID = :S",
                                                         [](ZestLib::SqlReader& r) { return r.GetInt64(0); }, {{"S", Play::kStudentID}}),
              4);
    p.ExpectNoErrors();

    // The review reads those results back and asks the picture alone; a wrong tap asks it again.
    ASSERT_TRUE(p.Launch("UnitReview", 1));
    auto* review = p.Find("Logic")->GetComponent<UnitReviewLogic>();
    ASSERT_TRUE(p.world().StepUntil([&] { return !review->IsLoading(); }));
    EXPECT_FALSE(review->SkipUnitReview());
    EXPECT_EQ(review->CompleteQuestions().size(), 4u);
    p.Answer("frog");
    p.Answer("cat");
    EXPECT_TRUE(p.StepUntilFinished(30));
    p.ExpectNoErrors();
}

TEST(AssessmentPlay, AReviewWithNothingRecordedIsSkipped) {
    Play p;
    ASSERT_TRUE(p.Launch("UnitReview", 2));
    EXPECT_TRUE(p.StepUntilFinished());
    EXPECT_EQ(p.world().CountLog(engine::LogType::Log, "No question need to review. skip UnitReview block"), 1);
}

} // namespace
