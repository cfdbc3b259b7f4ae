// AudioInput: one shared looping microphone recording, read back at 16 kHz; AudioInputManager counts its users.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZestLib {

/// Records one device at one raw rate into the current microphone's one-second ring. Positions and
/// buffers are in 16 kHz samples (0..15999) whatever the raw rate. Main thread.
class AudioInput {
public:
    static constexpr int FixedFrequency = 16000;
    static constexpr int ClipDuration = 1;
    static constexpr int ClipSamples = FixedFrequency * ClipDuration;
    static constexpr int Channels = 1;
    static constexpr int ResampleCacheSize = 3;

    /// The current microphone's device names.
    static std::vector<std::string> GetDevices();
    /// The candidates inside the device's rate range, in their order; all of them when it takes any rate.
    static std::vector<int> InRangeFrequencies(std::string_view deviceName, std::span<const int> frequencies);

    /// Starts the looping recording at once; a device that does not open leaves a silent input.
    AudioInput(std::string deviceName, int frequency);
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    const std::string& DeviceName() const { return deviceName_; }
    int RawFrequency() const { return rawFrequency_; }
    int DeviceFrequency() const { return rawFrequency_; }

    /// The recording position in 16 kHz samples, 0..15999.
    int GetPosition() const;
    /// Fills the buffer with the 16 kHz samples from `pos` on (wrapped into the ring), continuing at the
    /// ring's start past its end. Higher raw rates are low-passed at 8 kHz and take the nearest sample.
    /// Allocates only when a buffer length not among the last three is asked for.
    void GetBuffer(std::span<float> buffer, int pos);
    /// Stops the device and drops its recording.
    void End();

private:
    std::vector<float>& Scratch(std::size_t length);

    std::string deviceName_;
    int rawFrequency_;
    std::vector<float> clipBuffer_;
    /// Most recently used last.
    std::vector<std::vector<float>> resampleCache_;
};

/// The open inputs by (device, rate) and how many captures hold each. Main thread.
class AudioInputManager {
public:
    /// The shared input of the pair, opened (and its microphone started) on first use; adds a reference.
    static AudioInput* GetAudioInput(const std::string& deviceName, int frequency);
    /// Drops one reference; the last one ends the input. An input not registered, or one without
    /// references, logs an error and changes nothing.
    static void Release(AudioInput* input);
    /// The references held on the pair (0 when none).
    static int ReferenceCount(const std::string& deviceName, int frequency);

private:
    using Key = std::pair<std::string, int>;
    static std::map<Key, std::unique_ptr<AudioInput>>& Inputs();
    static std::map<Key, int>& Counts();
};

} // namespace ZestLib
