// The system's microphones through SDL's capture devices; the driver is the one SDL_AUDIODRIVER names.
#pragma once

#include "engine/microphone/Microphone.h"

#include <cstdint>

namespace engine {

/// SDL converts any capture rate from what the hardware gives, so every device reports (0, 0).
/// Under the "disk" driver the default device reads raw float samples from SDL_DISKAUDIOFILEIN.
class SdlMicrophone : public Microphone {
public:
    SdlMicrophone();
    ~SdlMicrophone() override;
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    std::vector<std::string> Devices() const override;
    RateRange Caps(std::string_view device) const override;

protected:
    bool OpenDevice(const std::string& device, int rate, MicrophoneRing& ring) override;
    void CloseDevice(const std::string& device) override;

private:
    static void Captured(void* ring, std::uint8_t* stream, int bytes);

    bool ready = false;
    std::map<std::string, std::uint32_t, std::less<>> open;
};

} // namespace engine
