// WAV bytes written and read back: the header, the sample values, bare samples and damaged headers.
#include "support/TestWorld.h"

#include "engine/audio/AudioClip.h"
#include "speech/wav/AudioClipExtenstions.h"
#include "speech/wav/WavDataUtility.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZestLib;
using Bytes = std::vector<std::uint8_t>;

namespace {

// 44 header bytes, then four 16-bit samples with the low byte first. The tests below patch this
// array by offset (16 format chunk size, 22 channels, 24 rate, 40 data size), so a change of
// layout must be carried over to them. The last two samples are equal because the input 1.5 is
// clamped to 1.0.
const Bytes kGolden = {
    'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
    16, 0, 0, 0, 1, 0, 1, 0, 0x80, 0x3E, 0, 0, 0x00, 0x7D, 0, 0,
    2, 0, 16, 0, 'd', 'a', 't', 'a', 8, 0, 0, 0,
    0x01, 0x80, 0x00, 0x00, 0xFF, 0x7F, 0xFF, 0x7F,
};

// Copies the value in the machine's own byte order, which matches the file on a little-endian
// machine. There is no bounds check, so at + 4 must not pass the end.
void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

struct Read {
    std::vector<float> samples;
    int rate = 0, channels = 0;
};

Read ReadBack(const Bytes& bytes) {
    Read r;
    r.samples = WavDataUtility::ToAudioData(bytes, r.rate, r.channels);
    return r;
}

TEST(WavData, WritesTheHeaderAndNearestClampedValues) {
    const std::vector<float> values = {-1.0f, 0.0f, 1.0f, 1.5f};
    // The scale is 32767, so -1.0 becomes -32767 (bytes 01 80) and not -32768.
    EXPECT_EQ(WavDataUtility::FromAudioClipData(values, 4, 1, 16000, true), kGolden);
    EXPECT_EQ(WavDataUtility::FromAudioClipData(values, 4, 1, 16000, false), Bytes(kGolden.begin() + 44, kGolden.end()));
    // Nearest, and beyond -1 clamps.
    const std::vector<float> more = {0.5f, -0.25f, -3.0f};
    // 0.5 * 32767 = 16383.5 goes to 16384 (00 40), -0.25 gives -8191.75 and goes to -8192 (00 E0),
    // and -3 stops at -32767 (01 80).
    EXPECT_EQ(WavDataUtility::FromAudioClipData(more, 3, 1, 16000, false), (Bytes{0x00, 0x40, 0x00, 0xE0, 0x01, 0x80}));
    // A count past the values writes the values there are.
    EXPECT_EQ(WavDataUtility::FromAudioClipData(values, 9, 1, 16000, true), kGolden);

    const Read r = ReadBack(kGolden);
    EXPECT_EQ(r.samples, (std::vector<float>{-1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(r.rate, 16000);
    EXPECT_EQ(r.channels, 1);
}

TEST(WavData, BytesWithoutRiffAreBareSamples) {
    testing_support::TestWorld w;
    // Seven bytes make three samples, and the odd last byte is dropped. With no header to read,
    // the rate and channel count are the defaults checked below.
    const Read r = ReadBack(Bytes{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x40, 0x07});
    EXPECT_EQ(r.samples, (std::vector<float>{1.0f, -1.0f, 16384.0f / 32767}));
    EXPECT_EQ(r.rate, 16000);
    EXPECT_EQ(r.channels, 1);
    EXPECT_TRUE(ReadBack(Bytes{}).samples.empty());
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0);
}

TEST(WavData, ShortOrLyingHeadersGiveAnErrorAndNoSamples) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The cuts at 26 and 42 fall inside a four-byte field, the rate at 24 and the data size at 40,
    // so a reader must check for the whole field and not just its first byte.
    std::vector<Case> cases = {
        {"the tag alone", Bytes(kGolden.begin(), kGolden.begin() + 4)},
        {"cut in the format chunk", Bytes(kGolden.begin(), kGolden.begin() + 26)},
        {"cut before the data size", Bytes(kGolden.begin(), kGolden.begin() + 42)},
        {"cut in the data", Bytes(kGolden.begin(), kGolden.end() - 1)},
    };
    auto lying = [&](const char* what, std::size_t at, std::int32_t value) {
        Bytes b = kGolden;
        PutInt32(b, at, value);
        cases.push_back({what, b});
    };
    lying("data size past the end", 40, 1000);
    lying("negative data size", 40, -2);
    // Close to the 32-bit maximum: adding the chunk's start, 20, no longer fits in an int32, so
    // this also covers a bounds check that would wrap round.
    lying("format chunk past the end", 16, 0x7FFFFFF0);
    lying("negative format chunk", 16, -100);
    for (const auto& c : cases) {
        testing_support::TestWorld w;
        const Read r = ReadBack(c.bytes);
        EXPECT_TRUE(r.samples.empty()) << c.what;
        EXPECT_GE(w.CountLog(engine::LogType::Error), 1) << c.what;
    }
}

TEST(WavData, OtherLayoutsAreReadAfterAnError) {
    testing_support::TestWorld w;
    Bytes stereo = kGolden;
    // Setting the low byte is enough, as the high byte at 23 is already 0.
    stereo[22] = 2;
    PutInt32(stereo, 24, 44100);
    const Read r = ReadBack(stereo);
    // This counts single values over both channels, while the clip below counts frames: 4 values
    // are 2 frames.
    EXPECT_EQ(r.samples.size(), 4u);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.rate, 44100);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "produced the wrong number of channels."), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "produced the wrong frequency."), 1);

    // The clip holds the samples read, two to a frame.
    auto clip = WavDataUtility::ToAudioClip(stereo, "Stereo");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Stereo");
    EXPECT_EQ(clip->Samples(), 2);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 44100);
}

TEST(WavData, ClipsWriteTheirFramesAndTrim) {
    testing_support::TestWorld w;
    auto clip = WavDataUtility::ToAudioClip(kGolden, "Word");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 4);
    // Position 0 stands for the whole clip, not for an empty one.
    EXPECT_EQ(WavDataUtility::FromAudioClip(*clip, 0, true), kGolden);
    const std::vector<float> values = {-1.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(WavDataUtility::FromAudioClip(*clip, 2, true), WavDataUtility::FromAudioClipData(values, 2, 1, 16000, true));
    // From the last position up to the current one, round the end of a looping recording.
    const std::vector<float> wrapped = {1.0f, -1.0f};
    // The current position comes first, then the last one: from frame 3 round to frame 1 gives
    // frames 3 and 0, which are 1.0 and -1.0.
    EXPECT_EQ(WavDataUtility::FromAudioClip(*clip, 1, 3, false), WavDataUtility::FromAudioClipData(wrapped, 2, 1, 16000, false));
    // Without a wrap, frames 1 and 2 are written: two samples of two bytes.
    EXPECT_EQ(WavDataUtility::FromAudioClip(*clip, 3, 1, false).size(), 4u);

    EXPECT_EQ(AudioClipExtenstions::TrimToPosition(nullptr, 2), nullptr);
    // At position 0 the same clip comes back, without a trimmed copy.
    EXPECT_EQ(AudioClipExtenstions::TrimToPosition(clip, 0), clip);
    auto trimmed = AudioClipExtenstions::TrimToPosition(clip, 2);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->Name(), "WordTrimmed");
    EXPECT_EQ(trimmed->Samples(), 2);
    EXPECT_EQ(WavDataUtility::FromAudioClip(*trimmed, 0, false), WavDataUtility::FromAudioClip(*clip, 2, false));
}

} // namespace
