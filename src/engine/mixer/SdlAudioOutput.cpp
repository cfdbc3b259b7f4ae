#include "engine/mixer/SdlAudioOutput.h"

#include "engine/core/Debug.h"

#include <SDL.h>

#include <fmt/format.h>

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int wantedRate, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(fmt::format("Audio output: no audio driver ({})", SDL_GetError()));
        return nullptr;
    }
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
    out->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (out->device == 0) {
        Debug::LogError(fmt::format("Audio output: the device did not open ({})", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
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
