// AudioClip: a block of float samples (interleaved channels) with its rate; made from samples or decoded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// A silent clip; null (and an error logged) unless all three counts are positive.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    /// WAV, OGG (Vorbis) or FLAC bytes; null with an error logged when they do not decode.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
    /// Named after the file without its extension unless a name is given.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path, std::string name = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Sample frames per channel.
    int Samples() const { return samples_; }
    int Channels() const { return channels_; }
    /// Sample frames per second.
    int Frequency() const { return frequency_; }
    /// Seconds.
    float Length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }

    /// Copies interleaved samples starting at frame offsetSamples, wrapping round the end of the clip (so a
    /// looping recording can be read across its end). False for an offset outside the clip.
    bool GetData(std::span<float> data, int offsetSamples) const;
    /// Writes interleaved samples from frame offsetSamples, wrapping round the end the same way.
    bool SetData(std::span<const float> data, int offsetSamples);

private:
    AudioClip(std::string name, int samples, int channels, int frequency);
    std::string name_;
    int samples_, channels_, frequency_;
    std::vector<float> data_;
};

} // namespace engine
