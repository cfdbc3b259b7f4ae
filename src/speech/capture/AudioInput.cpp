/*
 * Turns a device's looping recording into 16 kHz samples and shares each recording among its
 * users. GetPosition and GetBuffer convert between raw and 16 kHz positions, so a caller can pass
 * one's result to the other at any raw rate. GetBuffer copies the ring, cuts out the wanted
 * window, low-passes it if the raw rate is higher, and picks the nearest samples.
 * AudioInputManager keeps inputs and reference counts in two maps under the same keys, and the
 * last Release stops the device before the object is destroyed.
 */
#include "speech/capture/AudioInput.h"

#include "engine/core/Debug.h"
#include "engine/microphone/Microphone.h"
#include "foundation/logging/Logger.h"
#include "speech/capture/FilterButterworth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZestLib {

namespace {

int RoundToInt(double value) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

int Wrap(long long value, int length) {
    // The remainder of a negative value is negative, hence the added length: -724 in 16000 gives
    // 15276.
    return static_cast<int>(((value % length) + length) % length);
}

/// Copies out.size() values of `ring` from `from` on, going round its end.
void CopyWrapped(const std::vector<float>& ring, int from, std::span<float> out) {
    const auto length = static_cast<int>(ring.size());
    std::size_t done = 0;
    auto at = static_cast<std::size_t>(Wrap(from, length));
    // From 15476 in a ring of 16000, 1024 values come as 524 from the tail and 500 from the start.
    while (done < out.size()) {
        const std::size_t n = std::min(out.size() - done, ring.size() - at);
        std::copy_n(ring.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
        at = 0;
    }
}

} // namespace

std::vector<std::string> AudioInput::GetDevices() {
    return engine::CurrentMicrophone().Devices();
}

std::vector<int> AudioInput::InRangeFrequencies(std::string_view deviceName, std::span<const int> frequencies) {
    const engine::RateRange caps = engine::CurrentMicrophone().Caps(deviceName);
    std::vector<int> kept;
    for (int rate : frequencies) {
        // A range of 0 to 0 stands for any rate. A range of 8000 to 44100 keeps 16000, 22050 and
        // 44100 but drops 48000.
        if ((caps.min == 0 && caps.max == 0) || (caps.min <= rate && rate <= caps.max)) kept.push_back(rate);
    }
    return kept;
}

AudioInput::AudioInput(std::string deviceName, int frequency)
    : deviceName_(std::move(deviceName)), rawFrequency_(frequency),
      clipBuffer_(static_cast<std::size_t>(std::max(1, frequency * ClipDuration)), 0.0f) {
    resampleCache_.reserve(ResampleCacheSize);
    engine::CurrentMicrophone().Start(deviceName_, rawFrequency_, true, ClipDuration);
}

int AudioInput::GetPosition() const {
    const int raw = engine::CurrentMicrophone().Position(deviceName_);
    // The last raw frames round up to 16000, which is the ring's start again.
    return Wrap(RoundToInt(static_cast<double>(raw) * FixedFrequency / rawFrequency_), ClipSamples);
}

// Finds a work buffer by exact length, moves it to the back, and drops the front one when a fourth
// length comes. The contents are left from earlier use, so the caller must overwrite them all.
std::vector<float>& AudioInput::Scratch(std::size_t length) {
    auto found = std::find_if(resampleCache_.begin(), resampleCache_.end(),
                              [length](const std::vector<float>& a) { return a.size() == length; });
    if (found != resampleCache_.end()) {
        std::rotate(found, found + 1, resampleCache_.end());
        return resampleCache_.back();
    }
    if (resampleCache_.size() > ResampleCacheSize - 1) resampleCache_.erase(resampleCache_.begin());
    resampleCache_.emplace_back(length, 0.0f);
    return resampleCache_.back();
}

void AudioInput::GetBuffer(std::span<float> buffer, int pos) {
    if (buffer.empty()) return;
    pos = Wrap(pos, ClipSamples);
    // One copy of the whole ring under the microphone's lock, so the window is read from one moment.
    engine::CurrentMicrophone().Read(deviceName_, clipBuffer_, 0);
    if (rawFrequency_ == FixedFrequency) {
        CopyWrapped(clipBuffer_, pos, buffer);
        return;
    }
    // At 44100 Hz the ratio is 2.75625, so 1024 samples need 2823 raw ones, rounded up from
    // 2822.4.
    const double ratio = static_cast<double>(rawFrequency_) / FixedFrequency;
    std::vector<float>& source = Scratch(static_cast<std::size_t>(std::ceil(ratio * static_cast<double>(buffer.size()))));
    CopyWrapped(clipBuffer_, RoundToInt(ratio * pos), source);
    if (ratio > 1) {
        // Thinning to 16 kHz would fold sound above 8 kHz back into the audible range. The filter
        // is new for each call, so no history leaks in from another window.
        FilterButterworth(FixedFrequency / 2.0f, rawFrequency_, PassType::Lowpass, std::numbers::sqrt2_v<float>).Process(source);
    }
    const double step = static_cast<double>(source.size()) / static_cast<double>(buffer.size());
    const std::size_t last = source.size() - 1;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Rounding can pass the end: at a raw rate of 8000 the last of 1024 samples asks for
        // 511.5, which rounds to 512 in a source of 512, and is held at 511.
        buffer[i] = source[std::min(last, static_cast<std::size_t>(RoundToInt(step * static_cast<double>(i))))];
    }
}

