/*
 * Drives one practice panel from two iterators: practicList picks the numbered practice object and
 * letterList the current letter. ShowPractice brings an object up with its click off, and
 * EnableClickPractice is the separate step that lets it be tapped. PracticeObject looks the object
 * up anew each time and stores the result, so ShowPractice and ShowSelected both follow the
 * iterator and both update CurrentPractice. A missing object or component makes a step do nothing.
 */
#include "activities/firstandlastsound/FirstAndLastSoundsIntro.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/highlight/Outline.h"

#include "scripting/bindings/Binding.h"
#include "scripting/bindings/BindingGroup.h"

#include "foundation/values/BoolValue.h"
#include "foundation/values/ListIterator.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/transform/Transform.h"

#include <string>

namespace {

bool AtLastItem(const ZestLib::ListIterator* iterator) {
    const ZestLib::ListValue* list = iterator ? iterator->list.Get() : nullptr;
    // Index counts from 0, so with three items index 2 is the last (2 + 1 == 3). The items are
    // counted as children of the list's object; without an iterator or a list the answer is false.
    return list && iterator->Index() + 1 == list->Owner()->ChildCount();
}

std::string TextOf(ZestLib::ValueBase* value) {
    auto* s = dynamic_cast<ZestLib::StringValue*>(value);
    return s ? s->value.value_or(std::string()) : std::string();
}

} // namespace

bool FirstAndLastSoundsIntro::isFirstSoundsIntro() const { return isFirstSoundParam && isFirstSoundParam->value; }

engine::SceneObject* FirstAndLastSoundsIntro::Find(const char* path) const {
    return panel ? panel->Owner()->Find(path) : nullptr;
}

engine::SceneObject* FirstAndLastSoundsIntro::PracticeObject() {
    // Objects are numbered from 1: index 0 gives Practice/PracticeGO1. Without an iterator n is 0
    // and PracticeGO0 is looked for.
    const int n = (practicList ? practicList->Index() : -1) + 1;
    const std::string path = "Practice/PracticeGO" + std::to_string(n);
    engine::SceneObject* practice = panel ? panel->Owner()->Find(path) : nullptr;
    if (!practice) engine::Debug::LogWarning("FirstAndLastSoundsIntro: no practice object " + path, this);
    // Stored even when null, so a failed lookup does not leave the previous object as the current
    // one.
    current_ = practice;
    return practice;
}

void FirstAndLastSoundsIntro::ShowPractice() {
    engine::SceneObject* practice = PracticeObject();
    if (!practice) return;
    // The click goes off before the object is shown, so there is no moment in which it is both
    // visible and tappable.
    if (auto* click = practice->GetComponent<ZestLib::Clickable>()) click->SetEnabled(false);
    practice->SetActive(true);
    if (auto* group = practice->GetComponent<ZestLib::BindingGroup>()) group->Refresh();
}

void FirstAndLastSoundsIntro::PlaySpeckle() {
    if (engine::SceneObject* sparkles = Find("Text/Sparkles"))
        if (auto* particles = sparkles->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void FirstAndLastSoundsIntro::StopSpeckle() {
    if (engine::SceneObject* sparkles = Find("Text/Sparkles"))
        if (auto* particles = sparkles->GetComponent<engine::ParticleSystem>()) particles->Stop();
}

bool FirstAndLastSoundsIntro::IsTheLastPractice() const { return AtLastItem(practicList.Get()); }
bool FirstAndLastSoundsIntro::IsTheLastLetter() const { return AtLastItem(letterList.Get()); }

void FirstAndLastSoundsIntro::EnableClickPractice(bool isEnable) {
    engine::SceneObject* practice = Find("Practice");
    if (!practice) return;
    for (auto& child : practice->Children())
        if (child->ActiveSelf())
            if (auto* click = child->GetComponent<ZestLib::Clickable>()) click->SetEnabled(isEnable);
}

void FirstAndLastSoundsIntro::ActivePractice(bool isActive) {
    engine::SceneObject* practice = Find("Practice");
    if (!practice) return;
    // Applies to every child, wherever the iterator stands; clicks and bindings are left as they
    // are, unlike in ShowPractice.
    for (auto& child : practice->Children()) child->SetActive(isActive);
}

void FirstAndLastSoundsIntro::CheckIsMiddleDigraph(ZestLib::BindingBase* bindingPrompt) {
    ZestLib::ValueBase* letter = letterList ? letterList->Current() : nullptr;
    if (!letter || !bindingPrompt) return;
    const std::string letters = TextOf(letter->GetChild("Letter"));
    ZestLib::ValueBase* lastSound = letter->GetChild("LastSound");
    // LastSound or its Practice list may be missing; either ends as an empty list and the prompt
    // is not refreshed.
    auto* practice = lastSound ? lastSound->GetChild<ZestLib::ListValue>("Practice") : nullptr;
    const auto items = practice ? practice->Items() : std::vector<ZestLib::ValueBase*>{};
    if (items.empty()) return;
    const std::string word = TextOf(items.front()->GetChild("Text"));
    // With the letters "ck" the word "duck" leaves the prompt alone, while "jacket" refreshes it.
    // Empty letters count as the end of any word, so they never refresh it.
    if (!word.ends_with(letters)) bindingPrompt->Refresh();
}

void FirstAndLastSoundsIntro::ShowSelected(bool isShow) {
    engine::SceneObject* practice = PracticeObject();
    auto* outline = practice ? practice->GetComponent<ZestLib::Outline>() : nullptr;
    if (!outline) return;
    // Rebuilt before it is switched on; hiding needs no rebuild.
    if (isShow) outline->ReconstructOutline();
    outline->SetEnabled(isShow);
}

ZS_REFLECT(FirstAndLastSoundsIntro) {
    using T = FirstAndLastSoundsIntro;
    type.Base<engine::Behaviour>()
        .Field("isFirstSoundParam", &T::isFirstSoundParam)
        .Field("panel", &T::panel)
        .Field("practicList", &T::practicList)
        .Field("letterList", &T::letterList)
        .Field("hasPlayLastSound", &T::hasPlayLastSound)
        .Property("isFirstSoundsIntro", &T::isFirstSoundsIntro)
        .Method("ShowPractice", &T::ShowPractice)
        .Method("PlaySpeckle", &T::PlaySpeckle)
        .Method("StopSpeckle", &T::StopSpeckle)
        .Method("IsTheLastPractice", &T::IsTheLastPractice)
        .Method("IsTheLastLetter", &T::IsTheLastLetter)
        .Method("IsEnd", &T::IsEnd)
        .Method("SetHasPlayLastSound", &T::SetHasPlayLastSound)
        .Method("HasPlayLastSound", &T::HasPlayLastSound)
        .Method("EnableClickPractice", &T::EnableClickPractice)
        .Method("ActivePractice", &T::ActivePractice)
        .Method("CheckIsMiddleDigraph", &T::CheckIsMiddleDigraph)
        .Method("ShowSelected", &T::ShowSelected);
}
