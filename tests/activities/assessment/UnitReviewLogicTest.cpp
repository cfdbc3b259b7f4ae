// The unit review over the results the unit test left: which questions are asked again, the passes of
// requeued questions, skipping, celebrations and the prompt, on a scene made in code and a small course.
#include "activities/assessment/UnitReviewLogic.h"
#include "activities/assessment/UnitTestLogic.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"
#include "learning/encounters/Question.h"

#include "scripting/conditions/Block.h"
#include "scripting/statemachine/StateMachine.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include "activities/assessment/Celebrations.h"
#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include "learning/service/LocalData.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSession.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// The ids differ from their first digit, so sorting by id gives E1, E2, E3, which the device test
// relies on.
const std::string kE1 = "11111111-1111-4111-8111-111111111111";
const std::string kE2 = "22222222-2222-4222-8222-222222222222";
const std::string kE3 = "33333333-3333-4333-8333-333333333333";

engine::Json Picture(const std::string& word) { return {{"$type", "ZestLib.ImageValue"}, {"resource", "Card_" + word}, {"lazyLoad", true}}; }

// The first answer is given apart from the asked word so that a question can have a first answer
// that is right, right but for its case, or wrong. The second answer is "frog" in each question.
engine::Json Question(const std::string& id, const std::string& type, const std::string& word, const std::string& firstAnswer) {
    return {{"SkillType", type},
            {"SkillConcept", word},
            {"EncounterID", id},
            {"Answers", engine::Json::array({{{"SkillConcept", firstAnswer}, {"Image", Picture(firstAnswer)}},
                                             {{"SkillConcept", "frog"}, {"Image", Picture("frog")}}})},
            {"AudioPrompt", engine::Json::array({{{"$type", "ZestLib.AudioValue"}, {"resource", "Word_" + word}}})}};
}

/// E1 and E2 in the vocabulary group, E3 in the sound group: the unit test's unit 1 of the course.
engine::Json UnitOne() {
    // "Cat" equals "cat" apart from case, while "cow" is not "dog". So E1 gets a picture from its
    // first answer and E2 gets none.
    return {{"Questions", engine::Json::array({Question(kE1, "Vocabulary_Identify", "cat", "Cat"), Question(kE2, "Vocabulary_Identify", "dog", "cow"),
                                               Question(kE3, "first_sound", "bug", "bug")})}};
}

// A result of 0 is a wrong answer and 1 a right one.
std::pair<std::string, float> R(const std::string& id, float result) { return {id, result}; }

constexpr int kStudent = 5;

/// The results come from the fake cloud, as the unit test's answers left them there.
struct Scene {
    // Declared before the world, so it is destroyed after it and outlives the objects that may
    // still be reading from it.
    testing_support::FakeCloud cloud;
    testing_support::TestWorld w;
    UnitReviewLogic* logic = nullptr;
    ZestLib::TupleValue* params = nullptr;
    ZestLib::Question* judge = nullptr;
    ZestLib::ListValue* audio = nullptr;
    SceneObject* cards = nullptr;
    SceneObject* characters = nullptr;

