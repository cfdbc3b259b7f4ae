/*
 * A choice runs from Answer::Selected to Question::Selected, which judges the concept, raises the
 * question's event, tells each attached answer and last logs the result. The link between the two
 * has two sides, the question's answers_ and the answer's attachedQuestion_, which AttachTo and
 * DetachFromAttached change together. Answer::question is the wanted link, and Update brings the
 * attached one into line when they differ.
 */
#include "learning/encounters/Question.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/StringValue.h"
#include "learning/progress/ProgressManager.h"
#include "learning/wire/WireText.h"

#include <algorithm>

namespace ZestLib {

std::vector<Answer*> Question::Answers() const {
    std::vector<Answer*> out;
    out.reserve(answers_.size());
    // References that no longer resolve to an answer are left out, so callers get no null
    // pointers.
    for (const auto& a : answers_)
        if (Answer* answer = a.Get()) out.push_back(answer);
    return out;
}

void Question::SetAnswers(std::vector<Answer*> answers) {
    // Replaces only this side of the link: the attachedQuestion_ of the answers stays as it was.
    answers_.assign(answers.begin(), answers.end());
}

void Question::Attach(Answer* answer) { answers_.emplace_back(answer); }

void Question::Detach(Answer* answer) {
    const engine::Ref<Answer> ref(answer);
    const auto at = std::find(answers_.begin(), answers_.end(), ref);
    // An answer that SetAnswers has already taken out is not found, and detaching it then does
    // nothing.
    if (at != answers_.end()) answers_.erase(at);
}

void Question::Selected(Answer* answer) {
    if (!Enabled()) return;
    if (correctConcept.empty()) {
        engine::Debug::LogError(
            "The correct concept is not set for this question. Acting as if the answer is correct to avoid getting stuck.",
            this);
        // This path returns before the answers are told and before a result is logged, and it
        // accepts a null answer too.
        EventExtensions::SafeInvoke(onCorrect, answer);
        return;
    }
    if (!answer) return;
    const StringValue* chosen = answer->conceptValue.Get();
    if (!chosen || !chosen->value) return;

    const bool right = WireText::EqualsIgnoreCase(*chosen->value, correctConcept);
    // Both branches name members of the same type, so the conditional yields the event itself and
    // not a copy.
    EventExtensions::SafeInvoke(right ? onCorrect : onIncorrect, answer);

    // Over a copy: a listener of the answers may enable or disable answers while they are told.
    for (Answer* other : Answers()) {
        // A chosen answer that is not in the list gets no event of its own here, while the listed
        // ones still get theirs.
        if (other == answer) right ? other->ThisCorrect() : other->ThisIncorrect();
        else right ? other->OtherCorrect() : other->OtherIncorrect();
    }
    if (!correctEncounterId.IsEmpty()) ProgressManager::Log(correctEncounterId, right ? 1.0f : 0.0f);
}

void Answer::Awake() {
    // The search runs only for an empty reference. It may find nothing, and OnEnable then attaches
    // to no question until Update sees one.
    if (!question) question = GetComponentInParent<Question>();
}

void Answer::OnEnable() { AttachTo(question.Get()); }

void Answer::OnDisable() { DetachFromAttached(); }

void Answer::Update() {
    // Compared by handle: no lookup on the per-frame path.
    if (question == attachedQuestion_) return;
    DetachFromAttached();
    AttachTo(question.Get());
}

void Answer::AttachTo(Question* target) {
    attachedQuestion_ = target;
    if (target) target->Attach(this);
}

void Answer::DetachFromAttached() {
    // Uses the recorded question, because `question` may have changed since the last Update.
    if (Question* attached = attachedQuestion_.Get()) attached->Detach(this);
    attachedQuestion_ = nullptr;
}

void Answer::Selected() {
    EventExtensions::SafeInvoke(onSelected);
    // Read after onSelected has run, so a listener that changes `question` decides which question
    // judges the choice.
    if (Question* q = question.Get()) q->Selected(this);
}

bool Answer::IsCorrect() const {
    const Question* q = question.Get();
    const StringValue* c = conceptValue.Get();
    return q && c && c->value && *c->value == q->correctConcept;
}

void Answer::ThisCorrect() { EventExtensions::SafeInvoke(onThisCorrect); }
void Answer::OtherCorrect() { EventExtensions::SafeInvoke(onOtherCorrect); }
void Answer::ThisIncorrect() { EventExtensions::SafeInvoke(onThisIncorrect); }
void Answer::OtherIncorrect() { EventExtensions::SafeInvoke(onOtherIncorrect); }

} // namespace ZestLib

ZS_REFLECT(ZestLib::AnswerEvent) {}

ZS_REFLECT(ZestLib::Question) {
    using ZestLib::Question;
    type.Base<engine::Behaviour>()
        .Field("correctConcept", &Question::correctConcept)
        .Field("correctEncounterId", &Question::correctEncounterId)
        .Field("onCorrect", &Question::onCorrect)
        .Field("onIncorrect", &Question::onIncorrect)
        .Property("Answers", &Question::Answers, &Question::SetAnswers)
        .Method("Selected", &Question::Selected);
}

ZS_REFLECT(ZestLib::Answer) {
    using ZestLib::Answer;
    type.Base<engine::Behaviour>()
        .Field("conceptValue", &Answer::conceptValue)
        .Field("onSelected", &Answer::onSelected)
        .Field("onThisCorrect", &Answer::onThisCorrect)
        .Field("onOtherCorrect", &Answer::onOtherCorrect)
        .Field("onThisIncorrect", &Answer::onThisIncorrect)
        .Field("onOtherIncorrect", &Answer::onOtherIncorrect)
        .Field("question", &Answer::question)
        .Property("IsCorrect", &Answer::IsCorrect)
        .Property("AttachedQuestion", &Answer::AttachedQuestion)
        .Method("Selected", &Answer::Selected)
        .Method("ThisCorrect", &Answer::ThisCorrect)
        .Method("OtherCorrect", &Answer::OtherCorrect)
        .Method("ThisIncorrect", &Answer::ThisIncorrect)
        .Method("OtherIncorrect", &Answer::OtherIncorrect);
}
