// The audio output device: opens the system's default playback device and lets a Mixer fill it.
#pragma once

#include "engine/mixer/Mixer.h"

#include <cstdint>
#include <memory>

namespace engine {

/// The device runs the mixer's Render on its own thread. The mixer is made at the rate the device
/// grants and lives exactly as long as the open device. The driver is the one SDL_AUDIODRIVER names
/// ("dummy" or "disk" in CI).
class SdlAudioOutput {
public:
    /// Empty, with an error logged, when no device opens. `bufferFrames` is the device block (latency).
    static std::unique_ptr<SdlAudioOutput> Open(int wantedRate = 48000, int bufferFrames = 1024);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    Mixer& GetMixer() { return *mixer; }
    /// Frames per second the device plays at.
    int Rate() const { return mixer->DeviceRate(); }
    /// Stops and starts the device's thread; the mix keeps its state.
    void SetPaused(bool paused);

private:
    SdlAudioOutput() = default;
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device = 0;
    std::unique_ptr<Mixer> mixer;
};

} // namespace engine