    explicit Scene(const engine::Json& unitArguments = UnitOne()) {
        // The app is pointed at the fake cloud before the configuration is reloaded, so the reload
        // picks up the fake. The student must exist before the login that makes the session.
        cloud.PointAppAtMe();
        ZestLib::ServiceManager::ReloadConfiguration();
        cloud.AddStudent({kStudent, "Bo", "1234"});
        ZestLib::StudentSessionManager::Instance()->SetFromSession(ZestLib::ParseStudentSession(cloud.LoginStudent(kStudent), "review test"));
        auto course = std::make_shared<ZestLib::Course>();
        ZestLib::Activity test;
        // The course holds the unit test and no review activity: the review takes its questions
        // from the unit test's unit with the same number.
        test.InteractionCode = "UnitTest";
        ZestLib::Unit unit;
        unit.Number = 1;
        unit.Arguments = unitArguments;
        test.Units.push_back(unit);
        course->Sections.emplace_back().Activities.push_back(test);
        ZestLib::CourseManager::SetStudentCourse(course);

        SceneObject* args = w.Create("Arguments");
        params = args->AddComponent<ZestLib::TupleValue>();
        w.Create("Questions", args)->AddComponent<ZestLib::ListValue>();
        // Children are looked up by object name, so this name must stay as it is. The value 1
        // matches the only unit in the course.
        w.Create("unitNumber", args)->AddComponent<ZestLib::IntValue>()->value = 1;
        cards = w.Create("Cards");
        judge = cards->AddComponent<ZestLib::Question>();
        audio = w.Create("Prompt Clips")->AddComponent<ZestLib::ListValue>();
        characters = w.Create("Celebration");
        // Four characters, which is the number the celebration count wraps at.
        for (const char* name : {"A", "B", "C", "D"}) w.Create(name, characters)->SetActive(false);
        logic = w.Create("Logic")->AddComponent<UnitReviewLogic>();
        logic->Params = params;
        logic->QuestionCards = cards->GetTransform();
        logic->DynamicAudio = audio;
        logic->CelebrationCharacters = characters;
        w.Step();
    }

    /// The unit test's results on the server, then the review loaded.
    void Receive(const std::vector<std::pair<std::string, float>>& records) {
        // The results must be on the server before InitUnitReview, which starts the read. The read
        // ends in a later frame, so loading is true right after the call and frames are stepped
        // until it is false.
        for (const auto& [id, result] : records) cloud.AddEncounterResult(kStudent, UnitReviewLogic::unitTestActivityID, 1, id, result);
        logic->InitUnitReview();
        EXPECT_TRUE(logic->IsLoading());
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(w.StepUntil([&] { return !logic->IsLoading(); }));
    }
    // Gives an empty string when there is no current question or it has no id, so a comparison
    // fails instead of crashing.
    std::string Current() const {
        ZestLib::TupleValue* q = logic->CurrentQuestion();
        auto* id = q ? q->GetChild("EncounterID") : nullptr;
        return id ? id->Save().get<std::string>() : "";
    }
    /// One question as the scene asks it: passed over, or set up and answered.
    void Ask(bool wrong) {
        // NextQuestion comes first, as setting a question up precedes its wrong tap.
        // RequeueQuestion then puts that question into the next pass.
        logic->NextQuestion();
        if (wrong) logic->RequeueQuestion();
    }
    // Call this before SkipCurrentQuestion, which takes questions out of the section and shifts
    // the indexes. The index must be within the section, as it is not checked here.
    int Result(int index) const {
        const auto* group = logic->CurrentSection();
        return (*group)[static_cast<std::size_t>(index)]->GetChild<ZestLib::IntValue>("Result")->value;
    }
};

