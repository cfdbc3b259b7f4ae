// Conditions on media: an audio source finished, an animator state reached, a timeline stopped, assets loaded.
#pragma once

#include "engine/core/Object.h"
#include "scripting/statemachine/ConditionBase.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class PlayableDirector;
class SceneObject;
} // namespace engine

namespace ZestLib {

class AddressableAssetValueBase;

/// Met once the source is silent (and the condition is not paused); may play it on begin and stop it on end.
class AudioCondition : public ConditionBase {
public:
    engine::Ref<engine::AudioSource> audioSource;
    bool playOnEnter = true;
    bool stopOnExit = false;

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    std::string GetName() const override;

protected:
    void Attach() override;
    void Detach() override;
    bool InternalIsMet() override;

private:
    bool paused_ = false;
};

/// The animator's first layer is in `targetState`; with excludeInitialState, only after it was seen elsewhere.
class AnimationCondition : public ConditionBase {
public:
    engine::Ref<engine::Animator> animator;
    std::string targetState;
    bool excludeInitialState = true;

protected:
    /// Fails (std::runtime_error) without an animator; the state entry stops there.
    void Attach() override;
    bool InternalIsMet() override;

private:
    int hash_ = 0;
    bool seenOtherState_ = false;
};

class AddressableAssetsLoadedCondition : public ConditionBase {
public:
    engine::Ref<engine::SceneObject> targetRoot;
    std::string GetName() const override;

protected:
    void Attach() override;
    void Detach() override { values_.clear(); }
    bool InternalIsMet() override;

private:
    std::vector<engine::Ref<AddressableAssetValueBase>> values_;
};

} // namespace ZestLib

namespace Tessel::Tidbits {

/// Met once the timeline player on the same object played and then stopped advancing.
class TimelineCondition : public ZestLib::ConditionBase {
public:
    bool IsPlaying() const { return isPlaying_; }
    void Awake() override;

protected:
    void Attach() override;
    bool InternalIsMet() override;

private:
    engine::Ref<engine::PlayableDirector> director_;
    double lastPosition_ = 0;
    bool finished_ = false;
    bool isPlaying_ = false;
};

} // namespace Tessel::Tidbits
