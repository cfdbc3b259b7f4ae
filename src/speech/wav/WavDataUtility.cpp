/*
 * Converts between float samples and 16-bit PCM bytes, with or without a WAV header. Both clip
 * overloads of FromAudioClip gather samples and leave the encoding to FromAudioClipData. In the
 * other direction ToAudioClip calls ToAudioData, which finds the sample bytes and has
 * Convert16BitByteArrayToAudioClipData check their range and decode them. Errors in reading are
 * logged and give empty samples rather than exceptions.
 */
#include "speech/wav/WavDataUtility.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ZestLib {

namespace {

// Copies exactly four characters without the terminator, so the tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Lowest byte first, as WAV requires: 16000 (0x3E80) in four bytes becomes 80 3E 00 00.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Does no bounds check: the caller must have made sure that at + count lies within bytes, and
// count may be at most 4.
std::uint32_t ReadLittle(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

// Sizes above the signed range come out negative, which the callers' range checks then refuse.
std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(ReadLittle(bytes, at, 4));
}

std::int16_t ToInt16(float value) {
    // NaN passes through std::clamp, and converting it to an integer would be undefined.
    if (std::isnan(value)) return 0;
    // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767, so -32768 is
    // never written.
    return static_cast<std::int16_t>(std::nearbyint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

std::vector<float> Frames(const engine::AudioClip& clip, int first, int count) {
    std::vector<float> data(static_cast<std::size_t>(count) * static_cast<std::size_t>(clip.Channels()));
    // A failed read yields no samples instead of a buffer of zeros that would pass for silence.
    if (!clip.GetData(data, first)) data.clear();
    return data;
}

} // namespace

std::vector<std::uint8_t> WavDataUtility::FromAudioClipData(std::span<const float> samples, int sampleCount, int channels,
                                                            int frequency, bool includeWavFileHeader) {
    // sampleCount counts single values over all channels, not frames. A negative count means none,
    // and one beyond the span is cut to it.
    const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(std::max(0, sampleCount)));
    const auto dataSize = static_cast<std::uint32_t>(count * BlockSize_16Bit);
    std::vector<std::uint8_t> out;
    out.reserve((includeWavFileHeader ? HeaderSize : 0) + dataSize);
    if (includeWavFileHeader) {
        const auto ch = static_cast<std::uint32_t>(channels);
        PutTag(out, "RIFF");
        // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8,
        // plus the data: 16000 samples take 32000 bytes and give 32036.
        PutLittle(out, 36 + dataSize, 4);
        PutTag(out, "WAVE");
        PutTag(out, "fmt ");
        PutLittle(out, 16, 4);
        PutLittle(out, 1, 2);
        PutLittle(out, ch, 2);
        PutLittle(out, static_cast<std::uint32_t>(frequency), 4);
        // Bytes per second, then bytes per frame: mono at 16000 Hz gives 32000 and 2.
        PutLittle(out, ch * BlockSize_16Bit * static_cast<std::uint32_t>(frequency), 4);
        PutLittle(out, ch * BlockSize_16Bit, 2);
        PutLittle(out, 16, 2);
        PutTag(out, "data");
        PutLittle(out, dataSize, 4);
    }
    for (std::size_t i = 0; i < count; ++i) PutLittle(out, static_cast<std::uint16_t>(ToInt16(samples[i])), 2);
    return out;
}

std::vector<std::uint8_t> WavDataUtility::FromAudioClip(const engine::AudioClip& clip, int offsetSamples,
                                                        bool includeWavFileHeader) {
    // Offset 0 stands for the whole clip, whereas a negative one is clamped to 0 frames.
    const int frames = offsetSamples == 0 ? clip.Samples() : std::clamp(offsetSamples, 0, clip.Samples());
    const std::vector<float> data = Frames(clip, 0, frames);
    return FromAudioClipData(data, static_cast<int>(data.size()), clip.Channels(), clip.Frequency(), includeWavFileHeader);
}

std::vector<std::uint8_t> WavDataUtility::FromAudioClip(const engine::AudioClip& clip, int currentPosition, int lastPosition,
                                                        bool includeWavFileHeader) {
    const int length = clip.Samples();
    std::vector<float> data;
    // Positions out of range leave data empty, so the result is a bare header or no bytes at all.
    if (currentPosition >= 0 && currentPosition <= length && lastPosition >= 0 && lastPosition < length) {
        int frames = currentPosition - lastPosition;
        // The clip is treated as a ring: with 16000 frames, from 15000 to 1000 is -14000 + 16000 =
        // 2000 frames. Such a read runs past the clip's end and relies on GetData to continue at
        // its start. Equal positions give no frames.
        if (frames < 0) frames += length;
        data = Frames(clip, lastPosition, frames);
    }
    return FromAudioClipData(data, static_cast<int>(data.size()), clip.Channels(), clip.Frequency(), includeWavFileHeader);
}

std::vector<float> WavDataUtility::Convert16BitByteArrayToAudioClipData(std::span<const std::uint8_t> source, int headerOffset,
                                                                        int dataSize) {
    // The offset is tested first so that the unsigned subtraction cannot wrap, and subtracting
    // avoids the overflow that adding offset and size could cause.
    if (headerOffset < 0 || dataSize < 0 || static_cast<std::size_t>(headerOffset) > source.size() ||
        static_cast<std::size_t>(dataSize) > source.size() - static_cast<std::size_t>(headerOffset)) {
        engine::Debug::LogError(fmt::format("WAV data of {} bytes at offset {} runs past the end of the {} bytes read.",
                                            dataSize, headerOffset, source.size()));
        return {};
    }
    // An odd last byte is dropped.
    const std::size_t count = static_cast<std::size_t>(dataSize) / BlockSize_16Bit;
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::int16_t>(ReadLittle(source, static_cast<std::size_t>(headerOffset) + 2 * i, 2));
        // The same divisor as the writer's factor, so full scale comes back as 1; a foreign -32768
        // lands just below -1.
        samples[i] = static_cast<float>(value) / 32767.0f;
    }
    return samples;
}