TEST(UnitReviewLogic, OnlyTheWronglyAnsweredQuestionIsAskedAndACleanPassEnds) {
    Scene s;
    // Five records go in and four distinct pairs remain: (E1, 0), (E1, 1), (E2, 1) and (E3, 1).
    s.Receive({R(kE1, 0), R(kE1, 1), R(kE1, 0), R(kE2, 1), R(kE3, 1)});
    EXPECT_FALSE(s.logic->IsLoading());
    EXPECT_FALSE(s.logic->SkipUnitReview());
    EXPECT_EQ(s.logic->CompleteQuestions().size(), 4u); // the two (E1, 0) count once
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "completeQuestions: [{\"Result\":0.0,\"EncounterID\":\"" + kE1), 1);
    // One group for the vocabulary questions E1 and E2, one for the sound question E3.
    ASSERT_EQ(s.logic->GroupCount(), 2);

    // E1 has a wrong result, E2 only right ones.
    EXPECT_TRUE(s.logic->ShowSectionIntro());
    // E1 has both a 0 and a 1 on record, and the wrong one decides.
    EXPECT_EQ(s.Result(0), 0);
    EXPECT_EQ(s.Result(1), 1);
    // The picture of the first answer when it is the right one (its case aside).
    const auto* group = s.logic->CurrentSection();
    EXPECT_EQ((*group)[0]->GetChild("Image")->Save(), "Card_Cat");
    EXPECT_EQ((*group)[1]->GetChild("Image")->Save(), "");

    EXPECT_FALSE(s.logic->SkipCurrentQuestion());
    // The section held E1 and E2. SkipCurrentQuestion has taken E1 out as the question to ask, so
    // E2 is what remains.
    EXPECT_EQ(s.logic->CurrentSection()->size(), 1u);
    EXPECT_EQ(s.Current(), kE1);
    s.logic->NextQuestion();
    EXPECT_EQ(s.judge->correctConcept, "cat");
    EXPECT_TRUE(s.judge->correctEncounterId.IsEmpty()); // the review records nothing
    ASSERT_EQ(s.audio->Count(), 1);
    EXPECT_EQ(s.audio->Items()[0]->Save()["resource"], "Word_cat");
    // The group is over although E2 is still in it, because E2 was answered right and needs no
    // asking.
    EXPECT_TRUE(s.logic->IsQuestionEnd());
    // The sound group is still to come.
    EXPECT_FALSE(s.logic->IsSectionEnd());

    // A group whose questions were all answered right is passed over whole.
    EXPECT_TRUE(s.logic->ShowSectionIntro());
    EXPECT_TRUE(s.logic->SkipCurrentQuestion());
    EXPECT_TRUE(s.logic->CurrentSection()->empty());
    EXPECT_TRUE(s.logic->IsQuestionEnd());
    EXPECT_TRUE(s.logic->IsSectionEnd());
    // IsSectionEnd has been called twice by now, but only the call that returned true wrote the
    // line.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "SectionEnd"), 1);
}

TEST(UnitReviewLogic, AQuestionAnsweredWrongAgainIsAskedOnceInTheNextPass) {
    Scene s;
    s.Receive({R(kE1, 0), R(kE2, 0), R(kE3, 0)});
    std::vector<std::string> asked;
    // Plays one pass as the scene would: intro, then skip or ask until the group is over, then the
    // next group. The flags in wrong follow the order in which questions are asked. Returns what
    // IsSectionEnd says after the last group: true when the review is over, false when requeued
    // questions need another pass.
    auto pass = [&](const std::vector<bool>& wrong) {
        std::size_t answer = 0;
        // Limits a pass to ten groups, so a group index that never reaches the count cannot loop
        // forever.
        for (int guard = 0; guard < 10; ++guard) {
            s.logic->ShowSectionIntro();
            bool groupOver = false;
            while (!groupOver) {
                if (!s.logic->SkipCurrentQuestion()) {
                    asked.push_back(s.Current());
                    // The index moves only while flags remain; questions beyond the list count as
                    // answered right. With {true, false, true}, E1 is wrong, E2 right and E3
                    // wrong.
                    const bool w = answer < wrong.size() && wrong[answer++];
                    s.Ask(w);
                    if (w) s.logic->RequeueQuestion(); // a second wrong tap on the same question
                }
                groupOver = s.logic->IsQuestionEnd();
            }
            // IsSectionEnd is asked only once the group index has passed the last group.
            if (s.logic->PriorityIndex() >= s.logic->GroupCount()) return s.logic->IsSectionEnd();
        }
        return false;
    };
    // E1 and E3 wrong again, E2 right.
    EXPECT_FALSE(pass({true, false, true}));
    EXPECT_EQ(asked, (std::vector<std::string>{kE1, kE2, kE3}));
    // The requeued E1 and E3 are of different skill types, so the new pass has two groups again.
    EXPECT_EQ(s.logic->GroupCount(), 2);
    asked.clear();
    // The new pass asks each of them once, lowest priority first; all right now: the review is over.
    EXPECT_TRUE(pass({false, false}));
    EXPECT_EQ(asked, (std::vector<std::string>{kE1, kE3}));
}

