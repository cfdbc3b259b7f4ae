/*
 * Holds sound as interleaved floats, made silent or decoded from encoded bytes. LoadFile reads a
 * file whole and passes it to Decode, where libsndfile pulls the bytes through callbacks over a
 * cursor in memory and the samples are gathered chunk by chunk. The factories check the format
 * before they build a clip, so the copying methods can rely on a non-empty block of samples times
 * channels values. Failures are logged and returned as null. Static initialization registers the
 * file loader with the resource system.
 */
#include "engine/audio/AudioClip.h"

#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Enough for many minutes of stereo; a header that claims more is refused before it takes the memory.
constexpr std::size_t kMaxValues = std::size_t{1} << 26;
constexpr int kMaxChannels = 16;

// Cursor over the encoded bytes, passed to the callbacks as their user pointer. It borrows the
// bytes, and `at` stays within 0..bytes.size(), which the arithmetic in IoRead relies on.
struct Reader {
    std::span<const std::uint8_t> bytes;
    sf_count_t at = 0;
};

sf_count_t IoLength(void* user) { return static_cast<sf_count_t>(static_cast<Reader*>(user)->bytes.size()); }
sf_count_t IoSeek(sf_count_t offset, int whence, void* user) {
    auto* r = static_cast<Reader*>(user);
    const sf_count_t size = static_cast<sf_count_t>(r->bytes.size());
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? r->at + offset : size + offset;
    // Clamped rather than refused: with 100 bytes, a seek to 20 past the end lands on 100.
    r->at = std::clamp<sf_count_t>(to, 0, size);
    return r->at;
}
sf_count_t IoRead(void* out, sf_count_t count, void* user) {
    auto* r = static_cast<Reader*>(user);
    // A read near the end is cut short: at 90 of 100 bytes, a request for 32 copies 10. At the end
    // n is 0, which tells the library that the data is over.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, static_cast<sf_count_t>(r->bytes.size()) - r->at);
    if (n > 0) std::memcpy(out, r->bytes.data() + r->at, static_cast<std::size_t>(n));
    r->at += n;
    return n;
}
sf_count_t IoWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t IoTell(void* user) { return static_cast<Reader*>(user)->at; }

} // namespace

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    // The signs are checked first, so the casts cannot turn a negative count into a huge one, and
    // the product is formed in size_t rather than int. A stereo clip may have up to 33,554,432
    // frames.
    if (lengthSamples <= 0 || channels <= 0 || channels > kMaxChannels || frequency <= 0 ||
        static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels) > kMaxValues) {
        Debug::LogError("AudioClip " + name + ": length, channels and frequency must be positive and in range.");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), lengthSamples, channels, frequency));
    clip->data_.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    Reader reader{bytes};
    SF_VIRTUAL_IO io{IoLength, IoSeek, IoRead, IoWrite, IoTell};
    SF_INFO info{};
    // The handle keeps the pointer to `reader`, so `reader` has to live until sf_close.
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        Debug::LogError("AudioClip " + name + " could not be decoded: " + sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<float> data;
    bool ok = info.channels > 0 && info.channels <= kMaxChannels && info.samplerate > 0;
    if (ok) {
        // Frame counts in headers are not trusted: read until the end, within the limit.
        const auto channels = static_cast<std::size_t>(info.channels);
        std::vector<float> chunk(4096 * channels);
        for (;;) {
            const sf_count_t got = sf_readf_float(file, chunk.data(), 4096);
            if (got <= 0) break;
            const std::size_t values = static_cast<std::size_t>(got) * channels;
            // Tested before the insert, so data does not grow past the limit. The loop is left by
            // break, not return, so that sf_close still runs.
            if (data.size() + values > kMaxValues) {
                ok = false;
                break;
            }
            data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(values));
        }
        ok = ok && !data.empty();
    }
    sf_close(file);
    if (!ok) {
        Debug::LogError("AudioClip " + name + " has no samples, too many, or an unusable format.");
        return nullptr;
    }
    // Exact, since whole frames were appended, and within int, since the limit is 2^26 values.
    const int frames = static_cast<int>(data.size() / static_cast<std::size_t>(info.channels));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frames, info.channels, info.samplerate));
    clip->data_ = std::move(data);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string name) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) {
        Debug::LogError("AudioClip file " + path.string() + " could not be read.");
        return nullptr;
    }
    return Decode(*bytes, name.empty() ? path.stem().string() : std::move(name));
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples >= samples_) return false;
    // Index of the frame's first value. With 4 stereo frames and offset 3, `at` starts at 6 and
    // the third value comes from index 0. A span longer than the clip repeats it; an empty one
    // succeeds with nothing copied.
    std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    for (float& v : data) {
        v = data_[at];
        if (++at == data_.size()) at = 0;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples >= samples_) return false;
    std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    for (float v : data) {
        data_[at] = v;
        if (++at == data_.size()) at = 0;
    }
    return true;
}

} // namespace engine

namespace engine {
namespace {
// The comma operator makes the constant true after the call; the constant exists so that its
// initialization runs the registration.
const bool kindRegistered =
    (Resources::RegisterLoader<AudioClip>("audioClip", {".wav", ".ogg", ".flac"},
                                          [](const std::filesystem::path& p) { return AudioClip::LoadFile(p); }),
     true);
} // namespace
} // namespace engine

ZS_REFLECT(engine::AudioClip) {
    using C = engine::AudioClip;
    type.Property("Name", &C::Name, &C::SetName)
        .Property("Samples", &C::Samples)
        .Property("Channels", &C::Channels)
        .Property("Frequency", &C::Frequency)
        .Property("Length", &C::Length);
    engine::ResourceJsonCodec<C>(type, [](const C& c) { return c.Name(); });
}
