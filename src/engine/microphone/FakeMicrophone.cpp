/*
 * Stands in for capture hardware without using a thread. Start in the base class reaches
 * OpenDevice, which notes the ring and rate, and Advance then writes generated samples into that
 * ring on the caller's thread. AdvanceSeconds turns time into whole frames and hands them to
 * Advance.
 */
#include "engine/microphone/FakeMicrophone.h"

#include "engine/core/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

FakeMicrophone::FakeMicrophone() : devices{{"Fake Microphone", RateRange{}}}, scratch(1024, 0.0f) {}

FakeMicrophone::~FakeMicrophone() {
    EndAll();
}

std::vector<std::string> FakeMicrophone::Devices() const {
    std::vector<std::string> names;
    for (const auto& d : devices) names.push_back(d.first);
    return names;
}

RateRange FakeMicrophone::Caps(std::string_view device) const {
    for (const auto& d : devices) {
        // An empty name means the first device listed. An unknown name falls through to (0, 0),
        // which reads the same as any rate.
        if (d.first == device || (device.empty() && &d == &devices.front())) return d.second;
    }
    return {};
}

void FakeMicrophone::AddDevice(std::string_view name, RateRange caps) {
    for (auto& d : devices) {
        if (d.first == name) {
            d.second = caps;
            return;
        }
    }
    devices.emplace_back(std::string(name), caps);
}

void FakeMicrophone::ClearDevices() {
    devices.clear();
}

void FakeMicrophone::SetSignal(std::function<float(std::int64_t)> newSignal) {
    signal = std::move(newSignal);
}

bool FakeMicrophone::OpenDevice(const std::string& device, int rate, MicrophoneRing& ring) {
    const bool known = std::any_of(devices.begin(), devices.end(), [&](const auto& d) { return d.first == device; });
    if (!known && !(device.empty() && !devices.empty())) {
        Debug::LogError(fmt::format("Microphone: no device \"{}\"", device));
        return false;
    }
    // The ring is borrowed from the base class, which frees it only after CloseDevice. A new
    // recording starts again at frame 0 with no carry.
    recordings[device] = Recording{&ring, rate, 0, 0.0};
    return true;
}

void FakeMicrophone::CloseDevice(const std::string& device) {
    recordings.erase(device);
}

void FakeMicrophone::Advance(std::string_view device, int frames) {
    auto found = recordings.find(device);
    if (found == recordings.end()) return;
    Recording& r = found->second;
    while (frames > 0) {
        const int n = std::min(frames, static_cast<int>(scratch.size()));
        // Adding r.recorded keeps the frame number continuous across chunks: 1500 frames are
        // written as 1024 and then 476, the second chunk starting at frame 1024.
        for (int i = 0; i < n; ++i) scratch[static_cast<std::size_t>(i)] = signal ? signal(r.recorded + i) : 0.0f;
        r.ring->Write(scratch.data(), n);
        r.recorded += n;
        frames -= n;
    }
}

void FakeMicrophone::AdvanceSeconds(std::string_view device, double seconds) {
    auto found = recordings.find(device);
    if (found == recordings.end()) return;
    Recording& r = found->second;
    // At 8000 Hz, 0.0001 s is 0.8 frames: the first call writes none and carries 0.8, the next
    // reaches 1.6, writes one and carries about 0.6.
    const double exact = seconds * r.rate + r.carry;
    const double whole = std::floor(exact);
    r.carry = exact - whole;
    Advance(device, static_cast<int>(whole));
}

int FakeMicrophone::RecordingRate(std::string_view device) const {
    auto found = recordings.find(device);
    return found == recordings.end() ? 0 : found->second.rate;
}

} // namespace engine