TEST(UnitReviewLogic, NothingToReviewSkipsTheReview) {
    struct Case {
        const char* what;
        engine::Json unit;
        std::vector<std::pair<std::string, float>> records;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no records", UnitOne(), {}, "No question need to review. skip UnitReview block"},
        {"no questions", {{"Questions", engine::Json::array()}}, {R(kE1, 0)}, nullptr},
    };
    // A case without a line checks only that the review is skipped, not what it logs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(c.unit);
        s.Receive(c.records);
        EXPECT_TRUE(s.logic->SkipUnitReview());
        EXPECT_FALSE(s.logic->IsLoading());
        if (c.line) {
            EXPECT_EQ(s.w.CountLog(engine::LogType::Log, c.line), 1);
        }
    }
    // A unit the course's unit test does not have.
    Scene s;
    // The course has unit 1 only. A wrong answer is recorded for unit 7 as well, so the skip comes
    // from the missing unit and not from a lack of results.
    s.params->GetChild<ZestLib::IntValue>("unitNumber")->value = 7;
    s.cloud.AddEncounterResult(kStudent, UnitReviewLogic::unitTestActivityID, 7, kE1, 0);
    s.Receive({});
    EXPECT_TRUE(s.logic->SkipUnitReview());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no unit 7 of \"UnitTest\""), 1);
}

TEST(UnitReviewLogic, AFailedReadFallsBackToThisStudentsResultsOnTheDevice) {
    Scene s;
    // The server read fails with a 500, which makes the review turn to the Progress table on the
    // device.
    s.cloud.Fault("GET", "/encounter/progress/by-activity-unit", testing_support::FakeFault::HttpError(500, "down"));
    auto* data = ZestLib::LocalData::Instance();
    int row = 0;
    // Adds one row to the device's Progress table. The row counter keeps the ids distinct even
    // when the other columns repeat.
    auto add = [&](const std::string& activity, int unit, int student, const std::string& encounter, double result) {
        data->Execute("insert into Progress (ID, ActivityID, UnitNumber, StudentID, CompletedAt, EncounterID, Result) "
                      "values (:ID, :ActivityID, :UnitNumber, :StudentID, '2026-01-31T09:30:00Z', :EncounterID, :Result)",
                      {{"ID", "row" + std::to_string(row++)}, {"ActivityID", activity}, {"UnitNumber", unit}, {"StudentID", student},
                       {"EncounterID", encounter}, {"Result", result}});
    };
    const std::string test = "debd88fe-7157-4a1b-9e4e-5089181a7711"; // as the device keeps it
    add(test, 1, kStudent, kE1, 0);
    // The same answer again: as with the server's results, the pair must come out once.
    add(test, 1, kStudent, kE1, 0);
    add(test, 1, kStudent, kE2, 1);
    // This row and the next two each differ from the wanted ones in a single key: student, unit or
    // activity. All three are wrong answers to E3, so a filter that lets one through would show E3
    // in the result.
    add(test, 1, kStudent + 1, kE3, 0);       // another student
    add(test, 2, kStudent, kE3, 0);           // another unit
    add("0f0f0f0f-0000-4000-8000-000000000000", 1, kStudent, kE3, 0); // another activity
    s.Receive({});
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "Unable to retrieve encounters for review: \r\n"), 1);
    std::vector<std::pair<std::string, float>> got;
    for (const auto& r : s.logic->CompleteQuestions()) got.emplace_back(r.EncounterID.ToString(), r.Result);
    // Sorted so that the comparison does not depend on the order in which the rows are read.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, float>>{{kE1, 0.f}, {kE2, 1.f}}));
    EXPECT_FALSE(s.logic->SkipUnitReview());

    // Without a session there is nothing to read: the review is skipped.
    ZestLib::StudentSessionManager::Instance()->ResetSession();
    // The same logic object loads again, so the empty list below also shows that the results of
    // the first load are not kept.
    s.Receive({});
    EXPECT_TRUE(s.logic->CompleteQuestions().empty());
    EXPECT_TRUE(s.logic->SkipUnitReview());
}

