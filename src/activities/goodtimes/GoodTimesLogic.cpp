/*
 * Keeps one current hour and shows it on a clock hand, a digit display or both, as the status
 * says. Stepping, tapping a mark and releasing the hand all end in Refresh, which updates what the
 * status covers and then reports the hour as correct or not; in status Both it speaks the hour
 * instead of reporting. Awake must run first, since it fills the lists that hours index by hour -
 * 1. The full turn for a correct twelve reports later, from its routine, and turning_ blocks taps
 * and hand releases until then.
 */
#include "activities/goodtimes/GoodTimesLogic.h"

#include "widgets/clickables/Clickable.h"

#include "learning/progress/ProgressManager.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/region/RegionManager.h"
#include "foundation/values/IntValue.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <charconv>
#include <cmath>
#include <string>

using ZestLib::EventExtensions;

namespace {

/// The hour a mark's name gives, or 0 when it is not a number 1 to 12.
int HourOfName(const std::string& name) {
    int hour = 0;
    // The whole name has to be the number: "7" gives 7, while "7a" stops early, "13" is out of
    // range and an empty name is an error, all giving 0.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), hour);
    if (error != std::errc() || end != name.data() + name.size() || hour < 1 || hour > GoodTimesLogic::kHours) return 0;
    return hour;
}

/// Angles read back from rotations carry rounding: a mark must be nearer by more than this to win a tie.
constexpr float kTieDegrees = 0.001f;

float ZAngle(const engine::Transform* t) {
    const float z = std::fmod(t->EulerAngles().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
}

} // namespace

GoodTimesLogic::GoodTimesLogic() : chinaRegion(ZestLib::RegionManager::IsChinaVersion()) {}

// 0 stands for no answer set and equals no hour from 1 to 12.
int GoodTimesLogic::CorrectNumber() const { return correctValue ? correctValue->value : 0; }

void GoodTimesLogic::Awake() {
    marks_.clear();
    displays_.clear();
    if (auto* marks = cursorTime.Get()) {
        for (int i = 0; i < marks->ChildCount(); ++i) {
            auto* mark = marks->GetChild(i);
            // Added even without a Clickable: the position in the list is the hour less one, so a
            // gap would shift the later hours. The tap below goes by the mark's name instead, so
            // names and child order have to agree.
            marks_.emplace_back(mark);
            auto* click = mark->Owner()->GetComponent<ZestLib::Clickable>();
            if (!click) continue;
            const int hour = HourOfName(mark->Owner()->Name());
            if (hour == 0) {
                engine::Debug::LogWarning("GoodTimesLogic: the hour mark \"" + mark->Owner()->Name() + "\" is not named by an hour 1 to 12; its tap is ignored", mark->Owner());
                continue;
            }
            click->onClick.AddListener(this, [this, hour](engine::SceneObject*) { SelectHour(hour); });
        }
    }
    if (auto* digits = digitTime.Get())
        for (int i = 0; i < digits->ChildCount(); ++i) displays_.emplace_back(digits->GetChild(i)->Owner());
    if (marks_.size() < kHours || displays_.size() < kHours || audioClips.size() < kHours)
        engine::Debug::LogError("GoodTimesLogic: fewer than 12 hour marks, displays or spoken hours (" + std::to_string(marks_.size()) + ", " +
                                    std::to_string(displays_.size()) + ", " + std::to_string(audioClips.size()) + "); the hours without one show nothing",
                                this);
    // Called after the lists are filled, because it turns the hand and shows a display from them;
    // it reports nothing.
    ResetTime(true);
    isUnit18 = ZestLib::ProgressManager::GetCurrentUnit() == 18;
}

void GoodTimesLogic::ChangeStatus(int status) {
    if (status < 0 || status > 2) {
        engine::Debug::LogWarning("GoodTimesLogic: no clock status " + std::to_string(status), this);
        return;
    }
    _statusControl = static_cast<StatusSwitch>(status);
}

void GoodTimesLogic::AddTime() {
    const int unwrapped = currentTime_ + 1;
    SetTime(unwrapped > kHours ? 1 : unwrapped);
    // The unwrapped step is stored after SetTime: 11 to 12 leaves lastTime_ at 12, and 12 to 1
    // leaves it at 13. Refresh reads it to tell how twelve was reached.
    lastTime_ = unwrapped;
    Refresh();
}

void GoodTimesLogic::SubtractTime() {
    const int unwrapped = currentTime_ - 1;
    SetTime(unwrapped < 1 ? kHours : unwrapped);
    // From 1 the hour wraps to 12 but lastTime_ becomes 0, so Refresh plays no full turn for a
    // twelve reached backwards.
    lastTime_ = unwrapped;
    Refresh();
}

void GoodTimesLogic::ResetTime(bool changeLeft) {
    int hour = DefualtTime();
    if (hour == CorrectNumber()) hour = kHours;
    SetTime(hour);
    if (changeLeft) SetHand();
    SetDisplay();
}

void GoodTimesLogic::SelectHour(int hour) {
    if (turning_) return;
    SetTime(hour);
    Refresh();
}

void GoodTimesLogic::RotateHourHand(engine::SceneObject* hourHand) {
    if (!hourHand || marks_.empty() || turning_) return;
    const float a = ZAngle(hourHand->GetTransform());
    // Twelve starts as the best, measured to 360 rather than 0: a hand at 350 is 10 away from it,
    // though 350 away from a mark at 0. With the mark of hour 1 at 330, that hour is 20 away and
    // loses; for a hand at 340 it is 10 against 20 and wins.
    float best = std::fabs(360.0f - a);
    int bestHour = kHours;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        auto* mark = marks_[i].Get();
        if (!mark) continue;
        const float d = std::fabs(ZAngle(mark) - a);
        if (d < best - kTieDegrees) {
            best = d;
            bestHour = static_cast<int>(i) + 1;
        }
    }
    // Snapped here because Refresh turns the hand only for Left and Both. Without a mark for the
    // hour the hand stays where it was released.
    if (auto* mark = bestHour <= static_cast<int>(marks_.size()) ? marks_[static_cast<std::size_t>(bestHour - 1)].Get() : nullptr)
        hourHand->GetTransform()->SetRotation(mark->Rotation());
    SetTime(bestHour);
    Refresh();
}

