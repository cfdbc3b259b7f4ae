// UnitTestLogic: the unit test. The unit's questions are asked group by group in skill priority order,
// with a repeating spoken prompt, answer cards made from each question's answers, and a celebration
// between groups; the Question on the card holder judges and records every answer.
#pragma once

#include "activities/assessment/QuestionGroups.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/helpers/Guid.h"

#include <string>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class CallBlock;
class ListValue;
class TupleValue;
} // namespace ZestLib

/// The cycle is the scene's: InitQuestionsList, then per question NextQuestion, CardIsReady and the prompt
/// (LoopPromptSFX true while the child chooses), IsQuestionEnd after the answer, and at the end of a group
/// (QuestionFinish) a celebration and IsSectionEnd; SectionFinish ends the test.
class UnitTestLogic : public engine::Behaviour {
public:
    static constexpr const char* LettersType = "Phonics_Letters_Identify";
    static constexpr const char* VocabType = "Vocabulary_Identify";
    static constexpr const char* ListeningType = "LanguageStructures_Listening_UnderstandAConversation";
    static constexpr const char* BeginningSoundsType = "first_sound";
    static constexpr const char* EndingSoundsType = "last_sound";
    static constexpr const char* DecodingType = "Phonics_DecodableWords_Read";
    static constexpr const char* SightWordsType = "Phonics_SightWords_Read";
    /// Seconds of quiet between two playings of the prompt.
    static constexpr float kPromptPause = 5;

    engine::Ref<ZestLib::ListValue> QuestionSequence;
    /// Carries the Question and the TemplateBinding that keeps one card per answer.
    engine::Ref<engine::Transform> QuestionCards;
    engine::Ref<ZestLib::CallBlock> AudioSequenceCall;
    engine::Ref<engine::Transform> AudioSequenceParamsItem;
    engine::SceneEvent<> QuestionFinish;
    engine::SceneEvent<> SectionFinish;
    engine::Ref<engine::SceneObject> CelebrationCharacters;
    /// Holds the "Icon Button" speakers of sound questions.
    engine::Ref<engine::SceneObject> TemplateParent;
    engine::Ref<engine::SceneObject> ReadingCard;

    /// Skill types without a priority of their own (sight words among them) come first, as 0; the type
    /// is compared exactly.
    static int GetTupleValuePriority(ZestLib::TupleValue* question);

    void Init();
    void InitQuestionsList();
    /// Without a current question: an error, nothing done.
    void NextQuestion();
    void IsQuestionEnd();
    void IsSectionEnd();
    void CardIsReady();
    void CelebrationSetup();
    void CelebrationEnd();
    /// True starts the repeating prompt (replacing one that runs), false stops it.
    void LoopPromptSFX(bool on);
    void FirstAndLastSoundsSetup();

    /// Null when there is no current group or question.
    const assessment::QuestionGroups::Group* CurrentSection();
    ZestLib::TupleValue* CurrentQuestion();
    ZestLib::Guid CurrentEncounterID();
    std::string CurrentQuestionType();
    std::string CurrentQuestionConcept();
    std::string CurrentQuestionDecodable();

    int PriorityIndex() const { return _priorityIndex; }
    int QuestionIndex() const { return _questionIndex; }
    int CelebrationTimes() const { return _celebrationTimes; }
    const assessment::QuestionGroups& Groups() const { return _sectionGroups; }
    const assessment::RepeatingPrompt& Prompt() const { return prompt_; }

private:
    void ShowCardFaces(bool text);
    void MakePromptClips(ZestLib::TupleValue* question);

    int _priorityIndex = 0;
    int _questionIndex = 0;
    int _celebrationTimes = 1;
    assessment::QuestionGroups _sectionGroups;
    assessment::RepeatingPrompt prompt_;
};
