/*
 * Keeps a bag of letters and deals one from it per call. When the bag is empty a batch is built:
 * the target's text is read from the scene, its neighbours are written into the values below the
 * root, and these go in with the target and are shuffled. The dealt letter is then written to the
 * answer's value and to one of the card's two faces. The bag holds references to the scene's
 * values, so a letter's text is read when it is dealt, not when the batch is made.
 */
#include "activities/basketcase/BasketCaseLogic.h"

#include "behaviours/setters/TextSetter.h"

#include "learning/encounters/Question.h"

#include "scripting/bindings/TextConverters.h"

#include "foundation/extensions/ListExtensions.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }

} // namespace

// Works on the place in the alphabet so that the remainder does the wrapping: 'Y' with k = 1 gives
// 24 + 2 = 26, remainder 0, so 'A'. k must not be negative; MakeBatch passes 0 to 2.
std::string BasketCaseLogic::LetterAfter(char target, int k) {
    const int step = (k + 1) % 26;
    if (IsCapital(target)) return std::string(1, static_cast<char>('A' + (target - 'A' + step) % 26));
    if (IsSmall(target)) return std::string(1, static_cast<char>('a' + (target - 'a' + step) % 26));
    return "B";
}

// False only when the target's value cannot be found, and the bag is then left as it was. True
// means the bag holds at least the two target entries, which RandomCurrentDistractor relies on
// when it takes the last one.
bool BasketCaseLogic::MakeBatch() {
    auto* root = distractorsRoot.Get();
    engine::SceneObject* parent = root ? root->Owner()->Parent() : nullptr;
    auto* targetObject = parent && parent->ChildCount() > 0 ? parent->GetChild(0) : nullptr;
    auto* target = targetObject ? targetObject->GetComponent<ZestLib::StringValue>() : nullptr;
    if (!target) {
        engine::Debug::LogError("BasketCaseLogic: the target letter's value is missing", this);
        return false;
    }
    const std::string text = target->value.value_or(std::string());
    if (text.empty()) engine::Debug::LogWarning("BasketCaseLogic: the target letter is empty; its neighbours are dealt as B", this);
    const char letter = text.empty() ? '\0' : text[0];

    std::vector<ZestLib::StringValue*> letters;
    for (int i = 0; i < root->ChildCount(); ++i)
        if (auto* value = root->GetChild(i)->Owner()->GetComponent<ZestLib::StringValue>()) letters.push_back(value);
    if (letters.size() < kNeighbours)
        engine::Debug::LogError("BasketCaseLogic: " + std::to_string(letters.size()) + " letter values below the root, not " +
                                    std::to_string(kNeighbours) + "; dealing those there are",
                                this);
    // Letter values past the third keep their text and stay out of the batch.
    if (letters.size() > kNeighbours) letters.resize(kNeighbours);

    _distractors.clear();
    for (std::size_t k = 0; k < letters.size(); ++k) {
        letters[k]->SetValue(LetterAfter(letter, static_cast<int>(k)));
        _distractors.emplace_back(letters[k]);
    }
    // The same reference goes in twice, so in a full batch two of the five deals are the target.
    _distractors.emplace_back(target);
    _distractors.emplace_back(target);
    ZestLib::ListExtensions::Shuffle(_distractors);
    return true;
}

void BasketCaseLogic::RandomCurrentDistractor() {
    if (_distractors.empty() && !MakeBatch()) return;
    ZestLib::StringValue* dealt = _distractors.back().Get();
    _distractors.pop_back();
    const std::string letter = dealt && dealt->value ? *dealt->value : std::string();

    auto* answer = distractorAnswer.Get();
    if (!answer) {
        engine::Debug::LogError("BasketCaseLogic: no answer card is set", this);
        return;
    }
    // Set before the faces are looked up, so the answer's value holds the dealt letter even when
    // the card lacks its two faces.
    if (auto* value = answer->Owner()->GetComponent<ZestLib::StringValue>()) value->SetValue(letter);
    engine::SceneObject* card = answer->Owner()->Parent();
    const auto faces = card ? card->GetComponentsInChildren<TextSetter>(true) : std::vector<TextSetter*>{};
    if (faces.size() < 2) {
        engine::Debug::LogWarning("BasketCaseLogic: the answer card needs a capital and a small face", this);
        return;
    }
    const bool capital = !letter.empty() && IsCapital(letter[0]);
    // The other face is cleared, or it would still show an earlier deal; an empty letter clears
    // both.
    faces[0]->SetText(capital ? letter : std::string());
    faces[1]->SetText(capital ? std::string() : letter);
}

void BasketCaseLogic::GetTargetAudio(ZestLib::StringValue* skillConcept) {
    auto* appender = targetAudioNamePrefix.Get();
    if (!appender) return;
    const std::string text = skillConcept && skillConcept->value ? *skillConcept->value : std::string();
    // A missing or empty concept counts as small, and so does one that starts with a digit.
    appender->prefix = !text.empty() && IsCapital(text[0]) ? "capital_" : "small_";
}

ZS_REFLECT(BasketCaseLogic) {
    using T = BasketCaseLogic;
    type.Base<engine::Behaviour>()
        .Field("_distractors", &T::_distractors)
        .Field("distractorsRoot", &T::distractorsRoot)
        .Field("distractorAnswer", &T::distractorAnswer)
        .Field("targetAudioNamePrefix", &T::targetAudioNamePrefix)
        .Method("RandomCurrentDistractor", &T::RandomCurrentDistractor)
        .Method("GetTargetAudio", &T::GetTargetAudio);
}
