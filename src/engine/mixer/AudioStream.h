// AudioStream: a voice fed while it plays: one producer thread writes stereo frames, the mixer reads them.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

/// A ring of interleaved stereo float frames at the mixer's rate, with the voice's controls.
///
/// Threads: one producer (Write, Discard) and one consumer (Read, the mixer's Render) run without a lock
/// and without allocation; the controls are atomics any thread may set, read at the next block.
/// A writer that finds the ring full loses the frames that do not fit: the producer never waits on the
/// device, so a stopped device cannot hold up what feeds it.
class AudioStream {
public:
    static constexpr int kChannels = 2;

    /// Room for `capacityFrames` frames (at least one block of the mixer).
    explicit AudioStream(int capacityFrames);

    /// Producer: appends up to `frames` frames; returns how many fit.
    int Write(const float* interleaved, int frames);
    /// Producer: everything written so far is dropped unheard (a seek); later writes play.
    void Discard();
    /// Frames written and not yet read (either side may ask).
    int Buffered() const;
    int Capacity() const { return capacity_; }

    /// Consumer: adds up to `frames` frames, times `gain`, into `into`; returns how many were there.
    /// With 0 frames it only skips what was discarded (the mixer does so for a paused stream).
    int Read(float* into, int frames, float gain);

    /// Linear gain, 0..1 (values outside are clamped).
    void SetVolume(float volume);
    float Volume() const { return volume_.load(std::memory_order_relaxed); }
    void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
    bool Muted() const { return muted_.load(std::memory_order_relaxed); }
    /// A paused stream is neither heard nor read: its frames wait.
    void SetPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
    bool Paused() const { return paused_.load(std::memory_order_relaxed); }
    /// The mixer group it plays through (0, the master, by default); an unknown group reads as the master.
    void SetGroup(int group) { group_.store(group, std::memory_order_relaxed); }
    int Group() const { return group_.load(std::memory_order_relaxed); }
    /// Once closed the mixer lets go of it at its next collection; nothing more is heard.
    void Close() { closed_.store(true, std::memory_order_release); }
    bool Closed() const { return closed_.load(std::memory_order_acquire); }

private:
    const int capacity_;
    std::vector<float> ring_;
    std::atomic<std::uint64_t> write_{0}, read_{0}, discardTo_{0};
    std::atomic<float> volume_{1.0f};
    std::atomic<bool> muted_{false}, paused_{false}, closed_{false};
    std::atomic<int> group_{0};
};

} // namespace engine
