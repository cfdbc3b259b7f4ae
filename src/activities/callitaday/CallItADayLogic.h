// CallItADayLogic: the week activity: Monday to Sunday one after the other, the child taps the day, drags
// an activity picture onto it and says "On <day> I <activity>.".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class BoxCollider2D;
class SceneObject;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace ZestLib {
class AudioValue;
class Clickable;
class StringValue;
} // namespace ZestLib

namespace Tessel::Tidbits {
class DragAndDrop;
class TweenToTarget;
} // namespace Tessel::Tidbits

/// A day object holds "Label", "Label_HighLight", "TargetCollision" (a 2D box collider), "Audio" and
/// "Audio_OnDay" (audio values), an animator and a Clickable. The scene calls GoToNextDay, then
/// GetCurrentDayInformation, and polls HaveTaped and IsFinished.
class CallItADayLogic : public engine::Behaviour {
public:
    static constexpr int kDays = 7;

    engine::Ref<ZestLib::StringValue> SpeechTargetVocab;
    std::vector<engine::Ref<engine::Transform>> WeekList;
    std::vector<engine::Ref<ZestLib::AudioValue>> DayAudioValue;
    std::vector<engine::Ref<ZestLib::AudioValue>> OnTheDayAudioValues;
    engine::Ref<engine::AudioSource> DayAudioSource;
    engine::Ref<engine::Transform> ActivityList;
    engine::Ref<ZestLib::StringValue> DayAndActivityStringValue;
    engine::Ref<Tessel::Tidbits::TweenToTarget> FingerTweenToTarget;
    /// The chosen activity's words, written by the scene's bindings.
    std::string SelectActivityString;
    std::vector<std::string> weekDay{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    int currentDayIndex = -1;

    bool IsFinished() const { return isFinished_; }
    bool HaveTaped() const { return haveTaped_; }
    /// The current day's name; empty before the first day and after the last.
    std::string CurrentDayName() const;

    void GoToNextDay();
    /// Points the finger at the day, listens to its tap (the previous day's listener goes) and hands its
    /// recordings and name to the scene's values.
    void GetCurrentDayInformation();
    void SetDayLabelFlash(bool isFlash);
    void SetSetCurrentDayHighlight(bool isHighlight);
    void SetCurrentDayClickable(bool isActive);
    void SetCurrentDayDragable(bool isActive);
    /// Puts the object under the current day at local zero.
    void SetSelectedImagePosition(engine::Transform* selected);
    void GetActivityInformation();
    void SetActivityHighlight(bool isHighlight);
    void SetActivityDragable(bool isDragable);
    void SetSpeechArgument();

private:
    void StopListening();
    engine::SceneObject* DayPart(const char* name) const;

    engine::Ref<engine::Transform> currentDay_;
    engine::Ref<engine::SceneObject> label_, labelHighlight_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::BoxCollider2D> targetCollider_;
    engine::Ref<ZestLib::Clickable> clickable_;
    engine::Connection tapListener_{};
    engine::Ref<ZestLib::AudioValue> audio_, audioOnDay_;
    std::vector<engine::Ref<Tessel::Tidbits::DragAndDrop>> activities_;
    std::vector<engine::Ref<engine::SpriteRenderer>> highlights_;
    bool isFinished_ = false;
    bool haveTaped_ = false;
};
