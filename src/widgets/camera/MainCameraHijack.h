// MainCameraHijack: the newest enabled camera is the main one; the first comes back when the others go.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <cstdint>

class MainCameraHijack : public engine::Behaviour {
public:
    /// Kept on the first hijack: the later hijacks enabled minus those disabled, negated. Its camera
    /// object is active exactly while this is 0 or more.
    std::int32_t activeCounter = 0;

    /// The first hijack alive, and the one listener that follows the cameras (none once destroyed).
    static MainCameraHijack* OriginalMain() { return OriginalRef().Get(); }
    static engine::AudioListener* StandAloneListener() { return ListenerRef().Get(); }

    void Awake() override;
    void OnEnable() override { Count(-1); }
    void OnDisable() override { Count(1); }
    void Update() override;

private:
    static engine::Ref<MainCameraHijack>& OriginalRef();
    static engine::Ref<engine::AudioListener>& ListenerRef();
    void Count(std::int32_t change);
};
