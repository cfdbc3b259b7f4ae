// WavDataUtility: the system's one WAV layout (RIFF, 44-byte header, PCM 16-bit, little-endian), written and read.
//
//   offset  size  content
//    0      4     "RIFF"
//    4      4     int32 36 + data size
//    8      4     "WAVE"
//   12      4     "fmt "
//   16      4     int32 16 (size of the format chunk)
//   20      2     uint16 1 (PCM)
//   22      2     uint16 channels
//   24      4     int32 sample rate
//   28      4     int32 byte rate = channels x 2 x rate
//   32      2     uint16 block align = channels x 2
//   34      2     uint16 16 (bits per sample)
//   36      4     "data"
//   40      4     int32 data size = 2 x number of values
//   44      ...   values as int16
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace ZestLib {

class WavDataUtility {
public:
    /// Bytes per 16-bit sample.
    static constexpr int BlockSize_16Bit = 2;
    static constexpr int HeaderSize = 44;

    /// The first `sampleCount` values (at most all of them) as int16 nearest to clamp(v, -1, 1) x 32767,
    /// halves to even; after the header when asked for.
    static std::vector<std::uint8_t> FromAudioClipData(std::span<const float> samples, int sampleCount, int channels,
                                                       int frequency, bool includeWavFileHeader);
    /// The clip's first `offsetSamples` frames (all of them when 0).
    static std::vector<std::uint8_t> FromAudioClip(const engine::AudioClip& clip, int offsetSamples, bool includeWavFileHeader);
    /// The clip's frames from `lastPosition` up to `currentPosition`, going round the clip's end when the
    /// current position is the lower (a looping recording); no frames when a position is outside the clip.
    static std::vector<std::uint8_t> FromAudioClip(const engine::AudioClip& clip, int currentPosition, int lastPosition,
                                                   bool includeWavFileHeader);

    /// Samples of a WAV file (rate and channels read from its header), or of bare 16-bit samples at
    /// 16000 Hz, one channel, when the bytes do not start with "RIFF". A header or data size that reaches
    /// past the bytes logs an error and gives no samples. A file that is not one channel at 16 kHz logs an
    /// error and is read all the same.
    static std::vector<float> ToAudioData(std::span<const std::uint8_t> fileBytes, int& sampleRate, int& channels);
    /// A clip named `name` holding the samples read, with the header's channels and rate; null (an error
    /// logged) when no sample was read.
    static std::shared_ptr<engine::AudioClip> ToAudioClip(std::span<const std::uint8_t> fileBytes, std::string name);
    /// `dataSize` bytes from `headerOffset` as int16 / 32767; an error and no samples when they are not
    /// all inside `source`.
    static std::vector<float> Convert16BitByteArrayToAudioClipData(std::span<const std::uint8_t> source, int headerOffset,
                                                                   int dataSize);
};

} // namespace ZestLib