void AudioInput::End() {
    engine::CurrentMicrophone().End(deviceName_);
}

std::map<AudioInputManager::Key, std::unique_ptr<AudioInput>>& AudioInputManager::Inputs() {
    static std::map<Key, std::unique_ptr<AudioInput>> inputs;
    return inputs;
}

std::map<AudioInputManager::Key, int>& AudioInputManager::Counts() {
    static std::map<Key, int> counts;
    return counts;
}

// The map owns the input; the returned pointer is valid until the last reference is released.
AudioInput* AudioInputManager::GetAudioInput(const std::string& deviceName, int frequency) {
    Key key{deviceName, frequency};
    int& count = Counts()[key];
    auto& input = Inputs()[key];
    if (!input) input = std::make_unique<AudioInput>(deviceName, frequency);
    // Counted after the input exists, so a constructor that throws leaves the count as it was.
    ++count;
    return input.get();
}

void AudioInputManager::Release(AudioInput* input) {
    if (!input) return;
    // A copy, because the final log message needs the name after erase has destroyed the input.
    const Key key{input->DeviceName(), input->DeviceFrequency()};
    auto registered = Inputs().find(key);
    // Compares the pointer too, since an input built outside the manager can have the same device
    // and rate.
    const bool contained = registered != Inputs().end() && registered->second.get() == input;
    if (!contained) {
        engine::Debug::LogError(fmt::format(
            "A reference was released on an AudioInput, but it was not contained in the cache. DeviceName: {0}, Frequency: {1}",
            key.first, key.second));
    }
    auto count = Counts().find(key);
    if (count == Counts().end() || count->second <= 0) {
        engine::Debug::LogError(fmt::format(
            "A reference was released on an AudioInput, but the reference count was already at 0. DeviceName: {0}, Frequency: {1}",
            key.first, key.second));
        return;
    }
    // Counting a stray input's release against the registered one would stop a recording others still use.
    if (!contained) return;
    // The entry stays in the map at 0, and a later GetAudioInput counts up from there.
    const int left = --count->second;
    if (left > 0) {
        Logger::Log(fmt::format(
                        "A reference to the AudioInput has been released, but {0} more references remain. DeviceName: {1}, Frequency: {2}",
                        left, key.first, key.second),
                    "audio");
        return;
    }
    registered->second->End();
    Inputs().erase(registered);
    Logger::Log(fmt::format("All references to the AudioInput have been released. DeviceName: {0}, Frequency: {1}",
                            key.first, key.second),
                "audio");
}

int AudioInputManager::ReferenceCount(const std::string& deviceName, int frequency) {
    // Uses find because indexing would add an entry for each pair asked about.
    auto found = Counts().find(Key{deviceName, frequency});
    return found == Counts().end() ? 0 : found->second;
}

} // namespace ZestLib
