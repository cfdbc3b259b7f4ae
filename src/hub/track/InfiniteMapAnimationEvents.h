// InfiniteMapAnimationEvents: the sounds the road's animations ask for.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

class InfiniteMapAnimationEvents : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<engine::AudioClip> idleClip;
    /// The audio resource of the idle clip.
    std::string path;

    void Start() override;
    void SetAudioClip();
    void WaterLoop() {}
};
