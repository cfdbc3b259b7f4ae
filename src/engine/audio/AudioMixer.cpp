#include "engine/audio/AudioMixer.h"

#include "engine/core/Debug.h"
#include "engine/core/JsonFields.h"

namespace engine {
using namespace json_fields;

std::shared_ptr<AudioMixer> AudioMixerGroup::audioMixer() const { return mixer_->shared_from_this(); }

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text, std::string name) {
    Json root;
    if (!ParseObject(text, root)) {
        Debug::LogError("Audio mixer " + name + " is not a JSON object.");
        return nullptr;
    }
    std::shared_ptr<AudioMixer> m(new AudioMixer());
    m->name_ = NameOf(root, std::move(name));
    for (auto& g : Array(root, "groups"))
        if (g.is_string() && !m->FindGroup(g.get<std::string>()))
            m->groups_.emplace_back(new AudioMixerGroup(g.get<std::string>(), m.get()));
    if (m->groups_.empty()) m->groups_.emplace_back(new AudioMixerGroup("Master", m.get()));
    if (auto* params = Field(root, "parameters"); params && params->is_object()) {
        for (auto& [key, value] : params->items()) {
            if (!value.is_number()) {
                Debug::LogWarning("Audio mixer " + m->name_ + ": the parameter " + key + " is not a number and is skipped.");
                continue;
            }
            const float v = value.get<float>();
            m->parameters_.push_back({key, v, v});
        }
    }
    return m;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(std::size_t i) {
    return i < groups_.size() ? std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_[i].get()) : nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i]->Name() == name) return Group(i);
    return nullptr;
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto* p = Find(name);
    if (p) p->value = value;
    return p != nullptr;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto* p = const_cast<AudioMixer*>(this)->Find(name);
    if (p) value = p->value;
    return p != nullptr;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto* p = Find(name);
    if (p) p->value = p->defaultValue;
    return p != nullptr;
}

} // namespace engine
