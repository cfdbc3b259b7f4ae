// GoodTimesLogic: the clock activity: an hour hand (the left clock) and a digital display (the right
// clock); the child sets the hour asked for by tapping a mark, dragging the hand or stepping the hour.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class IntValue;
}

/// Hours run 1 to 12. The marks under cursorTime are named by their hour ("1" … "12") and carry a
/// Clickable; the displays under digitTime and the clips are in hour order. A scene with fewer than 12 of
/// any of them is logged and played with what is there.
class GoodTimesLogic : public engine::Behaviour {
public:
    enum class StatusSwitch { Left = 0, Right = 1, Both = 2 };
    static constexpr int kHours = 12;
    static constexpr float kFullTurnSeconds = 1.5f;

    engine::Ref<engine::Transform> hourClock;
    engine::Ref<engine::Transform> digitTime;
    engine::Ref<engine::Transform> cursorTime;
    engine::Ref<ZestLib::IntValue> correctValue;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    engine::Ref<engine::AudioSource> freeAudioSource;

    ZestLib::SingleIntEvent selectedCorrect;
    engine::SceneEvent<> selectedIncorrect;
    engine::SceneEvent<> onTweenPlayStart;
    engine::SceneEvent<> onTweenPlayEnd;

    /// Whether the unit being played was unit 18 when the component was made.
    bool isUnit18 = false;
    StatusSwitch _statusControl = StatusSwitch::Left;
    /// The build's region (the China build starts the clock at 3); tests set it.
    bool chinaRegion = false;

    GoodTimesLogic();

    int CorrectNumber() const;
    int DefualtTime() const { return chinaRegion ? 3 : kHours; }
    int CurrentTime() const { return currentTime_; }
    int LastTime() const { return lastTime_; }
    bool IsTurning() const { return turning_; }

    void ChangeStatus(int status);
    void AddTime();
    void SubtractTime();
    /// The default hour, or 12 when that is the hour asked for; reports nothing.
    void ResetTime(bool changeLeft);
    /// Snaps the hand to the nearest mark (a tie keeps the twelfth) and takes its hour; like a tap, ignored
    /// while the hand makes its full turn.
    void RotateHourHand(engine::SceneObject* hourHand);
    /// What a tap on the mark of that hour does.
    void SelectHour(int hour);

protected:
    void Awake() override;

private:
    void SetTime(int hour) {
        lastTime_ = currentTime_;
        currentTime_ = hour;
    }
    void Refresh();
    void SetHand();
    void SetDisplay();
    void Report();
    engine::Routine FullTurn();

    std::vector<engine::Ref<engine::Transform>> marks_;
    std::vector<engine::Ref<engine::SceneObject>> displays_;
    engine::Ref<engine::SceneObject> shownDisplay_;
    int currentTime_ = kHours;
    int lastTime_ = kHours;
    bool turning_ = false;
};
