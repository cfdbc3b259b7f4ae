/*
 * Moves a bee along the letters of a word through a queue of tweens, with highlights and
 * underlines to match. Init collects the letters and sound ranges that the later calls index into,
 * so it must run first and again when they change. The flight methods queue a move; DoBuzzTween
 * starts it, and the tween's completion leads through MoveEnded and a pause to the next one. When
 * the queue is empty, onAllTweensCompleted is raised; it is also raised when a queued flight
 * cannot be made, so a waiting sequence can go on.
 */
#include "activities/razadedaz/OntheBallLogic.h"

#include "activities/razadedaz/LetterOntheBallLogic.h"

#include "behaviours/tweens/TweenToPoint.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListIterator.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/transform/Transform.h"

#include <string>

using ZestLib::EventExtensions;

namespace {

// Yields 0 when the item is not an object, lacks the member or holds something other than a number
// there. A fractional number loses its fraction.
int IntMember(const ZestLib::Json& item, const char* name) {
    const auto it = item.is_object() ? item.find(name) : item.end();
    return it != item.end() && it->is_number() ? it->get<int>() : 0;
}

} // namespace

void OntheBallLogic::Start() { Subscribe(); }

void OntheBallLogic::Subscribe() {
    auto* tween = BuzzTweenTo.Get();
    // Start and Init both come here, and the guard lets the listener be added once. A second
    // listener would start two pause routines after one move. If the tween was missing at Start,
    // Init gets another chance.
    if (subscribedTo_ || !tween) return;
    tween->onTweenToEndCompleted.AddListener(this, [this] { MoveEnded(); });
    subscribedTo_.Reset(tween);
}

void OntheBallLogic::Init() {
    Subscribe();
    if (auto* tween = BuzzTweenTo.Get()) tween->TweenedTransform()->SetPosition({0, 0, 0});
    if (auto* body = BuzzBody.Get()) body->SetLocalPosition({0, 0, kBodyDepth});
    // Rebuilt on each Init. The order in which the components are returned becomes the letter
    // index used everywhere below.
    letterList_.clear();
    if (auto* contain = LetterContain.Get())
        for (auto* letter : contain->Owner()->GetComponentsInChildren<LetterOntheBallLogic>()) letterList_.emplace_back(letter);
    soundData_.clear();
    if (auto* sounds = SoundsParam.Get())
        for (auto* item : sounds->Items()) {
            const ZestLib::Json form = item->Save();
            // An entry is added even if its numbers are missing, so that the iterator's index
            // keeps pointing at the matching sound.
            soundData_.push_back({IntMember(form, "StartingLetterIndex"), IntMember(form, "LetterCount")});
        }
}

float OntheBallLogic::LetterSpacing() const {
    // Taken from the first two letters, so it stands for the whole word only if the letters are
    // evenly spaced. With fewer than two there is no gap to measure and the result is 0.
    if (letterList_.size() < 2 || !letterList_[0] || !letterList_[1]) return 0;
    return letterList_[1]->Owner()->GetTransform()->LocalPosition().x - letterList_[0]->Owner()->GetTransform()->LocalPosition().x;
}

engine::Vector3 OntheBallLogic::BeePoint(int letter) const {
    const int last = static_cast<int>(letterList_.size()) - 1;
    // Clamped to the word: in a word of three letters, letter 5 becomes letter 2. A negative
    // index, as in an empty word, or a lost letter gives the zero vector.
    if (letter > last) {
        engine::Debug::LogWarning("OntheBallLogic: letter " + std::to_string(letter) + " is past the word of " + std::to_string(last + 1) +
                                      " letters; the bee flies to the last one",
                                  this);
        letter = last;
    }
    const auto* l = letter >= 0 ? letterList_[static_cast<std::size_t>(letter)].Get() : nullptr;
    return l ? l->BeePoint() : engine::Vector3{};
}

engine::Vector3 OntheBallLogic::BeeLocalPosition() const {
    auto* tween = BuzzTweenTo.Get();
    return tween ? tween->TweenedTransform()->LocalPosition() : engine::Vector3{};
}

bool OntheBallLogic::HasLetters(const char* move) {
    if (!letterList_.empty()) return true;
    engine::Debug::LogError(std::string("OntheBallLogic: ") + move + " with no letters; the bee stays", this);
    // The end is reported although nothing moved, or a sequence waiting for it would stall.
    EventExtensions::SafeInvoke(onAllTweensCompleted);
    return false;
}

void OntheBallLogic::QueueMove(TweenData move) {
    pendingTweens_.push_back(move);
    // While a move is running or pausing, the new one just waits in the queue.
    if (!moving_) DoBuzzTween();
}

