// A microphone for tests and headless runs: its devices are set by hand and it records only when advanced.
#pragma once

#include "engine/microphone/Microphone.h"

#include <cstdint>
#include <functional>

namespace engine {

class FakeMicrophone : public Microphone {
public:
    /// Starts with one device, "Fake Microphone", recording at any rate.
    FakeMicrophone();
    ~FakeMicrophone() override;

    std::vector<std::string> Devices() const override;
    RateRange Caps(std::string_view device) const override;

    /// Adds a device, or changes the caps of one already listed.
    void AddDevice(std::string_view name, RateRange caps = {});
    void ClearDevices();
    /// What is recorded: the value of the n-th frame since the recording started. Silence by default.
    void SetSignal(std::function<float(std::int64_t frame)> signal);
    /// Records `frames` more frames on a running recording, as a capture thread would.
    void Advance(std::string_view device, int frames);
    /// Records `seconds` of frames at the recording's rate; the fraction of a frame carries over.
    void AdvanceSeconds(std::string_view device, double seconds);
    /// Rate the device records at, 0 when it records nothing.
    int RecordingRate(std::string_view device) const;

protected:
    bool OpenDevice(const std::string& device, int rate, MicrophoneRing& ring) override;
    void CloseDevice(const std::string& device) override;

private:
    struct Recording {
        MicrophoneRing* ring = nullptr;
        int rate = 0;
        std::int64_t recorded = 0;
        double carry = 0.0;
    };

    std::vector<std::pair<std::string, RateRange>> devices;
    std::function<float(std::int64_t)> signal;
    std::map<std::string, Recording, std::less<>> recordings;
    std::vector<float> scratch;
};

} // namespace engine