TEST(UnitReviewLogic, AReadInFlightEndsWithTheReview) {
    Scene s;
    s.cloud.Fault("GET", "/encounter/progress/by-activity-unit", testing_support::FakeFault::Delay(0.3));
    // Called directly, since Receive would wait for the load to finish and the read has to be
    // still open when the logic is destroyed.
    s.logic->InitUnitReview();
    s.w.Step();
    s.w->Destroy(s.logic->Owner());
    s.w.Step();
    // The condition never holds, so frames run for the whole limit of 1, well past the answer
    // delayed by 0.3. A callback that outlived the logic would have logged by then.
    s.w.StepUntil([] { return false; }, 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "completeQuestions"), 0);
}

TEST(UnitReviewLogic, CelebrationsCountModuloTheCharactersAndThePromptPausesFourSeconds) {
    Scene s;
    s.Receive({R(kE1, 0)});
    std::vector<int> shown;
    // ShownBy hides the characters before each celebration, so the numbers are not running totals.
    // The nth celebration shows n modulo 4 characters: 1, 2, 3, then 4 mod 4 = 0, then 5 mod 4 =
    // 1.
    for (int i = 0; i < 5; ++i) shown.push_back(assessment_testing::ShownBy(s.characters, [&] { s.logic->CelebrationSetup(); }));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1}));

    for (float seconds : {1.f, 2.f}) {
        auto* clip = s.w.Create("clip", s.audio->Owner())->AddComponent<ZestLib::AudioValue>();
        // At 1000 samples a second on one channel, the clips last 1 and 2 seconds.
        clip->value = engine::AudioClip::Create("clip", static_cast<int>(seconds * 1000), 1, 1000);
    }
    SceneObject* blockObject = s.w.Create("Block");
    auto* block = blockObject->AddComponent<ZestLib::Block>();
    block->stateMachine = blockObject->AddComponent<ZestLib::StateMachine>();
    int calls = 0;
    // Counts how often the prompt's call reaches its target block.
    block->onRestart.AddListener([&] { ++calls; });
    auto* call = s.w.Create("Call")->AddComponent<ZestLib::CallBlock>();
    call->target = block;
    s.logic->AudioSequenceCall = call;
    s.logic->LoopPromptSFX(true);
    // The clips' 1 + 2 seconds and the pause of 4 make 7.
    EXPECT_FLOAT_EQ(s.logic->Prompt().Interval(), 7);
    // After 6.9 seconds there is one call, the one made at the start without waiting for an
    // interval. Two more steps reach 7.1 seconds, past the interval, and bring the second.
    s.w.Steps(69, 0.1);
    EXPECT_EQ(calls, 1);
    s.w.Steps(2, 0.1);
    EXPECT_EQ(calls, 2);
    s.logic->LoopPromptSFX(false);
    // Ten seconds is longer than a whole interval, so a loop still running would have called
    // again.
    s.w.Steps(100, 0.1);
    EXPECT_EQ(calls, 2);
}

TEST(UnitReviewLogic, LetterQuestionsShowTheCardLettersWhateverTheCase) {
    engine::Json unit = UnitOne();
    // Written in lower case to show that the skill type is recognised whatever its case.
    unit["Questions"][0]["SkillType"] = "phonics_letters_identify";
    Scene s(unit);
    SceneObject* card = s.w.Create("Card", s.cards);
    auto* letter = s.w.Create("Letter", s.w.Create("LetterCard", card))->AddComponent<engine::TextMesh>();
    // Switched off first, so that finding it enabled at the end shows NextQuestion did it.
    letter->SetEnabled(false);
    // E3 has no result here, yet its sound group still counts among the three, beside the letter
    // group and the vocabulary group.
    s.Receive({R(kE1, 0), R(kE2, 0)});
    // Its priority stays 0: it is asked before E2, alone in the first group.
    EXPECT_EQ(s.logic->GroupCount(), 3);
    s.logic->ShowSectionIntro();
    ASSERT_FALSE(s.logic->SkipCurrentQuestion());
    EXPECT_EQ(s.Current(), kE1);
    s.logic->NextQuestion();
    EXPECT_TRUE(letter->Enabled());
}

} // namespace
