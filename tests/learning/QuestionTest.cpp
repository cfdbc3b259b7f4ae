// Questions and answers in a headless world: judging a choice, telling the answers, attaching them.
#include "learning/encounters/Question.h"

#include "engine/core/SceneObject.h"
#include "foundation/values/StringValue.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZestLib;
using testing_support::TestWorld;

namespace {

// The tests look for these texts in the log, so they must match what the app writes.
constexpr const char* kNotSet =
    "The correct concept is not set for this question. Acting as if the answer is correct to avoid getting stuck.";
constexpr const char* kNoSession = "LogProgress: won't log because there is no session";

/// A question with answers on child objects, each answer's events written to one trail.
class QuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        questionObject = tw.Create("Question");
        question = questionObject->AddComponent<Question>();
        question->correctConcept = "cat";
        // The question and its answers write to the same trail, so a test can check the order
        // between their events and not only that each was raised.
        question->onCorrect.AddListener([this](Answer* a) { trail.push_back("correct " + Name(a)); });
        question->onIncorrect.AddListener([this](Answer* a) { trail.push_back("incorrect " + Name(a)); });
    }

    // The object is created under the question's object so that the answer finds its question by
    // itself. Passing null for the text leaves the StringValue unset.
    Answer* AddAnswer(const std::string& name, const char* conceptText) {
        engine::SceneObject* o = tw.Create(name, questionObject);
        auto* value = o->AddComponent<StringValue>();
        if (conceptText) value->SetValue(conceptText);
        auto* answer = o->AddComponent<Answer>();
        answer->conceptValue = value;
        // The name is captured by copy because the listeners run long after this call has
        // returned.
        answer->onSelected.AddListener([this, name] { trail.push_back(name + " selected"); });
        answer->onThisCorrect.AddListener([this, name] { trail.push_back(name + " this correct"); });
        answer->onOtherCorrect.AddListener([this, name] { trail.push_back(name + " other correct"); });
        answer->onThisIncorrect.AddListener([this, name] { trail.push_back(name + " this incorrect"); });
        answer->onOtherIncorrect.AddListener([this, name] { trail.push_back(name + " other incorrect"); });
        return answer;
    }

    static std::string Name(const Answer* a) { return a ? a->Owner()->Name() : "none"; }

    TestWorld tw;
    engine::SceneObject* questionObject = nullptr;
    Question* question = nullptr;
    std::vector<std::string> trail;
};

// IsCorrect compares exactly, so "CAT" fails against "cat", yet choosing it is judged correct.
TEST_F(QuestionTest, ChoosingIgnoresCaseWhileIsCorrectDoesNot) {
    Answer* capitals = AddAnswer("Capitals", "CAT");
    Answer* exact = AddAnswer("Exact", "cat");
    AddAnswer("Dog", "dog");

    EXPECT_FALSE(capitals->IsCorrect());
    EXPECT_TRUE(exact->IsCorrect());

    capitals->Selected();
    // The chosen answer's own event comes first, then the question's, then each answer is told in
    // the order of attachment. "Exact" also holds the right concept but is told "other correct",
    // since only the chosen one gets the "this" event.
    EXPECT_EQ(trail, (std::vector<std::string>{"Capitals selected", "correct Capitals", "Capitals this correct",
                                               "Exact other correct", "Dog other correct"}));
}

// A choice doesn't close the question: the same wrong answer chosen twice gives the full run of
// events twice. Cat is told before Dog because it was attached first.
TEST_F(QuestionTest, AWrongChoiceTellsEveryAnswerAndEveryChoiceCounts) {
    AddAnswer("Cat", "cat");
    Answer* dog = AddAnswer("Dog", "dog");

    dog->Selected();
    dog->Selected();
    const std::vector<std::string> once{"Dog selected", "incorrect Dog", "Cat other incorrect", "Dog this incorrect"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(trail, twice);
}

TEST_F(QuestionTest, AQuestionWithoutACorrectConceptTakesAnyChoiceAndLogsAnError) {
    question->correctConcept.clear();
    // With an encounter id set, a result would be logged if the question got that far. There is no
    // session, so that attempt would show up as a LogProgress error, and its absence proves that
    // nothing was logged.
    question->correctEncounterId = *Guid::Parse("e1000000-0000-0000-0000-000000000001");
    Answer* dog = AddAnswer("Dog", "dog");
    AddAnswer("Cat", "cat");

    dog->Selected();
    // The answers are not told and no result is logged.
    EXPECT_EQ(trail, (std::vector<std::string>{"Dog selected", "correct Dog"}));
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, kNotSet), 1);
    for (const auto& entry : tw.Log()) {
        if (entry.message == kNotSet) {
            EXPECT_EQ(entry.context, "~/Question"); // names the question's object
        }
    }
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "LogProgress"), 0);
}

// The missing session serves as a probe: without an encounter id the log stays silent, and with
// one the refusal appears.
TEST_F(QuestionTest, OnlyAChoiceUnderAnEncounterIdReachesTheProgressLog) {
    Answer* cat = AddAnswer("Cat", "cat");
    cat->Selected();
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "LogProgress"), 0);

    // Without a logged-in student the log refuses, which shows the choice reached it.
    question->correctEncounterId = *Guid::Parse("e1000000-0000-0000-0000-000000000001");
    cat->Selected();
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, kNoSession), 1);
}

// In each case the answer may still raise its own selected event, but the question judges nothing
// and tells no answer.
TEST_F(QuestionTest, ChoicesThatCannotBeJudgedChangeNothing) {
    Answer* noConcept = AddAnswer("Blank", nullptr);
    Answer* cat = AddAnswer("Cat", "cat");

    noConcept->Selected();
    // A null choice leaves no trace in the trail.
    question->Selected(nullptr);
    // Only the question is disabled, so Cat still reports its selection but gets no verdict.
    question->SetEnabled(false);
    cat->Selected();
    EXPECT_EQ(trail, (std::vector<std::string>{"Blank selected", "Cat selected"}));
}

TEST_F(QuestionTest, AnswersAttachWhileEnabledAndFollowAChangedQuestion) {
    Answer* a = AddAnswer("A", "a");
    Answer* b = AddAnswer("B", "b");
    Answer* c = AddAnswer("C", "c");
    EXPECT_EQ(a->question.Get(), question); // found on the parent at wake
    EXPECT_EQ(question->Answers(), (std::vector<Answer*>{a, b, c}));

    b->SetEnabled(false);
    EXPECT_EQ(question->Answers(), (std::vector<Answer*>{a, c}));
    // Enabling attaches the answer anew at the end of the list, so the order becomes A, C, B and
    // not the order of creation.
    b->SetEnabled(true);
    EXPECT_EQ(question->Answers(), (std::vector<Answer*>{a, c, b}));

    auto* other = tw.Create("Other")->AddComponent<Question>();
    // Assigning the field doesn't move the answer yet. The change is picked up during the next
    // step, so the world is stepped before the lists are checked.
    a->question = other;
    tw.Step();
    EXPECT_EQ(question->Answers(), (std::vector<Answer*>{c, b}));
    EXPECT_EQ(other->Answers(), (std::vector<Answer*>{a}));
    EXPECT_EQ(a->AttachedQuestion(), other);

    // Null detaches the answer for good: it doesn't fall back to the question on its parent,
    // though it is still a child of that object.
    a->question = nullptr;
    tw.Step();
    EXPECT_TRUE(other->Answers().empty());
    EXPECT_EQ(a->AttachedQuestion(), nullptr);
}

} // namespace
