/*
 * Works through a list of words one at a time: SetSelectWords takes the word at selectWordIndex_,
 * fills the choices and stores its text in targetWord_. SetLettersPosition and SetAnimatorInteger
 * read only the length of that text, so run before it they would lay out the previous word.
 * MakeLettersClickable gathers the clickables below Letters and opens one; from there a chain of
 * onClick listeners opens the next, with openLetter_ marking the letter whose tap counts. The
 * index starts at 0 while words count from 1, so it must be advanced before the first selection.
 */
#include "activities/seethesights/SeetheSightsLogic.h"

#include "widgets/clickables/Clickable.h"

#include "learning/encounters/Question.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace {

struct Word {
    std::string text, audio;
};

// An item that is not a tuple gives an empty Word, and a missing or unset child leaves just its
// half empty, so callers need no null checks.
Word WordOf(ZestLib::ValueBase* item) {
    Word word;
    auto* tuple = dynamic_cast<ZestLib::TupleValue*>(item);
    if (!tuple) return word;
    if (auto* text = tuple->GetChild<ZestLib::StringValue>("wordText"); text && text->value) word.text = *text->value;
    if (auto* audio = tuple->GetChild<ZestLib::AudioValue>("wordAudio"); audio && audio->resource) word.audio = *audio->resource;
    return word;
}

/// Where the letter row goes for a word of that length; other lengths leave it in place.
struct LetterPlace {
    float lettersX;
    bool moves;
};

// The x does not grow with length: 4 letters give 0.58, 5 give 0.19 and 7 give 0.6. Length 0, or 8
// and more, returns moves = false, so the row keeps the place of the word before.
LetterPlace LettersPlaceFor(std::size_t length) {
    switch (length) {
    case 1:
    case 2: return {0.45f, true};
    case 3:
    case 4: return {0.58f, true};
    case 5:
    case 6: return {0.19f, true};
    case 7: return {0.6f, true};
    default: return {0, false};
    }
}

constexpr float kLettersY = -0.76f;
constexpr float kBoxY = -0.69f;

} // namespace

// A missing list counts as 0 words. With 5 words, index 5 still gives true and index 6 gives
// false.
bool SeetheSightsLogic::IsFinished() const { return selectWordIndex_ <= (Words ? Words->Count() : 0); }

void SeetheSightsLogic::SetChoice(std::size_t entry, const std::string& text, const std::string& audio) {
    if (entry < SelectWordStringList.size())
        if (auto* value = SelectWordStringList[entry].Get()) value->SetValue(text);
    if (entry < SelectWordAudioList.size())
        if (auto* value = SelectWordAudioList[entry].Get()) value->resource = audio;
}

