/*
 * Keeps one sample ring per device name and leaves the hardware to derived classes. Start builds a
 * ring, lets OpenDevice attach a writer and stores it; End detaches the writer and then frees the
 * ring. Writer and readers meet only in MicrophoneRing, where a mutex guards the samples, the
 * write position and the full flag.
 */
#include "engine/microphone/Microphone.h"

#include "engine/core/Debug.h"
#include "engine/microphone/FakeMicrophone.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

// At least one frame is allocated, so the modulo in Read never divides by zero.
MicrophoneRing::MicrophoneRing(int frames, bool loopRing)
    : data(static_cast<std::size_t>(std::max(1, frames)), 0.0f), loop(loopRing) {}

void MicrophoneRing::Write(const float* samples, int count) {
    std::lock_guard guard(lock);
    const std::size_t size = data.size();
    auto left = static_cast<std::size_t>(std::max(0, count));
    while (left > 0 && !full) {
        // Copies up to the ring's end at most. With size 10, write at 8 and 5 samples left, it
        // copies 2, wraps to 0 and copies the other 3.
        const std::size_t n = std::min(left, size - write);
        std::copy_n(samples, n, data.begin() + static_cast<std::ptrdiff_t>(write));
        samples += n;
        left -= n;
        write += n;
        if (write == size) {
            if (loop) {
                write = 0;
            } else {
                // write stays at size, which is how Position reports the full length.
                full = true;
            }
        }
    }
}

int MicrophoneRing::Position() const {
    std::lock_guard guard(lock);
    return static_cast<int>(write);
}

bool MicrophoneRing::Recording() const {
    std::lock_guard guard(lock);
    return !full;
}

void MicrophoneRing::Read(std::span<float> out, int offset) const {
    std::lock_guard guard(lock);
    const auto size = static_cast<long long>(data.size());
    // % keeps the sign of a negative offset, so size is added and the remainder taken again: with
    // size 10, offset -3 becomes 7. size is signed for this reason.
    auto at = static_cast<std::size_t>(((offset % size) + size) % size);
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t n = std::min(out.size() - done, data.size() - at);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
        at = 0;
    }
}

// Recordings cannot be ended here, because the derived class and its CloseDevice are already gone.
Microphone::~Microphone() = default;

bool Microphone::Start(std::string_view device, int rate, bool loop, int seconds) {
    // Runs before the arguments are checked, so a rejected Start also ends the old recording.
    End(device);
    if (rate <= 0 || seconds <= 0) {
        Debug::LogError(fmt::format("Microphone: cannot record {} s at {} Hz", seconds, rate));
        return false;
    }
    auto ring = std::make_unique<MicrophoneRing>(rate * seconds, loop);
    const std::string name(device);
    if (!OpenDevice(name, rate, *ring)) return false;
    // Stored only once the device is open. Moving the unique_ptr leaves the ring at the address
    // the device already holds.
    rings.emplace(name, std::move(ring));
    return true;
}

void Microphone::End(std::string_view device) {
    auto found = rings.find(device);
    if (found == rings.end()) return;
    // The writer must stop before the ring is erased, or it would write to freed memory.
    CloseDevice(found->first);
    rings.erase(found);
}

void Microphone::EndAll() {
    while (!rings.empty()) End(rings.begin()->first);
}

MicrophoneRing* Microphone::Ring(std::string_view device) const {
    auto found = rings.find(device);
    return found == rings.end() ? nullptr : found->second.get();
}

// False for a full one-shot ring, though its samples stay readable until End.
bool Microphone::IsRecording(std::string_view device) const {
    const MicrophoneRing* ring = Ring(device);
    return ring && ring->Recording();
}

int Microphone::Position(std::string_view device) const {
    const MicrophoneRing* ring = Ring(device);
    return ring ? ring->Position() : 0;
}

int Microphone::Length(std::string_view device) const {
    const MicrophoneRing* ring = Ring(device);
    return ring ? ring->Length() : 0;
}

bool Microphone::Read(std::string_view device, std::span<float> out, int offset) const {
    const MicrophoneRing* ring = Ring(device);
    if (!ring) return false;
    ring->Read(out, offset);
    return true;
}

namespace {

std::unique_ptr<Microphone>& CurrentSlot() {
    static std::unique_ptr<Microphone> current;
    return current;
}

} // namespace

Microphone& CurrentMicrophone() {
    auto& slot = CurrentSlot();
    // Also true after an empty pointer was installed, so the fallback is built again on the next
    // call.
    if (!slot) {
        auto none = std::make_unique<FakeMicrophone>();
        none->ClearDevices();
        slot = std::move(none);
    }
    return *slot;
}

void SetCurrentMicrophone(std::unique_ptr<Microphone> microphone) {
    CurrentSlot() = std::move(microphone);
}

} // namespace engine
