// The audio source on a component's object, added when there is none.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

inline engine::AudioSource* OwnAudioSource(const engine::Component& component) {
    auto* source = component.GetComponent<engine::AudioSource>();
    return source ? source : component.Owner()->AddComponent<engine::AudioSource>();
}
