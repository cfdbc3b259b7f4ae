/*
 * Passes interleaved stereo frames from one writer to one reader through a ring, using atomic
 * counters instead of a mutex. The counters hold total frames and only grow; the modulo picks the
 * slot. Write and Read each publish their own counter after copying, and Discard only marks a
 * point the reader later skips to.
 */
#include "engine/mixer/AudioStream.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioStream::AudioStream(int capacityFrames)
    : capacity_(std::max(1024, capacityFrames)),
      ring_(static_cast<std::size_t>(capacity_) * kChannels, 0.0f) {}

int AudioStream::Write(const float* in, int frames) {
    const std::uint64_t w = write_.load(std::memory_order_relaxed);
    // Only frames the reader has passed are free: a discard frees its frames once the reader skips them.
    const std::uint64_t r = read_.load(std::memory_order_acquire);
    // With capacity 1024, w 1500 and r 1000, 500 frames are in use and 524 fit. A full ring takes
    // nothing, and the caller learns this from the returned count.
    const auto room = static_cast<int>(static_cast<std::uint64_t>(capacity_) - std::min<std::uint64_t>(w - r, capacity_));
    const int n = std::clamp(frames, 0, room);
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>((w + static_cast<std::uint64_t>(i)) % static_cast<std::uint64_t>(capacity_)) * kChannels;
        ring_[at] = in[2 * i];
        ring_[at + 1] = in[2 * i + 1];
    }
    // Release order makes the samples visible before the count that announces them.
    write_.store(w + static_cast<std::uint64_t>(n), std::memory_order_release);
    return n;
}

void AudioStream::Discard() {
    discardTo_.store(write_.load(std::memory_order_relaxed), std::memory_order_release);
}

int AudioStream::Buffered() const {
    const std::uint64_t w = write_.load(std::memory_order_acquire);
    const std::uint64_t r = std::max(read_.load(std::memory_order_acquire), discardTo_.load(std::memory_order_acquire));
    return w > r ? static_cast<int>(w - r) : 0;
}

int AudioStream::Read(float* into, int frames, float gain) {
    const std::uint64_t w = write_.load(std::memory_order_acquire);
    std::uint64_t r = std::max(read_.load(std::memory_order_relaxed), discardTo_.load(std::memory_order_acquire));
    // Discard may have moved past the w loaded above; without this limit the unsigned w - r would
    // wrap to a huge count.
    r = std::min(r, w);
    const int n = frames <= 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(w - r, static_cast<std::uint64_t>(frames)));
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>((r + static_cast<std::uint64_t>(i)) % static_cast<std::uint64_t>(capacity_)) * kChannels;
        // Adds to what is already in the buffer, so streams can be mixed; frames beyond n are left
        // untouched.
        into[2 * i] += ring_[at] * gain;
        into[2 * i + 1] += ring_[at + 1] * gain;
    }
    // Stored after the copy, so the writer cannot reuse these slots while they are being read.
    read_.store(r + static_cast<std::uint64_t>(n), std::memory_order_release);
    return n;
}

void AudioStream::SetVolume(float volume) {
    // NaN and infinity become silence, since clamp would let NaN through.
    volume_.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
}

} // namespace engine
