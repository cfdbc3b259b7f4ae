#include "engine/mixer/SdlAudioOutput.h"

#include "engine/core/Debug.h"

#include <SDL.h>

#include <fmt/format.h>

#include <string>

namespace engine {

namespace {

/// The device on the audio driver SDL picked (or, with `driver`, that one), or 0 with the reason.
SDL_AudioDeviceID OpenOn(const char* driver, SDL_AudioSpec& want, SDL_AudioSpec& have, std::string& why) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return 0;
    }
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int wantedRate, int bufferFrames) {
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = wantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // The callback reads out->mixer; the device starts paused and runs only once the mixer exists.
    std::string why;
    out->device = OpenOn(nullptr, want, have, why);
    if (out->device == 0) {
        // Without a sound device the app still runs its audio clock on SDL's silent driver.
        Debug::LogVerbose(fmt::format("Audio output: no device ({})", why));
        Debug::Log("no sound device; sound is off");
        out->device = OpenOn("dummy", want, have, why);
        if (out->device == 0) {
            Debug::LogVerbose(fmt::format("Audio output: the silent driver did not open either ({})", why));
            return nullptr;
        }
    }
    out->mixer = std::make_unique<Mixer>(have.freq);
    SDL_PauseAudioDevice(out->device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a running callback, so the mixer outlives every Render.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetPaused(bool paused) {
    SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    out->mixer->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
