// AnimatedOpposites: a character copied from a template plays the animation of the opposite word the child
// says (saying "big" makes it grow: word A plays trigger B, word B plays trigger A).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

namespace ZestLib {
class ListValue;
class StringValue;
class TemplateValue;
} // namespace ZestLib

class AnimatedOpposites : public engine::Behaviour {
public:
    engine::Ref<ZestLib::TemplateValue> TemplateSource;
    /// The copy SpawnTemplate made under this object (registered as "template").
    engine::Ref<engine::SceneObject> template_;
    engine::Ref<engine::Animator> currentAnimator;
    engine::SceneEvent<> onMatchFailed;
    engine::SceneEvent<> onMatchSucceed;
    engine::Ref<ZestLib::StringValue> targetStringValueA;
    engine::Ref<ZestLib::StringValue> targetStringValueB;
    /// Receives the words to listen for, in the order they were first cached.
    engine::Ref<ZestLib::ListValue> freeSpeechTargets;
    /// Names of parts of the copy to switch on.
    engine::Ref<ZestLib::ListValue> AnimationTargets;
    int A = 0;
    int B = 0;

    AnimatedOpposites();

    int CurrentTrigger() const { return currentTrigger_; }
    /// The words with their triggers, in the order first added.
    const std::vector<std::pair<std::string, int>>& WordMap() const { return wordMap_; }

    /// A missing template, or a copy without an animator, logs an error; without a template nothing is copied.
    void SpawnTemplate();
    void CacheTargetStringValueA();
    void CacheTargetStringValueB();
    /// Letter case is ignored.
    void MatchResult(ZestLib::StringValue* resultValue);
    /// Nothing (a warning) before a word matched or without an animator.
    void PlayCurrentAnimator();
    void PlayAnimatorA();
    void PlayAnimatorB();

private:
    void Cache(const engine::Ref<ZestLib::StringValue>& word, int trigger, const char* which);
    void SetTrigger(int trigger);

    int currentTrigger_ = 0;
    std::vector<std::pair<std::string, int>> wordMap_;
};