void OntheBallLogic::DoBuzzTween() {
    if (pendingTweens_.empty()) return;
    auto* tween = BuzzTweenTo.Get();
    if (!tween) {
        engine::Debug::LogError("OntheBallLogic: no BuzzTweenTo to move the bee", this);
        // Without a tween no queued move could ever finish, so the queue is dropped and the end is
        // reported once for the lot.
        pendingTweens_.clear();
        moving_ = false;
        EventExtensions::SafeInvoke(onAllTweensCompleted);
        return;
    }
    // Copied, since pop_front destroys the element.
    const TweenData move = pendingTweens_.front();
    pendingTweens_.pop_front();
    // Set before the tween starts: a tween that completes at once would otherwise be ignored by
    // MoveEnded, and the queue would stop.
    moving_ = true;
    tween->startPoint = move.StartPoint;
    tween->endPoint = move.EndPoint;
    ShowLine(move.LineLength);
    tween->TweenToEndPoint();
}

void OntheBallLogic::MoveEnded() {
    // The same tween can also be run from outside the queue; its completion then finds moving_
    // false and is ignored.
    if (moving_) StartRoutine(NextMoveAfterPause());
}

engine::Routine OntheBallLogic::NextMoveAfterPause() {
    // moving_ stays true during the pause, so a move queued now is picked up below instead of
    // starting early.
    co_await engine::WaitForSeconds{kPauseBetweenMoves};
    if (!pendingTweens_.empty()) {
        DoBuzzTween();
        co_return;
    }
    // Cleared before the event, so that a listener that queues a move gets it started right away.
    moving_ = false;
    EventExtensions::SafeInvoke(onAllTweensCompleted);
}

void OntheBallLogic::ShowLine(int k) {
    // The old underline is hidden first, so at most one that this call turns on stays visible, and
    // a negative k means none.
    ClearLines();
    if (k < 0) return;
    auto* line = k < static_cast<int>(Lines.size()) ? Lines[static_cast<std::size_t>(k)].Get() : nullptr;
    if (!line) {
        engine::Debug::LogWarning("OntheBallLogic: there is no underline " + std::to_string(k) + " of " + std::to_string(Lines.size()), this);
        return;
    }
    line->SetActive(true);
    // Entry 0 is the straight line that PrepareForNewWord has already fitted and placed, so it is
    // not moved here.
    if (k == 0 || letterList_.empty() || !letterList_[0]) return;
    const float kf = static_cast<float>(k);
    // Centres the underline between letter 0 and letter k, a little lower for longer spans. With
    // letters at x 0, 2 and 4 and k = 2, the offset is (2, -0.2, 0), level with the middle letter.
    line->GetTransform()->SetLocalPosition(letterList_[0]->Owner()->GetTransform()->LocalPosition() +
                                           engine::Vector3{LetterSpacing() * kf * 0.5f, -0.1f * kf, 0});
}

void OntheBallLogic::ClearLines() {
    for (const auto& line : Lines)
        if (auto* l = line.Get()) l->SetActive(false);
}

void OntheBallLogic::Highlight(int lettersToHighlight) {
    // The argument is a count from the start of the word: 2 lights letters 0 and 1 and resets the
    // others. Zero or less resets the whole word, and a count past the end lights it all.
    for (std::size_t i = 0; i < letterList_.size(); ++i)
        if (auto* letter = letterList_[i].Get())
            static_cast<int>(i) < lettersToHighlight ? letter->MakeLetterHighlight() : letter->MakeLetterUnhighlight();
}

void OntheBallLogic::HighlightAll() { Highlight(static_cast<int>(letterList_.size())); }

void OntheBallLogic::ClearHighlight() { Highlight(0); }

void OntheBallLogic::PrepareForNewWord() {
    auto* line = Lines.empty() ? nullptr : Lines[0].Get();
    if (!line) {
        engine::Debug::LogWarning("OntheBallLogic: no straight line (Lines entry 0) to fit under the word", this);
    } else {
        // Starts with no width and grows along x with the letters and the gaps between them; three
        // letters have two gaps. Its centre stays at 0, which puts the line at its parent's origin
        // below.
        engine::Bounds box({0, 0, 0}, {0, 1, 1});
        for (const auto& letter : letterList_)
            if (letter) box.Expand(engine::Vector3{letter->GetBounds().Size().x * 0.5f, 0, 0});
        if (letterList_.size() > 1) box.Expand(engine::Vector3{kGapWidth * static_cast<float>(letterList_.size() - 1), 0, 0});
        auto* renderer = line->GetComponent<engine::Renderer>();
        const float drawn = renderer ? renderer->WorldBounds().Size().x : 0;
        auto* t = line->GetTransform();
        // Guards the division below, and also covers a line without a renderer.
        if (drawn <= 0) {
            engine::Debug::LogWarning("OntheBallLogic: the straight line has no drawn width; its scale stays", this);
        } else {
            engine::Vector3 scale = t->LocalScale();
            // The drawn width already includes the present scale, so the ratio corrects it and a
            // repeated call does not add up. Drawn 4, wanted 6 and scale 2 give 3.
            scale.x *= box.Size().x / drawn;
            t->SetLocalScale(scale);
        }
        t->SetLocalPosition(box.center);
    }
    ClearHighlight();
}

void OntheBallLogic::WordEntryTween() {
    // Starts from wherever the bee is now, and the -1 hides the underlines during the flight.
    if (HasLetters("WordEntryTween")) QueueMove({BeeLocalPosition(), BeePoint(0), -1, 0});
}

