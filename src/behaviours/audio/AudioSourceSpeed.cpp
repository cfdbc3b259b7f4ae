/*
 * Start routes the object's source into a mixer group loaded from resources and keeps the mixer
 * that group belongs to. Update then writes two values each frame, the source's pitch and the
 * mixer's bend, so a change of speed needs no further call.
 */
#include "behaviours/audio/AudioSourceSpeed.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

void AudioSourceSpeed::Start() {
    source_.Reset(GetComponent<engine::AudioSource>());
    mixer_ = engine::Resources::Load<engine::AudioMixerGroup>(kMixer);
    if (!mixer_) {
        engine::Debug::LogError(std::string("AudioSourceSpeed: the mixer ") + kMixer + " is missing", this);
        // owner_ stays null here, so Update still changes the source's pitch but sends no bend.
        return;
    }
    owner_ = mixer_->audioMixer();
    if (source_) source_->outputAudioMixerGroup = mixer_;
}

void AudioSourceSpeed::Update() {
    float bend = 1;
    if (speed > 0) {
        // At speed 2 the source's pitch is 2 and the bend 0.5; their product of 1 keeps the
        // voice's pitch.
        bend = 1 / speed;
        warned_ = false;
    } else if (!warned_) {
        engine::Debug::LogWarning("AudioSourceSpeed: a speed of 0 or less holds the sound", this);
        // Limits the warning to one per stretch of such speeds; a positive speed arms it again.
        warned_ = true;
    }
    if (source_) source_->pitch = speed > 0 ? speed : 0;
    if (owner_) owner_->SetFloat(kPitchBend, bend);
}

ZS_REFLECT(AudioSourceSpeed) {
    type.Base<engine::Behaviour>().Field("speed", &AudioSourceSpeed::speed);
}
