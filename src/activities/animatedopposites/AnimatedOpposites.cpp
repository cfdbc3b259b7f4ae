/*
 * Turns a heard word into an animation trigger on a character copied from a template.
 * SpawnTemplate makes the copy and finds its animator, while the two caching methods fill wordMap_
 * and publish its words as the speech targets. MatchResult looks a heard word up there and stores
 * its trigger, which PlayCurrentAnimator then fires. Playing that way therefore needs an animator
 * and an earlier match; PlayAnimatorA and PlayAnimatorB need only the animator.
 */
#include "activities/animatedopposites/AnimatedOpposites.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Unicode.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

AnimatedOpposites::AnimatedOpposites() : A(engine::StringToHash("A")), B(engine::StringToHash("B")) {}

void AnimatedOpposites::SpawnTemplate() {
    auto* source = TemplateSource.Get();
    const auto* asset = source ? source->Load().get() : nullptr;
    if (!asset) {
        engine::Debug::LogError("AnimatedOpposites: no template to show", this);
        return;
    }
    auto* copy = asset->Instantiate(*GetWorld(), Owner());
    if (!copy) {
        engine::Debug::LogError("AnimatedOpposites: the template " + source->Address() + " made no copy", this);
        return;
    }
    template_ = copy;
    currentAnimator = copy->GetComponentInChildren<engine::Animator>(true);
    if (!currentAnimator) engine::Debug::LogError("AnimatedOpposites: the template " + source->Address() + " has no animator", this);
    // A listed name that matches no part of the copy is skipped without a message.
    if (auto* targets = AnimationTargets.Get())
        for (const auto& name : targets->GetStrings())
            if (auto* part = ZestLib::TransformExtensions::FindDeep(copy, name)) part->SetActive(true);
}

// Adds a word or updates its trigger; an unset or empty word leaves both the map and the published
// list as they were.
void AnimatedOpposites::Cache(const engine::Ref<ZestLib::StringValue>& word, int trigger, const char* which) {
    if (!word || !word->value || word->value->empty()) {
        engine::Debug::LogWarning(std::string("AnimatedOpposites: word ") + which + " is not set", this);
        return;
    }
    const std::string key = ZestLib::Internal::ToLower(*word->value);
    // The search ignores case and an update keeps the first spelling and position: caching "Big"
    // and then "big" leaves one entry, "Big", with the later trigger.
    auto it = std::find_if(wordMap_.begin(), wordMap_.end(), [&](const auto& e) { return ZestLib::Internal::ToLower(e.first) == key; });
    if (it != wordMap_.end()) it->second = trigger;
    else wordMap_.emplace_back(*word->value, trigger);
    // The list is rebuilt from the whole map on each call, so caching "big" and then "small"
    // publishes first one word, then both.
    if (auto* targets = freeSpeechTargets.Get()) {
        std::vector<std::string> words;
        for (const auto& e : wordMap_) words.push_back(e.first);
        targets->SetFromStringList(std::move(words));
    }
}

// Word and trigger are crossed only in these two calls; PlayAnimatorA and PlayAnimatorB fire their
// own letter. The last argument serves only the warning text.
void AnimatedOpposites::CacheTargetStringValueA() { Cache(targetStringValueA, B, "A"); }
void AnimatedOpposites::CacheTargetStringValueB() { Cache(targetStringValueB, A, "B"); }

void AnimatedOpposites::MatchResult(ZestLib::StringValue* resultValue) {
    // A null result or an unset value becomes an empty string, which counts as a failed match
    // below.
    const std::string heard = resultValue && resultValue->value ? ZestLib::Internal::ToLower(*resultValue->value) : std::string();
    auto it = std::find_if(wordMap_.begin(), wordMap_.end(), [&](const auto& e) { return ZestLib::Internal::ToLower(e.first) == heard; });
    // A failed match leaves currentTrigger_ alone, so the trigger of an earlier match stays
    // current.
    if (heard.empty() || it == wordMap_.end()) {
        ZestLib::EventExtensions::SafeInvoke(onMatchFailed);
        return;
    }
    // Stored before the event is raised, so a listener of onMatchSucceed can call
    // PlayCurrentAnimator at once.
    currentTrigger_ = it->second;
    ZestLib::EventExtensions::SafeInvoke(onMatchSucceed);
}

void AnimatedOpposites::SetTrigger(int trigger) {
    if (auto* animator = currentAnimator.Get()) animator->SetTrigger(trigger);
    else engine::Debug::LogWarning("AnimatedOpposites: no animator to play", this);
}

void AnimatedOpposites::PlayCurrentAnimator() {
    // Zero is the starting value of currentTrigger_ and stands for no match so far.
    if (currentTrigger_ == 0) {
        engine::Debug::LogWarning("AnimatedOpposites: no word matched yet", this);
        return;
    }
    SetTrigger(currentTrigger_);
}

void AnimatedOpposites::PlayAnimatorA() { SetTrigger(A); }
void AnimatedOpposites::PlayAnimatorB() { SetTrigger(B); }

ZS_REFLECT(AnimatedOpposites) {
    using T = AnimatedOpposites;
    type.Base<engine::Behaviour>()
        .Field("TemplateSource", &T::TemplateSource)
        .Field("template", &T::template_)
        .Field("currentAnimator", &T::currentAnimator)
        .Field("onMatchFailed", &T::onMatchFailed)
        .Field("onMatchSucceed", &T::onMatchSucceed)
        .Field("targetStringValueA", &T::targetStringValueA)
        .Field("targetStringValueB", &T::targetStringValueB)
        .Field("freeSpeechTargets", &T::freeSpeechTargets)
        .Field("AnimationTargets", &T::AnimationTargets)
        .Field("A", &T::A)
        .Field("B", &T::B)
        .Property("CurrentTrigger", &T::CurrentTrigger)
        .Method("SpawnTemplate", &T::SpawnTemplate)
        .Method("CacheTargetStringValueA", &T::CacheTargetStringValueA)
        .Method("CacheTargetStringValueB", &T::CacheTargetStringValueB)
        .Method("MatchResult", &T::MatchResult)
        .Method("PlayCurrentAnimator", &T::PlayCurrentAnimator)
        .Method("PlayAnimatorA", &T::PlayAnimatorA)
        .Method("PlayAnimatorB", &T::PlayAnimatorB);
}