void OntheBallLogic::GoToNextSound() {
    auto* iterator = SoundIterator.Get();
    // The iterator is read but not advanced, so the caller must have moved it to the wanted sound.
    // A missing or finished one gives -1 and takes the error path.
    const int index = iterator && !iterator->IsFinished() ? iterator->Index() : -1;
    if (index < 0 || index >= static_cast<int>(soundData_.size())) {
        engine::Debug::LogError("OntheBallLogic: GoToNextSound with no current sound (" + std::to_string(soundData_.size()) + " sounds)", this);
        EventExtensions::SafeInvoke(onAllTweensCompleted);
        return;
    }
    const OnTheBallSoundData& sound = soundData_[static_cast<std::size_t>(index)];
    // Counts the letters up to the end of the sound. Start 2 and count 2 give 4: letters 0 to 3
    // light up, and the bee flies from letter 0 to letter 3 over underline 3.
    const int n = sound.StartingLetterIndex + sound.LetterCount;
    Highlight(n);
    // A span of one letter has no distance to fly, so the end is reported at once.
    if (n < 2) {
        if (auto* count = CurrentSound_LetterCount.Get(); count && count->value > 1) ShowLine(count->value - 1);
        EventExtensions::SafeInvoke(onAllTweensCompleted);
        return;
    }
    if (HasLetters("GoToNextSound")) QueueMove({BeePoint(0), BeePoint(n - 1), n - 1, 0});
}

void OntheBallLogic::FlyOverWord(int line) {
    // The highlight comes before the check for letters and does not wait for earlier moves in the
    // queue.
    HighlightAll();
    if (HasLetters("a flight over the word")) QueueMove({BeePoint(0), BeePoint(static_cast<int>(letterList_.size()) - 1), line, 0});
}

// The underline number is the last letter's index, so a word of four uses entry 3; the normal
// flight uses the straight line, entry 0.
void OntheBallLogic::SlowWordBuzzTween() { FlyOverWord(static_cast<int>(letterList_.size()) - 1); }

void OntheBallLogic::NormalWordBuzzTween() { FlyOverWord(0); }

void OntheBallLogic::SendBuzzToWordStart() {
    auto* tween = BuzzTweenTo.Get();
    if (!tween || letterList_.empty()) {
        engine::Debug::LogError("OntheBallLogic: SendBuzzToWordStart needs BuzzTweenTo and letters", this);
        return;
    }
    // Places the bee at once, outside the queue and without raising onAllTweensCompleted.
    tween->startPoint = BeePoint(0);
    auto* t = tween->TweenedTransform();
    // moveLocal tells in which space the tween moves, so the jump has to write the position in
    // that same space.
    tween->moveLocal ? t->SetLocalPosition(tween->startPoint) : t->SetPosition(tween->startPoint);
}

void OntheBallLogic::TweenBuzzToWordStart() {
    if (!HasLetters("TweenBuzzToWordStart")) return;
    auto* tween = BuzzTweenTo.Get();
    const engine::Vector3 start = BeePoint(0);
    // Within kAtStartDistance the flight is skipped and the end reported straight away; the
    // highlight then stays as it is.
    if (tween && (tween->TweenedTransform()->Position() - start).Magnitude() <= kAtStartDistance) {
        EventExtensions::SafeInvoke(onAllTweensCompleted);
        return;
    }
    ClearHighlight();
    QueueMove({BeeLocalPosition(), start, -1, 0});
}

ZS_REFLECT(OntheBallLogic) {
    using T = OntheBallLogic;
    type.Base<engine::Behaviour>()
        .Field("BuzzBody", &T::BuzzBody)
        .Field("BuzzTweenTo", &T::BuzzTweenTo)
        .Field("Lines", &T::Lines)
        .Field("LetterContain", &T::LetterContain)
        .Field("SoundsParam", &T::SoundsParam)
        .Field("Word", &T::Word)
        .Field("ImageValue", &T::ImageValue)
        .Field("CurrentSound_StartingLetterIndex", &T::CurrentSound_StartingLetterIndex)
        .Field("CurrentSound_LetterCount", &T::CurrentSound_LetterCount)
        .Field("SoundIterator", &T::SoundIterator)
        .Field("onAllTweensCompleted", &T::onAllTweensCompleted)
        .Property("LetterSpacing", &T::LetterSpacing)
        .Method("Init", &T::Init)
        .Method("PrepareForNewWord", &T::PrepareForNewWord)
        .Method("WordEntryTween", &T::WordEntryTween)
        .Method("GoToNextSound", &T::GoToNextSound)
        .Method("SlowWordBuzzTween", &T::SlowWordBuzzTween)
        .Method("NormalWordBuzzTween", &T::NormalWordBuzzTween)
        .Method("SendBuzzToWordStart", &T::SendBuzzToWordStart)
        .Method("TweenBuzzToWordStart", &T::TweenBuzzToWordStart)
        .Method("Highlight", &T::Highlight)
        .Method("HighlightAll", &T::HighlightAll)
        .Method("ClearHighlight", &T::ClearHighlight)
        .Method("ClearLines", &T::ClearLines);
}
