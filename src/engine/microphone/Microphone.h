// The microphone: device list, rate caps, and recordings into a ring of samples that readers poll.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MicrophoneRing;

/// Rates a device records at; (0, 0) means any rate.
struct RateRange {
    int min = 0;
    int max = 0;
    bool operator==(const RateRange&) const = default;
};

/// One recording per device, mono float samples in -1..1. An empty device name is the default device.
/// Main thread; the backend's capture thread only writes the ring.
class Microphone {
public:
    virtual ~Microphone();

    virtual std::vector<std::string> Devices() const = 0;
    virtual RateRange Caps(std::string_view device) const = 0;

    /// Opens the device and records into a ring of `rate` x `seconds` frames, replacing a recording
    /// already running on it. A looping ring wraps for ever; a one-shot one stops when full.
    /// False, with an error logged, when the device does not open.
    bool Start(std::string_view device, int rate, bool loop, int seconds);
    /// Stops the device and drops its recording. Nothing when it records nothing.
    void End(std::string_view device);
    bool IsRecording(std::string_view device) const;
    /// Frames written so far, wrapped into 0..length-1 while looping; a full one-shot ring reads length.
    /// 0 when the device records nothing.
    int Position(std::string_view device) const;
    /// Frames in the device's ring (rate x seconds), 0 when it records nothing.
    int Length(std::string_view device) const;
    /// Copies `out.size()` frames starting at frame `offset` (any integer, wrapped into the ring),
    /// continuing at the ring's start after its end. False, leaving `out` alone, when nothing records.
    bool Read(std::string_view device, std::span<float> out, int offset) const;

protected:
    /// Starts the capture thread writing into `ring`, which outlives the device until CloseDevice.
    virtual bool OpenDevice(const std::string& device, int rate, MicrophoneRing& ring) = 0;
    /// Stops the capture thread; after it returns nothing writes the ring.
    virtual void CloseDevice(const std::string& device) = 0;
    /// Every open recording is ended. Derived destructors call this before their state goes.
    void EndAll();
    MicrophoneRing* Ring(std::string_view device) const;

private:
    std::map<std::string, std::unique_ptr<MicrophoneRing>, std::less<>> rings;
};

/// The app's microphone, picked at start-up; until then one with no devices (so nothing records).
Microphone& CurrentMicrophone();
/// Installs the app's microphone (tests install a FakeMicrophone); empty puts the deviceless one back.
/// Main thread, with no capture using the old one.
void SetCurrentMicrophone(std::unique_ptr<Microphone> microphone);

/// The ring one recording writes: a fixed number of frames, written by the capture thread under a lock.
class MicrophoneRing {
public:
    MicrophoneRing(int frames, bool loop);

    /// Capture thread: appends frames, wrapping when looping; a full one-shot ring drops the rest.
    void Write(const float* samples, int count);
    int Position() const;
    int Length() const { return static_cast<int>(data.size()); }
    /// False once a one-shot ring is full.
    bool Recording() const;
    void Read(std::span<float> out, int offset) const;

private:
    mutable std::mutex lock;
    std::vector<float> data;
    std::size_t write = 0;
    bool loop = true;
    bool full = false;
};

} // namespace engine
