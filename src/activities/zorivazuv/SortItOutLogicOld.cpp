/*
 * Runs a sorting round in which the parity of the current question's index picks the side: even is
 * left, odd is right. SetDragTArgetEnable prepares a question by copying drag targets under their
 * parents and remembering targetTransform and the clickables. Later calls lean on that state:
 * SetTargetClickable switches the remembered clickables, and SetDragComplete drops a copy of the
 * picture on the remembered target. SetDragComplete also sets incorrectTimesOverTwo, which keeps
 * SendHoneyReward from paying until the next question is prepared. The operations read the scene's
 * lists through At, so a short list ends in a logged error and a null.
 */
#include "activities/zorivazuv/SortItOutLogicOld.h"

#include "hub/hive/HoneyCombSource.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/dragdrop/DragItem.h"
#include "widgets/dragdrop/DragOrigin.h"
#include "widgets/dragdrop/DragTarget.h"
#include "widgets/highlight/Outline.h"

#include "behaviours/relays/EventSwitch.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ListIterator.h"
#include "foundation/values/ResourceValue.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kPrefix = "SortItOutLogicOld: ";

/// Entry i of a list; null, logged, past its end or unset.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i, const char* name, const engine::Object* context) {
    // The range test comes first, so -1 (no iterator) or an index equal to the size never reaches
    // list[i]. An entry that exists but is unset gives the same null and the same error.
    T* entry = i >= 0 && i < static_cast<int>(list.size()) ? list[i].Get() : nullptr;
    if (!entry)
        engine::Debug::LogError(std::string(kPrefix) + name + " has no entry " + std::to_string(i), context);
    return entry;
}

// An unset switch is only logged, so the caller carries on with the rest of its work.
void Switch(const engine::Ref<Tessel::Tidbits::EventSwitch>& s, bool second, const char* name,
            const engine::Object* context) {
    if (!s)
        engine::Debug::LogError(std::string(kPrefix) + name + " is not set", context);
    else if (second)
        s->SetToEventB();
    else
        s->SetToEventA();
}

// Quiet on null, because At has already logged whichever of the two is missing; the source is then
// left as it was.
void GiveClip(engine::AudioSource* source, ZestLib::AudioValue* clip) {
    if (source && clip) source->SetClip(clip->Load());
}

void DestroyChildren(engine::Transform* parent) {
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i)
        parent->Owner()->GetWorld()->Destroy(parent->GetChild(i)->Owner());
}

} // namespace

// Only counts are compared here, so an entry that is present but unset shows up later, when At
// reaches it. The error does not stop the component.
void SortItOutLogicOld::Start() {
    std::string missing;
    auto check = [&](std::size_t have, int need, const char* name) {
        if (static_cast<int>(have) >= need) return;
        // With 8 positions and 3 clips the text reads "TargetPositions has 8 of 10, TargetAudios
        // has 3 of 5".
        missing += (missing.empty() ? "" : ", ") + std::string(name) + " has " + std::to_string(have) +
                   " of " + std::to_string(need);
    };
    check(TargetPositions.size(), kPositions, "TargetPositions");
    check(DragTargets.size(), kTargets, "DragTargets");
    check(DragTargetParents.size(), kTargets, "DragTargetParents");
    check(TargetAudios.size(), kClips, "TargetAudios");
    check(TargetAudioSources.size(), kSources, "TargetAudioSources");
    if (!missing.empty()) engine::Debug::LogError(kPrefix + missing, this);
}

// The -1 lies below kFirstPhrase, so IsPhrase is false without an iterator, and At turns it into a
// logged null.
int SortItOutLogicOld::index() const {
    return CurrentQuestion ? CurrentQuestion->Index() : -1;
}

engine::Transform* SortItOutLogicOld::GetCurrentTargetPosition() const {
    return At(TargetPositions, index(), "TargetPositions", this);
}

void SortItOutLogicOld::InstructHighLight() {
    Switch(LeftOrRight, index() % 2 != 0, "LeftOrRight", this);
}

void SortItOutLogicOld::SetInstructItem() {
    if (IsPhrase()) HighlightTarget();
}

void SortItOutLogicOld::HighlightTarget() {
    const int i = index();
    // Without this stop -1 % 2 would give -1, and the loop below would start at position -1.
    if (i < 0) {
        engine::Debug::LogError(std::string(kPrefix) + "no current question to highlight", this);
        return;
    }
    std::vector<engine::Transform*> side;
    // Every second position from the side's first: question 7 collects 1, 3, 5, 7, 9 and question
    // 4 collects 0, 2, 4, 6, 8.
    for (int p = i % 2; p < kPositions; p += 2)
        side.push_back(At(TargetPositions, p, "TargetPositions", this));
    // The whole side is fetched before any outline changes: each gap gets its own error from At,
    // and a single gap leaves all five outlines as they were.
    if (std::find(side.begin(), side.end(), nullptr) != side.end()) return;
    for (auto* position : side)
        SetOutlines(position, true);
}