void SeetheSightsLogic::SetSelectWords() {
    std::vector<ZestLib::ValueBase*> working = Words ? Words->Items() : std::vector<ZestLib::ValueBase*>{};
    const int n = selectWordIndex_;
    if (n < 1 || n > static_cast<int>(working.size())) {
        engine::Debug::LogError("SeetheSightsLogic: word " + std::to_string(n) + " is not among the " +
                                    std::to_string(working.size()) + " words",
                                this);
        return;
    }
    const Word target = WordOf(working[static_cast<std::size_t>(n - 1)]);
    // Taking the target out first keeps its entry from being drawn again as another choice. With 4
    // words and n = 2, item 1 goes and 3 remain; the first draw picks among 3, the second among 2.
    working.erase(working.begin() + (n - 1));
    SetChoice(0, target.text, target.audio);
    if (auto* audio = TargetWordAudio.Get()) audio->resource = target.audio;
    targetWord_ = target.text;
    if (auto* question = SelectWordQuestion.Get()) question->correctConcept = target.text;

    for (std::size_t entry = 1; entry < kChoices; ++entry) {
        if (working.empty()) {
            engine::Debug::LogError("SeetheSightsLogic: too few words for three choices; choice " + std::to_string(entry) +
                                        " stays empty",
                                    this);
            // Without this the slot would still hold the word of the previous round.
            SetChoice(entry, {}, {});
            continue;
        }
        const auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(working.size())));
        const Word other = WordOf(working[k]);
        SetChoice(entry, other.text, other.audio);
        working.erase(working.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void SeetheSightsLogic::SetLettersPosition() {
    const LetterPlace place = LettersPlaceFor(targetWord_.size());
    if (auto* letters = Letters.Get(); letters && place.moves) letters->SetPosition({place.lettersX, kLettersY, 0});
    auto* box = LetterBox.Get();
    if (!box) return;
    // Unlike the row, the box is set for any length, so after a seven-letter word it goes back to
    // x 0.19 and scale 1 for the next word of another length.
    const bool wide = targetWord_.size() == 7;
    box->SetPosition({wide ? 0.63f : 0.19f, kBoxY, 0});
    box->SetLocalScale({wide ? 1.15f : 1.0f, 1, 1});
}

void SeetheSightsLogic::DropLetterListeners() {
    // A connection belongs to the clickable that issued it, so the two are kept as a pair; letters
    // destroyed meanwhile are skipped.
    for (auto& [clickable, connection] : letterListeners_)
        if (auto* c = clickable.Get()) c->onClick.RemoveListener(connection);
    letterListeners_.clear();
}

void SeetheSightsLogic::MakeLettersClickable(int index) {
    // A new word: the listeners of the last one would open its letters a second time.
    DropLetterListeners();
    letters_.clear();
    if (auto* row = Letters.Get())
        for (auto* c : row->Owner()->GetComponentsInChildren<ZestLib::Clickable>(true)) letters_.emplace_back(c);
    openLetter_ = -1;
    OpenLetter(index);
}

// Opens one letter and hooks its tap to the next. With 3 letters, tapping letter 0 moves
// openLetter_ to 1, so a second tap on letter 0 fails the comparison and changes nothing; the last
// letter gets no listener, as nothing follows it.
void SeetheSightsLogic::OpenLetter(int index) {
    if (index < 0 || index >= static_cast<int>(letters_.size())) {
        engine::Debug::LogWarning("SeetheSightsLogic: there is no letter " + std::to_string(index) + " to open", this);
        return;
    }
    auto* letter = letters_[static_cast<std::size_t>(index)].Get();
    if (!letter) return;
    openLetter_ = index;
    LetterPosition = letter->Owner()->GetTransform();
    letter->SetEnabled(true);
    if (index + 1 >= static_cast<int>(letters_.size())) return;
    // Only the tap on the letter to tap now opens the next one; a tapped letter stays enabled.
    const auto connection = letter->onClick.AddListener(this, [this, index](engine::SceneObject*) {
        if (openLetter_ == index) OpenLetter(index + 1);
    });
    letterListeners_.emplace_back(letter, connection);
}

// The length is that of targetWord_, so SetSelectWords must have run for the current word; true
// sets 0 slots whatever the word.
void SeetheSightsLogic::SetAnimatorInteger(bool isFinished) {
    if (auto* animator = SeeTheSightsAnim.Get()) animator->SetInteger("LetterNum", isFinished ? 0 : static_cast<int>(targetWord_.size()));
}

void SeetheSightsLogic::SetSelectWordsContain(engine::Animator* animator) {
    if (animator) animator->SetInteger("LetterNum", kAllSlots);
}

void SeetheSightsLogic::ResetSelectWordsContain(engine::Animator* animator) {
    if (animator) animator->SetInteger("LetterNum", 0);
}

ZS_REFLECT(SeetheSightsLogic) {
    using T = SeetheSightsLogic;
    type.Base<engine::Behaviour>()
        .Field("TargetWordString", &T::TargetWordString)
        .Field("SeeTheSightsAnim", &T::SeeTheSightsAnim)
        .Field("Letters", &T::Letters)
        .Field("LetterBox", &T::LetterBox)
        .Field("SelectWordStringList", &T::SelectWordStringList)
        .Field("SelectWordAudioList", &T::SelectWordAudioList)
        .Field("Words", &T::Words)
        .Field("SelectWordContain", &T::SelectWordContain)
        .Field("SelectWordQuestion", &T::SelectWordQuestion)
        .Field("TargetWordAudio", &T::TargetWordAudio)
        .Field("LetterPosition", &T::LetterPosition)
        .Property("IsFinished", &T::IsFinished)
        .Property("SelectWordIndex", &T::SelectWordIndex, &T::SetSelectWordIndex)
        .Property("TargetWord", &T::TargetWord)
        .Method("GoToNext", &T::GoToNext)
        .Method("SetSelectWords", &T::SetSelectWords)
        .Method("SetLettersPosition", &T::SetLettersPosition)
        .Method("MakeLettersClickable", &T::MakeLettersClickable)
        .Method("SetAnimatorInteger", &T::SetAnimatorInteger)
        .Method("SetSelectWordsContain", &T::SetSelectWordsContain)
        .Method("ResetSelectWordsContain", &T::ResetSelectWordsContain);
}