void GoodTimesLogic::Refresh() {
    const auto status = _statusControl;
    if (status == StatusSwitch::Left || status == StatusSwitch::Both) {
        // Outside the China region, twelve as the right answer on the hand alone gets a full turn.
        // This branch returns without Report, since FullTurn raises selectedCorrect at its end.
        if (!chinaRegion && status == StatusSwitch::Left && CorrectNumber() == kHours && currentTime_ == kHours && lastTime_ == kHours) {
            // The turn starts at the twelfth: stepped up from 11, the hand would end the turn at 11.
            SetHand();
            if (!turning_) StartRoutine(FullTurn());
            return;
        }
        SetHand();
    }
    if (status == StatusSwitch::Right || status == StatusSwitch::Both) {
        SetDisplay();
        if (status == StatusSwitch::Both) {
            const auto index = static_cast<std::size_t>(currentTime_ - 1);
            if (auto* source = freeAudioSource.Get(); source && index < audioClips.size()) {
                source->SetClip(audioClips[index]);
                source->Play();
            }
            // No Report in status Both: the hour is only shown and spoken.
            return;
        }
    }
    Report();
}

void GoodTimesLogic::Report() {
    if (currentTime_ == CorrectNumber()) EventExtensions::SafeInvoke(selectedCorrect, currentTime_);
    else EventExtensions::SafeInvoke(selectedIncorrect);
}

void GoodTimesLogic::SetHand() {
    const auto index = static_cast<std::size_t>(currentTime_ - 1);
    // An hour of 0 wraps to a huge index, fails this check and leaves the hand alone.
    auto* mark = index < marks_.size() ? marks_[index].Get() : nullptr;
    if (auto* hand = hourClock.Get(); hand && mark) hand->SetRotation(mark->Rotation());
}

void GoodTimesLogic::SetDisplay() {
    // The old display goes off first, so an hour without one shows nothing instead of the old
    // digits.
    if (auto* shown = shownDisplay_.Get()) shown->SetActive(false);
    const auto index = static_cast<std::size_t>(currentTime_ - 1);
    shownDisplay_ = index < displays_.size() ? displays_[index] : engine::Ref<engine::SceneObject>();
    if (auto* shown = shownDisplay_.Get()) shown->SetActive(true);
}

engine::Routine GoodTimesLogic::FullTurn() {
    turning_ = true;
    EventExtensions::SafeInvoke(onTweenPlayStart);
    // Each frame is computed from this rotation, so rounding does not add up over the frames: at
    // half the time the hand is at -180 degrees from it.
    const engine::Quaternion start = hourClock ? hourClock->Rotation() : engine::Quaternion::Identity();
    for (float t = 0; t < kFullTurnSeconds;) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        const float turned = -360.0f * std::min(t, kFullTurnSeconds) / kFullTurnSeconds;
        if (auto* hand = hourClock.Get()) hand->SetRotation(start * engine::Quaternion::AngleAxis(turned, engine::Vector3::Forward()));
    }
    if (auto* hand = hourClock.Get()) hand->SetRotation(start);
    // Cleared before the events, so a listener can select the next hour at once.
    turning_ = false;
    EventExtensions::SafeInvoke(onTweenPlayEnd);
    EventExtensions::SafeInvoke(selectedCorrect, CorrectNumber());
}

ZS_REFLECT(GoodTimesLogic::StatusSwitch) {
    using S = GoodTimesLogic::StatusSwitch;
    type.Enum("Left", S::Left).Enum("Right", S::Right).Enum("Both", S::Both);
}

ZS_REFLECT(GoodTimesLogic) {
    using T = GoodTimesLogic;
    type.Base<engine::Behaviour>()
        .Field("hourClock", &T::hourClock)
        .Field("digitTime", &T::digitTime)
        .Field("cursorTime", &T::cursorTime)
        .Field("correctValue", &T::correctValue)
        .Field("audioClips", &T::audioClips)
        .Field("freeAudioSource", &T::freeAudioSource)
        .Field("selectedCorrect", &T::selectedCorrect)
        .Field("selectedIncorrect", &T::selectedIncorrect)
        .Field("onTweenPlayStart", &T::onTweenPlayStart)
        .Field("onTweenPlayEnd", &T::onTweenPlayEnd)
        .Field("isUnit18", &T::isUnit18)
        .Field("_statusControl", &T::_statusControl)
        .Property("CorrectNumber", &T::CorrectNumber)
        .Property("DefualtTime", &T::DefualtTime)
        .Property("CurrentTime", &T::CurrentTime)
        .Property("IsTurning", &T::IsTurning)
        .Method("ChangeStatus", &T::ChangeStatus)
        .Method("AddTime", &T::AddTime)
        .Method("SubtractTime", &T::SubtractTime)
        .Method("ResetTime", &T::ResetTime)
        .Method("RotateHourHand", &T::RotateHourHand)
        .Method("SelectHour", &T::SelectHour);
}
