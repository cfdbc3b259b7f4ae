// Audio mixers as resources: named groups that sources route into, and exposed float parameters.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer;

/// One group of a mixer. A group handle keeps its whole mixer alive.
class AudioMixerGroup {
public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const { return name_; }
    std::shared_ptr<AudioMixer> audioMixer() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, AudioMixer* mixer) : name_(std::move(name)), mixer_(mixer) {}
    std::string name_;
    AudioMixer* mixer_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// JSON: {"name", "groups": [names, the first is the master; "Master" when none], "parameters":
    /// {name: default value}}. Broken text gives null (logged); broken entries are skipped.
    static std::shared_ptr<AudioMixer> FromJson(std::string_view text, std::string name = {});

    const std::string& Name() const { return name_; }
    /// Sets an exposed parameter; false, and nothing set, for a name that is not exposed.
    bool SetFloat(std::string name, float value);
    /// False for a name that is not exposed.
    bool GetFloat(std::string_view name, float& value) const;
    /// Back to the parameter's default; false for a name that is not exposed.
    bool ClearFloat(std::string name);

    std::shared_ptr<AudioMixerGroup> MasterGroup() { return Group(0); }
    /// Null when the mixer has no group of that name.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string name);
    int GroupCount() const { return static_cast<int>(groups_.size()); }

private:
    struct Parameter {
        std::string name;
        float value, defaultValue;
    };
    AudioMixer() = default;
    std::shared_ptr<AudioMixerGroup> Group(std::size_t i);
    Parameter* Find(std::string_view name);

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

} // namespace engine
