/*
 * Connects SDL's audio capture to the base class's rings. OpenDevice hands SDL the ring as
 * callback data, SDL calls Captured with each block of samples, and CloseDevice stops this before
 * the base class frees the ring. If audio fails to initialise, ready stays false, no devices are
 * listed and none opens.
 */
#include "engine/microphone/SdlMicrophone.h"

#include "engine/core/Debug.h"

#include <SDL.h>

#include <fmt/format.h>

namespace engine {

SdlMicrophone::SdlMicrophone() {
    ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ready) Debug::LogVerbose(fmt::format("Microphone: no audio driver ({})", SDL_GetError()));
}

SdlMicrophone::~SdlMicrophone() {
    // Open devices must close while the audio subsystem is still running, so this comes before the
    // quit.
    EndAll();
    // SDL counts subsystem starts, so only a successful one is matched by a quit.
    if (ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlMicrophone::Devices() const {
    std::vector<std::string> names;
    if (!ready) return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    }
    return names;
}

RateRange SdlMicrophone::Caps(std::string_view) const {
    return {};
}

bool SdlMicrophone::OpenDevice(const std::string& device, int rate, MicrophoneRing& ring) {
    if (!ready) return false;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlMicrophone::Captured;
    want.userdata = &ring;
    SDL_AudioSpec have{};
    // A null name asks SDL for its default device, and 1 selects capture. Allowing no changes
    // makes SDL convert to the requested format, which Captured relies on.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &want, &have, 0);
    if (id == 0) {
        Debug::LogError(fmt::format("Microphone: \"{}\" did not open at {} Hz ({})", device, rate, SDL_GetError()));
        return false;
    }
    open[device] = id;
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SdlMicrophone::CloseDevice(const std::string& device) {
    auto found = open.find(device);
    if (found == open.end()) return;
    // Waits for a running callback, so the ring is not written after this returns.
    SDL_CloseAudioDevice(found->second);
    open.erase(found);
}

void SdlMicrophone::Captured(void* ring, std::uint8_t* stream, int bytes) {
    // With mono floats one sample is one frame, so 2048 bytes are 512 frames.
    static_cast<MicrophoneRing*>(ring)->Write(reinterpret_cast<const float*>(stream),
                                              bytes / static_cast<int>(sizeof(float)));
}

} // namespace engine
