// SeetheSightsLogic: a word is spelled by tapping its letters in order, then picked among three words.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace ZestLib {
class AudioValue;
class Clickable;
class ListValue;
class Question;
class StringValue;
} // namespace ZestLib

/// The scene advances SelectWordIndex with GoToNext before each word, then calls SetSelectWords,
/// SetLettersPosition and MakeLettersClickable(0).
class SeetheSightsLogic : public engine::Behaviour {
public:
    static constexpr int kChoices = 3;
    static constexpr int kAllSlots = 6;

    engine::Ref<ZestLib::StringValue> TargetWordString;
    /// Its integer "LetterNum" is the number of letter slots shown.
    engine::Ref<engine::Animator> SeeTheSightsAnim;
    engine::Ref<engine::Transform> Letters;
    engine::Ref<engine::Transform> LetterBox;
    /// Entry 0 is the target.
    std::vector<engine::Ref<ZestLib::StringValue>> SelectWordStringList;
    std::vector<engine::Ref<ZestLib::AudioValue>> SelectWordAudioList;
    /// Tuples with "wordText" and "wordAudio".
    engine::Ref<ZestLib::ListValue> Words;
    engine::Ref<engine::Transform> SelectWordContain;
    engine::Ref<ZestLib::Question> SelectWordQuestion;
    engine::Ref<ZestLib::AudioValue> TargetWordAudio;
    /// The letter to tap now.
    engine::Ref<engine::Transform> LetterPosition;

    /// True while SelectWordIndex has not passed the last word.
    bool IsFinished() const;
    int SelectWordIndex() const { return selectWordIndex_; }
    void SetSelectWordIndex(int index) { selectWordIndex_ = index; }
    void GoToNext() { ++selectWordIndex_; }

    /// Choice 0 is word SelectWordIndex (from 1); the other two are drawn from the rest. With fewer words
    /// the choices left over are cleared (logged); an index outside the words is logged and does nothing.
    void SetSelectWords();
    void SetLettersPosition();
    /// Opens letter index for tapping; each tap on the letter to tap now opens the next one.
    void MakeLettersClickable(int index);
    void SetAnimatorInteger(bool isFinished);
    void SetSelectWordsContain(engine::Animator* animator);
    void ResetSelectWordsContain(engine::Animator* animator);

    const std::string& TargetWord() const { return targetWord_; }

protected:
    void Start() override { selectWordIndex_ = 0; }

private:
    void SetChoice(std::size_t entry, const std::string& text, const std::string& audio);
    void OpenLetter(int index);
    void DropLetterListeners();

    int selectWordIndex_ = 0;
    std::string targetWord_;
    std::vector<engine::Ref<ZestLib::Clickable>> letters_;
    /// The listeners this component added to the letters of the current word.
    std::vector<std::pair<engine::Ref<ZestLib::Clickable>, engine::Connection>> letterListeners_;
    int openLetter_ = -1;
};
