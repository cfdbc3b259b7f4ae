// libFuzzer target: any bytes read as a WAV file give samples inside the bytes (or an error and none),
// without crashing, reading past the end or leaking; the clip made from them holds what was read.
#include "engine/audio/AudioClip.h"
#include "speech/wav/WavDataUtility.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    int rate = 0;
    int channels = 0;
    const auto samples = ZestLib::WavDataUtility::ToAudioData(bytes, rate, channels);
    if (samples.size() * 2 > size) __builtin_trap();
    for (float v : samples) {
        if (!(v >= -32768.0f / 32767 && v <= 1.0f)) __builtin_trap();
    }
    if (auto clip = ZestLib::WavDataUtility::ToAudioClip(bytes, "Fuzz")) {
        if (static_cast<std::size_t>(clip->Samples()) * static_cast<std::size_t>(clip->Channels()) <
            samples.size())
            __builtin_trap();
        (void)ZestLib::WavDataUtility::FromAudioClip(*clip, 0, true);
    }
    return 0;
}
