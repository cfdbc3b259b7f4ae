// UnitReviewLogic: the unit review. It reads back what the child's answers in the unit test recorded
// (from the cloud service, else from the device), takes the unit test's questions from the course, and
// asks again only the wrongly answered ones, in the test's priority order; a wrong answer in the review
// queues the question for a further pass, until a pass goes without one.
#pragma once

#include "activities/assessment/QuestionGroups.h"

#include "learning/course/ProgressRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/helpers/Guid.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class CallBlock;
class TupleValue;
class ValueBase;
} // namespace ZestLib

/// The flow is the scene's: InitUnitReview, wait while IsLoading, end when SkipUnitReview; per group
/// ShowSectionIntro, then per question SkipCurrentQuestion, NextQuestion, the prompt, RequeueQuestion
/// on a wrong answer and IsQuestionEnd; IsSectionEnd after a group, true when the review is over.
class UnitReviewLogic : public engine::Behaviour {
public:
    static constexpr const char* unitTestActivityID = "DEBD88FE-7157-4A1B-9E4E-5089181A7711";
    static constexpr const char* UnitTestCode = "UnitTest";
    /// Seconds of quiet between two playings of the prompt.
    static constexpr float kPromptPause = 4;

    /// "unitNumber" names the unit; the unit test's Arguments are loaded into it, and the list on its
    /// first child is the question list.
    engine::Ref<ZestLib::TupleValue> Params;
    /// Carries the Question; its cards come from the scene.
    engine::Ref<engine::Transform> QuestionCards;
    engine::Ref<ZestLib::CallBlock> AudioSequenceCall;
    /// Receives the current question's prompt list.
    engine::Ref<ZestLib::ValueBase> DynamicAudio;
    engine::Ref<engine::SceneObject> CelebrationCharacters;

    void InitUnitReview();
    void InitQuestionsList();
    /// Marks the current group's questions with "Result" and "Image"; true when one had no wrong result.
    bool ShowSectionIntro();
    /// Narrows the current group to its wrongly answered questions; true when the current one is to be
    /// passed over.
    bool SkipCurrentQuestion();
    /// Without a current question: an error, nothing done.
    void NextQuestion();
    void CardIsReady();
    void RequeueQuestion();
    /// Without a current group: an error, nothing moves, true.
    bool IsQuestionEnd();
    bool IsSectionEnd();
    void CelebrationSetup();
    void SkipCelebrationSetup();
    void LoopPromptSFX(bool on);

    /// Null when there is none.
    const assessment::QuestionGroups::Group* CurrentSection();
    ZestLib::TupleValue* CurrentQuestion();

    bool SkipUnitReview() const { return skipUnitReview_; }
    void SetSkipUnitReview(bool skip) { skipUnitReview_ = skip; }
    bool IsLoading() const { return isLoading_; }
    void SetIsLoading(bool loading) { isLoading_ = loading; }

    /// The device's results of an activity unit for the logged-in student (none without a session), by
    /// named parameters; `result` filters when given.
    static std::vector<ZestLib::CompleteEncounter> ReadLocalEncounters(const ZestLib::Guid& activityID, int unitNumber,
                                                                      std::optional<float> result);

    const std::vector<ZestLib::CompleteEncounter>& CompleteQuestions() const { return _completeQuestions; }
    int PriorityIndex() const { return _priorityIndex; }
    int QuestionIndex() const { return _questionIndex; }
    int CelebrationTimes() const { return _celebrationTimes; }
    int GroupCount() const { return _sectionGroups.Count(); }
    std::vector<ZestLib::TupleValue*> WrongQuestions() const;
    const assessment::RepeatingPrompt& Prompt() const { return prompt_; }

private:
    /// The records as they arrive from either source.
    void ReceiveEncounters(const std::vector<ZestLib::CompleteEncounter>& records);
    void OnReadFailed(const std::string& error);
    std::vector<ZestLib::CompleteEncounter> RecordsOf(ZestLib::TupleValue* question) const;

    int _priorityIndex = 0;
    int _questionIndex = 0;
    int _celebrationTimes = 1;
    int _unitNumber = 0;
    assessment::QuestionGroups _sectionGroups;
    assessment::QuestionGroups _wrongSectionGroups;
    std::vector<engine::Ref<ZestLib::TupleValue>> _wrongQuestions;
    std::vector<ZestLib::CompleteEncounter> _completeQuestions;
    bool skipUnitReview_ = false;
    bool isLoading_ = false;
    assessment::RepeatingPrompt prompt_;
};
