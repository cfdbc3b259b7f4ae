// BasketCaseLogic: deals the letter on the answer card: the target twice and the three letters after it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace ZestLib {
class Answer;
class ConvertStringAppender;
class StringValue;
} // namespace ZestLib

class BasketCaseLogic : public engine::Behaviour {
public:
    static constexpr int kNeighbours = 3;

    /// The letters still to deal; a new batch of five is made when it runs out.
    std::vector<engine::Ref<ZestLib::StringValue>> _distractors;
    /// Three letter values as children; its parent's first child carries the target letter's value.
    engine::Ref<engine::Transform> distractorsRoot;
    engine::Ref<ZestLib::Answer> distractorAnswer;
    engine::Ref<ZestLib::ConvertStringAppender> targetAudioNamePrefix;

    /// Deals the next letter onto the answer card: its capital face or its small face shows it.
    void RandomCurrentDistractor();
    /// "capital_" or "small_" by the concept's first character.
    void GetTargetAudio(ZestLib::StringValue* skillConcept);

    /// The letter k + 1 places after target, in its case, wrapping; "B" when target is no ASCII letter.
    static std::string LetterAfter(char target, int k);

private:
    bool MakeBatch();
};
