/*
 * Walks through the days of a week, one scene object per day. GoToNextDay selects the day, then
 * GetCurrentDayInformation collects its parts, listens for its tap and copies its sounds and name
 * to the shared values; the label, highlight and drag methods work on the parts collected there.
 * The activities are a second set, collected by GetActivityInformation before they can be
 * highlighted or made draggable. SetSpeechArgument joins the day's name and the chosen activity
 * into a sentence.
 */
#include "activities/callitaday/CallItADayLogic.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/drag/DragAndDrop.h"

#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

namespace {

void ShowObject(const engine::Ref<engine::SceneObject>& object, bool show) {
    if (auto* o = object.Get()) o->SetActive(show);
}

} // namespace

// Empty once the week is finished or while the index is outside the list of names, so callers need
// no check of their own.
std::string CallItADayLogic::CurrentDayName() const {
    if (isFinished_ || currentDayIndex < 0 || currentDayIndex >= static_cast<int>(weekDay.size())) return {};
    return weekDay[static_cast<std::size_t>(currentDayIndex)];
}

// Only the selection changes here. The label, animator, collider and sounds remain those of the
// previous day until GetCurrentDayInformation is called.
void CallItADayLogic::GoToNextDay() {
    haveTaped_ = false;
    ++currentDayIndex;
    if (currentDayIndex >= kDays) {
        isFinished_ = true;
        return;
    }
    if (currentDayIndex >= static_cast<int>(WeekList.size()) || !WeekList[static_cast<std::size_t>(currentDayIndex)]) {
        // The message is built before the week is marked as finished, since CurrentDayName is
        // empty from then on.
        engine::Debug::LogError("CallItADayLogic: there is no day object for " + CurrentDayName() + "; the week ends here", this);
        isFinished_ = true;
        return;
    }
    currentDay_ = WeekList[static_cast<std::size_t>(currentDayIndex)];
    isFinished_ = false;
}

// Null without a warning when there is no day; a day that lacks the part is reported by the part's
// name.
engine::SceneObject* CallItADayLogic::DayPart(const char* name) const {
    auto* day = currentDay_.Get();
    auto* part = day ? day->Owner()->Find(name) : nullptr;
    if (day && !part) engine::Debug::LogWarning(std::string("CallItADayLogic: the day has no \"") + name + "\"", day->Owner());
    return part;
}

// Removes the listener from the object it was added to, so it must run before clickable_ is given
// the next day. Without a listener it does no more than clear the two members.
void CallItADayLogic::StopListening() {
    if (auto* click = clickable_.Get(); click && tapListener_) click->onClick.RemoveListener(tapListener_);
    tapListener_ = {};
    clickable_ = {};
}

void CallItADayLogic::GetCurrentDayInformation() {
    auto* day = currentDay_.Get();
    if (!day) {
        engine::Debug::LogError("CallItADayLogic: there is no current day", this);
        return;
    }
    if (auto* finger = FingerTweenToTarget.Get()) finger->target = day;
    // Only the current day's tap counts: an earlier day's listener goes with it.
    StopListening();
    if (auto* click = day->Owner()->GetComponent<ZestLib::Clickable>()) {
        clickable_ = click;
        // The flag stays set until GoToNextDay clears it, so a tap can be asked about later.
        tapListener_ = click->onClick.AddListener(this, [this](engine::SceneObject*) { haveTaped_ = true; });
    }

    auto* label = DayPart("Label");
    auto* highlight = DayPart("Label_HighLight");
    auto* target = DayPart("TargetCollision");
    auto* audio = DayPart("Audio");
    auto* audioOnDay = DayPart("Audio_OnDay");
    // Assigned even when null: a part missing from this day must not leave the previous day's part
    // in use.
    label_ = label;
    labelHighlight_ = highlight;
    animator_ = day->Owner()->GetComponentInChildren<engine::Animator>(true);
    targetCollider_ = target ? target->GetComponent<engine::BoxCollider2D>() : nullptr;
    audio_ = audio ? audio->GetComponent<ZestLib::AudioValue>() : nullptr;
    audioOnDay_ = audioOnDay ? audioOnDay->GetComponent<ZestLib::AudioValue>() : nullptr;

    // A day without a sound gives an empty name, which replaces the previous day's name in all the
    // listed values.
    const std::string dayName = audio_ ? audio_->resource.value_or(std::string()) : std::string();
    const std::string onDayName = audioOnDay_ ? audioOnDay_->resource.value_or(std::string()) : std::string();
    for (auto& value : DayAudioValue)
        if (auto* v = value.Get()) v->resource = dayName;
    for (auto& value : OnTheDayAudioValues)
        if (auto* v = value.Get()) v->resource = onDayName;
    // Without the day's sound the source keeps the clip it had.
    if (auto* source = DayAudioSource.Get(); source && audio_) source->SetClip(audio_->Load());
    if (auto* vocab = SpeechTargetVocab.Get()) vocab->SetValue(CurrentDayName());
}