void SortItOutLogicOld::SetAudios() {
    const int i = index();
    GiveClip(At(TargetAudioSources, 0, "TargetAudioSources", this),
             At(TargetAudios, 0, "TargetAudios", this));
    GiveClip(At(TargetAudioSources, 1, "TargetAudioSources", this),
             At(TargetAudios, 1, "TargetAudios", this));
    // Question 7 takes clip 4 and question 8 clip 3. Source 2 is passed over here because
    // SetDragTArgetEnable gives it its clip.
    GiveClip(At(TargetAudioSources, 3, "TargetAudioSources", this),
             At(TargetAudios, i % 2 != 0 ? 4 : 3, "TargetAudios", this));
}

// Both lookups run before the test, so when target and parent are both missing, both are logged.
engine::SceneObject* SortItOutLogicOld::CopyTarget(int side) {
    auto* target = At(DragTargets, side, "DragTargets", this);
    auto* parent = At(DragTargetParents, side, "DragTargetParents", this);
    return target && parent ? engine::Instantiate(target->Owner(), parent->Owner()) : nullptr;
}

void SortItOutLogicOld::SetDragTArgetEnable() {
    const int i = index();
    if (i < 0) {
        engine::Debug::LogError(std::string(kPrefix) + "no current question to prepare", this);
        return;
    }
    // A new question starts without help given, which lets SendHoneyReward pay again.
    incorrectTimesOverTwo = false;
    // The index is not negative here, so side is 0 or 1 and fits both target lists.
    const int side = i % 2;
    auto clickableOf = [](engine::SceneObject* copy) {
        return copy ? copy->GetComponentInChildren<ZestLib::Clickable>(true) : nullptr;
    };
    if (!IsPhrase()) {
        Switch(Order, false, "Order", this);
        // A word question gets a target on its own side only. The other clickable is reset so that
        // SetTargetClickable cannot switch one kept from an earlier question.
        engine::SceneObject* copy = CopyTarget(side);
        (side == 1 ? rightClickable : leftClickable) = clickableOf(copy);
        (side == 1 ? leftClickable : rightClickable).Reset();
        targetTransform = copy ? copy->GetTransform() : nullptr;
    } else {
        Switch(Order, true, "Order", this);
        // Turns off the enabled targets already under this side's parent. This has to come before
        // CopyTarget, or the new copy would be among those turned off.
        if (auto* parent = At(DragTargetParents, side, "DragTargetParents", this))
            for (auto* target : parent->Owner()->GetComponentsInChildren<ZestLib::DragTarget>())
                if (target->Enabled()) target->SetEnabled(false);
        engine::SceneObject* left = CopyTarget(0);
        engine::SceneObject* right = CopyTarget(1);
        leftClickable = clickableOf(left);
        rightClickable = clickableOf(right);
        // Both sides show a copy, but only the one on the question's side becomes the target
        // SetDragComplete drops on.
        engine::SceneObject* mine = side == 1 ? right : left;
        targetTransform = mine ? mine->GetTransform() : nullptr;
    }
    // The new copies start out not clickable; a later SetTargetClickable(true) opens them.
    SetTargetClickable(false);
    if (auto* source = At(TargetAudioSources, 2, "TargetAudioSources", this))
        GiveClip(source, At(TargetAudios, side, "TargetAudios", this));
}

void SortItOutLogicOld::SetTargetClickable(bool clickable) {
    for (auto* c : {leftClickable.Get(), rightClickable.Get()})
        if (c) c->SetEnabled(clickable);
}

// Relies on SetDragTArgetEnable having set targetTransform for this question.
void SortItOutLogicOld::SetDragComplete() {
    engine::Transform* center = Center.Get();
    auto* item = center ? center->Owner()->GetComponentInChildren<ZestLib::DragItem>(true) : nullptr;
    auto* origin = center ? center->Owner()->GetComponentInChildren<ZestLib::DragOrigin>(true) : nullptr;
    engine::Transform* position = GetCurrentTargetPosition();
    auto* target = targetTransform
                       ? targetTransform->Owner()->GetComponentInChildren<ZestLib::DragTarget>(true)
                       : nullptr;
    // All four pieces are checked before anything changes, so a failed call makes no copy and
    // leaves the honey untouched. The error names the first missing piece only.
    if (!item || !origin || !position || !target) {
        engine::Debug::LogError(std::string(kPrefix) + "the drag cannot be completed: " +
                                    (!item       ? "no DragItem under Center"
                                     : !origin   ? "no DragOrigin under Center"
                                     : !position ? "no target position"
                                                 : "no target copy"),
                                this);
        return;
    }
    incorrectTimesOverTwo = true;
    template_ = item->Owner();
    dragOrigin = origin;
    // The original stays under Center and its copy goes under the slot. Copying the item's own
    // object puts the DragItem on the copy itself, where GetComponent looks for it below.
    engine::SceneObject* copy = engine::Instantiate(item->Owner(), position->Owner());
    const engine::Transform* self = Owner()->GetTransform();
    // Although its parent is the slot, the copy is placed where this object stands.
    copy->GetTransform()->SetPositionAndRotation(self->Position(), self->Rotation());
    dragItem = copy->GetComponent<ZestLib::DragItem>();
    engine::Debug::Log(Owner()->Name() + " tapped", this);
    // The origin's listeners are told before the item handles its drop.
    ZestLib::EventExtensions::SafeInvoke(origin->onDroppedOnTarget);
    if (auto* dropped = dragItem.Get()) dropped->Dropped(target);
}

