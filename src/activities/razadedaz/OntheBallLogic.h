// OntheBallLogic: the bee word game: a bee flies along the word sound by sound while the letters heard so
// far light up and a line grows under them, then it flies over the whole word.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <deque>
#include <vector>

class LetterOntheBallLogic;

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class ImageValue;
class IntValue;
class ListIterator;
class ListValue;
class StringValue;
} // namespace ZestLib

namespace Tessel::Tidbits {
class TweenToPoint;
}

/// Every move is queued and runs when the bee is free; a move queued while another runs starts 0.3 s
/// after it ends, and onAllTweensCompleted is raised once the queue is empty. Bee points are local to the
/// tweened object's parent.
class OntheBallLogic : public engine::Behaviour {
public:
    struct OnTheBallSoundData {
        int StartingLetterIndex = 0;
        int LetterCount = 0;
    };
    struct TweenData {
        engine::Vector3 StartPoint, EndPoint;
        /// The underline shown during the move; -1 for none.
        int LineLength = -1;
        int LineStartingLetterIndex = 0;
    };

    static constexpr double kPauseBetweenMoves = 0.3;
    static constexpr float kBodyDepth = 1.26f;
    static constexpr float kGapWidth = 0.75f;
    static constexpr float kAtStartDistance = 0.1f;

    engine::Ref<engine::Transform> BuzzBody;
    engine::Ref<Tessel::Tidbits::TweenToPoint> BuzzTweenTo;
    /// Entry k spans k + 1 letters; entry 0 is the straight line under the whole word.
    std::vector<engine::Ref<engine::SceneObject>> Lines;
    engine::Ref<engine::Transform> LetterContain;
    engine::Ref<ZestLib::ListValue> SoundsParam;
    engine::Ref<ZestLib::StringValue> Word;
    engine::Ref<ZestLib::ImageValue> ImageValue;
    engine::Ref<ZestLib::IntValue> CurrentSound_StartingLetterIndex, CurrentSound_LetterCount;
    engine::Ref<ZestLib::ListIterator> SoundIterator;
    engine::SceneEvent<> onAllTweensCompleted;

    void Init();
    void PrepareForNewWord();
    void WordEntryTween();
    void GoToNextSound();
    void SlowWordBuzzTween();
    void NormalWordBuzzTween();
    void SendBuzzToWordStart();
    void TweenBuzzToWordStart();
    void Highlight(int lettersToHighlight);
    void HighlightAll();
    void ClearHighlight();
    void ClearLines();
    /// Hides every line, then shows entry k (none for k below 0), placed under the letters it spans.
    void ShowLine(int k);

    /// Letter 1's local x minus letter 0's; 0 for fewer than two letters.
    float LetterSpacing() const;
    /// A letter past the word is the last one, with a warning. Call only with letters.
    engine::Vector3 BeePoint(int letter) const;
    const std::vector<engine::Ref<LetterOntheBallLogic>>& Letters() const { return letterList_; }
    const std::vector<OnTheBallSoundData>& Sounds() const { return soundData_; }
    /// Moves waiting behind the running one.
    int PendingMoves() const { return static_cast<int>(pendingTweens_.size()); }

protected:
    void Start() override;

private:
    void Subscribe();
    /// False (with an error, and onAllTweensCompleted raised) when there are no letters to fly to.
    bool HasLetters(const char* move);
    void QueueMove(TweenData move);
    void DoBuzzTween();
    void MoveEnded();
    engine::Routine NextMoveAfterPause();
    void FlyOverWord(int line);
    engine::Vector3 BeeLocalPosition() const;

    std::vector<engine::Ref<LetterOntheBallLogic>> letterList_;
    std::vector<OnTheBallSoundData> soundData_;
    std::deque<TweenData> pendingTweens_;
    bool moving_ = false;
    engine::Ref<Tessel::Tidbits::TweenToPoint> subscribedTo_;
};