std::vector<float> WavDataUtility::ToAudioData(std::span<const std::uint8_t> fileBytes, int& sampleRate, int& channels) {
    sampleRate = 16000;
    channels = 1;
    // Bytes without a RIFF tag are taken as bare samples, with the rate and channel count set
    // above.
    if (fileBytes.size() < 4 || std::memcmp(fileBytes.data(), "RIFF", 4) != 0) {
        const auto size = static_cast<int>(std::min<std::size_t>(fileBytes.size(), std::numeric_limits<int>::max()));
        return Convert16BitByteArrayToAudioClipData(fileBytes, 0, size);
    }
    // The sample rate, the last fixed field read below, ends at byte 28.
    if (fileBytes.size() < 28) {
        engine::Debug::LogError(fmt::format("The WAV header is cut short: only {} bytes were read.", fileBytes.size()));
        return {};
    }
    channels = static_cast<int>(ReadLittle(fileBytes, 22, 2));
    sampleRate = ReadInt32(fileBytes, 24);
    // The data chunk is taken to follow the format chunk directly.
    const long long sizeAt = static_cast<long long>(ReadInt32(fileBytes, 16)) + 24;
    // The usual 16-byte format chunk puts the data size at 16 + 24 = 40 and the samples at 44. The
    // sum is held in 64 bits so that a huge chunk size cannot overflow it before this check.
    if (sizeAt < 0 || static_cast<unsigned long long>(sizeAt) + 4 > fileBytes.size()) {
        engine::Debug::LogError(fmt::format("The WAV data size at offset {} lies outside the {} bytes read.", sizeAt, fileBytes.size()));
        return {};
    }
    const std::int32_t dataSize = ReadInt32(fileBytes, static_cast<std::size_t>(sizeAt));
    std::vector<float> samples = Convert16BitByteArrayToAudioClipData(fileBytes, static_cast<int>(sizeAt + 4), dataSize);
    // Other formats are only logged; the samples are still returned, interleaved, with the rate
    // and channels from the header.
    if (channels != 1) engine::Debug::LogError("Converting bytes to audio data produced the wrong number of channels.");
    if (sampleRate != 16000) engine::Debug::LogError("Converting bytes to audio data produced the wrong frequency.");
    return samples;
}

std::shared_ptr<engine::AudioClip> WavDataUtility::ToAudioClip(std::span<const std::uint8_t> fileBytes, std::string name) {
    int rate = 0;
    int channels = 0;
    const std::vector<float> samples = ToAudioData(fileBytes, rate, channels);
    // Also keeps the frame count below from dividing by zero.
    if (channels <= 0) {
        engine::Debug::LogError(fmt::format("A WAV file of {} channels makes no clip.", channels));
        return nullptr;
    }
    // The clip holds the samples read: a frame per channel-full of them.
    const auto frames = static_cast<int>((samples.size() + static_cast<std::size_t>(channels) - 1) / static_cast<std::size_t>(channels));
    // The frame count is rounded up so that no sample is lost: 5 samples in 2 channels make 3
    // frames.
    auto clip = engine::AudioClip::Create(std::move(name), frames, channels, rate);
    if (clip) clip->SetData(samples, 0);
    return clip;
}

} // namespace ZestLib