// Works on whatever state the animator's first layer is in, so no state name is needed. To flash,
// the animator is enabled and that state played; to stop, the label is put back to rest before the
// animator is disabled.
void CallItADayLogic::SetDayLabelFlash(bool isFlash) {
    auto* animator = animator_.Get();
    const int state = animator ? animator->GetCurrentAnimatorStateInfo(0).shortNameHash : 0;
    // An animator without a state has nothing to flash.
    const bool hasState = animator && animator->HasState(0, state);
    if (isFlash) {
        if (animator) {
            animator->SetEnabled(true);
            if (hasState) animator->Play(state);
        }
        return;
    }
    if (animator) {
        // Stopped mid-flash the label would keep that frame's pose: it goes back to the state's first.
        if (hasState) {
            animator->Play(state);
            // Applies the pose at once with no time passing; after the next line the animator no
            // longer runs to do it.
            animator->Update(0);
        }
        animator->SetEnabled(false);
    }
    // Runs without an animator too, so the label is visible after every stop.
    ShowObject(label_, true);
}

void CallItADayLogic::SetSetCurrentDayHighlight(bool isHighlight) { ShowObject(labelHighlight_, isHighlight); }

// Asks the current day itself and not clickable_, so it already acts on the new day right after
// GoToNextDay.
void CallItADayLogic::SetCurrentDayClickable(bool isActive) {
    auto* day = currentDay_.Get();
    if (auto* click = day ? day->Owner()->GetComponent<ZestLib::Clickable>() : nullptr) click->SetEnabled(isActive);
}

// Uses the collider that was collected, so after GoToNextDay it still acts on the previous day
// until GetCurrentDayInformation has run.
void CallItADayLogic::SetCurrentDayDragable(bool isActive) {
    if (auto* collider = targetCollider_.Get()) collider->SetEnabled(isActive);
}

void CallItADayLogic::SetSelectedImagePosition(engine::Transform* selected) {
    auto* day = currentDay_.Get();
    if (!selected || !day) return;
    selected->SetParent(day);
    // Set after the parent, so that zero means the day's own origin.
    selected->SetLocalPosition({});
}

void CallItADayLogic::GetActivityInformation() {
    activities_.clear();
    highlights_.clear();
    auto* list = ActivityList.Get();
    if (!list) {
        engine::Debug::LogError("CallItADayLogic: no ActivityList is set", this);
        return;
    }
    std::vector<Tessel::Tidbits::DragAndDrop*> drags;
    list->Owner()->GetComponentsInChildren(drags, true);
    for (auto* drag : drags) activities_.emplace_back(drag);
    // The finger's path starts at the first activity; its end, the day, is set by
    // GetCurrentDayInformation.
    if (auto* finger = FingerTweenToTarget.Get(); finger && !drags.empty()) finger->startPoint = drags.front()->Owner()->GetTransform()->Position();
    std::vector<engine::SpriteRenderer*> sprites;
    list->Owner()->GetComponentsInChildren(sprites, true);
    // A sprite counts as a highlight if its renderer is disabled at this moment. Call this while
    // the highlights are off: those switched on by SetActivityHighlight would be left out, and
    // could then not be switched off through it.
    for (auto* sprite : sprites)
        if (!sprite->Enabled()) highlights_.emplace_back(sprite);
}

void CallItADayLogic::SetActivityHighlight(bool isHighlight) {
    for (auto& sprite : highlights_)
        if (auto* s = sprite.Get()) s->SetEnabled(isHighlight);
}

void CallItADayLogic::SetActivityDragable(bool isDragable) {
    for (auto& drag : activities_)
        if (auto* d = drag.Get()) d->SetEnabled(isDragable);
}

void CallItADayLogic::SetSpeechArgument() {
    if (auto* sentence = DayAndActivityStringValue.Get()) sentence->SetValue("On " + CurrentDayName() + " I " + SelectActivityString + ".");
}

ZS_REFLECT(CallItADayLogic) {
    using T = CallItADayLogic;
    type.Base<engine::Behaviour>()
        .Field("SpeechTargetVocab", &T::SpeechTargetVocab)
        .Field("WeekList", &T::WeekList)
        .Field("DayAudioValue", &T::DayAudioValue)
        .Field("OnTheDayAudioValues", &T::OnTheDayAudioValues)
        .Field("DayAudioSource", &T::DayAudioSource)
        .Field("ActivityList", &T::ActivityList)
        .Field("DayAndActivityStringValue", &T::DayAndActivityStringValue)
        .Field("FingerTweenToTarget", &T::FingerTweenToTarget)
        .Field("SelectActivityString", &T::SelectActivityString)
        .Field("weekDay", &T::weekDay)
        .Field("currentDayIndex", &T::currentDayIndex)
        .Property("IsFinished", &T::IsFinished)
        .Property("HaveTaped", &T::HaveTaped)
        .Property("CurrentDayName", &T::CurrentDayName)
        .Method("GoToNextDay", &T::GoToNextDay)
        .Method("GetCurrentDayInformation", &T::GetCurrentDayInformation)
        .Method("SetDayLabelFlash", &T::SetDayLabelFlash)
        .Method("SetSetCurrentDayHighlight", &T::SetSetCurrentDayHighlight)
        .Method("SetCurrentDayClickable", &T::SetCurrentDayClickable)
        .Method("SetCurrentDayDragable", &T::SetCurrentDayDragable)
        .Method("SetSelectedImagePosition", &T::SetSelectedImagePosition)
        .Method("GetActivityInformation", &T::GetActivityInformation)
        .Method("SetActivityHighlight", &T::SetActivityHighlight)
        .Method("SetActivityDragable", &T::SetActivityDragable)
        .Method("SetSpeechArgument", &T::SetSpeechArgument);
}