void SortItOutLogicOld::SendHoneyReward() {
    // Word questions pay nothing, and neither does a phrase that SetDragComplete has finished.
    if (!IsPhrase() || incorrectTimesOverTwo) return;
    if (auto* honey = HoneyReward.Get())
        honey->SendHoneyComb();
    else
        engine::Debug::LogError(std::string(kPrefix) + "HoneyReward is not set", this);
}

void SortItOutLogicOld::SetDragItemParent(engine::Transform* item) {
    engine::Transform* position = GetCurrentTargetPosition();
    // A position's own outline draws its lines on children of its own: only a picture fills it.
    if (item && position && !position->Owner()->GetComponentInChildren<ZestLib::DragItem>(true))
        item->SetParent(position);
}

void SortItOutLogicOld::DestroyDragItem() {
    DestroyChildren(Center.Get());
}

void SortItOutLogicOld::DestroyDragTarget(engine::Transform* parent) {
    DestroyChildren(parent);
}

// A null is passed over without an error, so the highlight methods accept an unset item.
void SortItOutLogicOld::SetOutlines(engine::Transform* under, bool on) {
    if (!under) return;
    for (auto* outline : under->Owner()->GetComponentsInChildren<ZestLib::Outline>(true))
        outline->SetEnabled(on);
}

void SortItOutLogicOld::SetDragItemHighlight(engine::Transform* item) {
    SetOutlines(item, true);
}

void SortItOutLogicOld::SetDragItemStopHighlight(engine::Transform* item) {
    SetOutlines(item, false);
}

// These strings are the names the members are known by outside C++; "template" differs from its
// member because that word is reserved in C++.
ZS_REFLECT(SortItOutLogicOld) {
    using T = SortItOutLogicOld;
    type.Base<engine::Behaviour>()
        .Field("TargetPositions", &T::TargetPositions)
        .Field("CurrentQuestion", &T::CurrentQuestion)
        .Field("DragTargets", &T::DragTargets)
        .Field("Center", &T::Center)
        .Field("LeftOrRight", &T::LeftOrRight)
        .Field("Order", &T::Order)
        .Field("TargetAudios", &T::TargetAudios)
        .Field("TargetAudioSources", &T::TargetAudioSources)
        .Field("DragTargetParents", &T::DragTargetParents)
        .Field("HoneyReward", &T::HoneyReward)
        .Field("incorrectTimesOverTwo", &T::incorrectTimesOverTwo)
        .Field("targetTransform", &T::targetTransform)
        .Field("dragOrigin", &T::dragOrigin)
        .Field("dragItem", &T::dragItem)
        .Field("template", &T::template_)
        .Field("leftClickable", &T::leftClickable)
        .Field("rightClickable", &T::rightClickable)
        .Property("IsPhrase", &T::IsPhrase)
        .Property("GetCurrentTargetPosition", &T::GetCurrentTargetPosition)
        .Method("InstructHighLight", &T::InstructHighLight)
        .Method("SetInstructItem", &T::SetInstructItem)
        .Method("HighlightTarget", &T::HighlightTarget)
        .Method("SetAudios", &T::SetAudios)
        .Method("SetDragTArgetEnable", &T::SetDragTArgetEnable)
        .Method("SetTargetClickable", &T::SetTargetClickable)
        .Method("SetDragComplete", &T::SetDragComplete)
        .Method("SendHoneyReward", &T::SendHoneyReward)
        .Method("SetDragItemParent", &T::SetDragItemParent)
        .Method("DestroyDragItem", &T::DestroyDragItem)
        .Method("DestroyDragTarget", &T::DestroyDragTarget)
        .Method("SetDragItemHighlight", &T::SetDragItemHighlight)
        .Method("SetDragItemStopHighlight", &T::SetDragItemStopHighlight);
}
