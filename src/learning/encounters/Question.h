// Question and Answer: a child's choice among answer objects, turned into right and wrong events and results.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/events/OneArgEvent.h"
#include "foundation/helpers/Guid.h"

#include <string>
#include <vector>

namespace ZestLib {

class Answer;
class StringValue;

/// Raised with the chosen answer.
class AnswerEvent : public OneArgEvent<Answer*> {};

/// Judges the answers that choose it. Choosing compares concepts ignoring letter case; an empty
/// correctConcept lets every choice pass as right (with an error) so an activity never gets stuck.
/// Every choice with a correctEncounterId is logged as an encounter result, 1 or 0.
class Question : public engine::Behaviour {
public:
    std::string correctConcept;
    /// The empty GUID logs nothing.
    Guid correctEncounterId;
    AnswerEvent onCorrect;
    AnswerEvent onIncorrect;

    /// The enabled answers attached now, in the order they were enabled.
    std::vector<Answer*> Answers() const;
    void SetAnswers(std::vector<Answer*> answers);

    /// Called by an answer when the child chooses it; nothing while this component is disabled.
    void Selected(Answer* answer);

private:
    friend class Answer;
    void Attach(Answer* answer);
    void Detach(Answer* answer);

    std::vector<engine::Ref<Answer>> answers_;
};

/// One choice of a question. It attaches itself to its question while enabled, and follows a change of
/// `question` on the next frame.
class Answer : public engine::Behaviour {
public:
    /// The concept text of this answer ("concept" itself is a C++ keyword).
    engine::Ref<StringValue> conceptValue;
    engine::SceneEvent<> onSelected;
    engine::SceneEvent<> onThisCorrect;
    engine::SceneEvent<> onOtherCorrect;
    engine::SceneEvent<> onThisIncorrect;
    engine::SceneEvent<> onOtherIncorrect;
    /// When not set in the scene, the nearest Question on this object or its ancestors at wake.
    engine::Ref<Question> question;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The press of the answer object.
    void Selected();
    /// The question's correctConcept equals this answer's concept text exactly, letter case included.
    bool IsCorrect() const;

    void ThisCorrect();
    void OtherCorrect();
    void ThisIncorrect();
    void OtherIncorrect();

    /// The question whose Answers list holds this answer now.
    Question* AttachedQuestion() const { return attachedQuestion_.Get(); }

private:
    void AttachTo(Question* target);
    void DetachFromAttached();

    engine::Ref<Question> attachedQuestion_;
};

} // namespace ZestLib
