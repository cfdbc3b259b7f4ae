/*
 * Builds mixers from JSON, hands out their groups and changes their exposed parameters. The mixer
 * owns its groups, each of which points back to it, and group handles share the mixer's ownership,
 * so the two live and die together. The set of parameters is fixed at load; later calls look them
 * up by name and change their values. Two loaders read the same kind of file, one giving the mixer
 * and the other its master group.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonFields.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"

#include <map>

namespace engine {
using namespace json_fields;

// Works because FromJson puts the mixer in a shared_ptr; the raw back pointer stays good because
// the mixer owns the group.
std::shared_ptr<AudioMixer> AudioMixerGroup::audioMixer() const { return mixer_->shared_from_this(); }

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text, std::string name) {
    Json root;
    if (!ParseObject(text, root, "Audio mixer " + name)) {
        Debug::LogError("Audio mixer " + name + " is not a JSON object.");
        return nullptr;
    }
    std::shared_ptr<AudioMixer> m(new AudioMixer());
    m->name_ = NameOf(root, std::move(name));
    // A repeated name is skipped and the first keeps its place: "Master", "Music", "Master" gives
    // two groups, with Master at index 0. FindGroup needs `m` to be held by a shared_ptr already,
    // as it is here.
    for (auto& g : Array(root, "groups"))
        if (g.is_string() && !m->FindGroup(g.get<std::string>()))
            m->groups_.emplace_back(new AudioMixerGroup(g.get<std::string>(), m.get()));
    // Keeps index 0 filled, so MasterGroup is not null for a loaded mixer.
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
    // The aliasing constructor: the handle points at the group but counts as an owner of the
    // mixer. An index past the end gives null.
    return i < groups_.size() ? std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_[i].get()) : nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string name) {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i]->Name() == name) return Group(i);
    return nullptr;
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string name, float value) {
    auto* p = Find(name);
    if (p) p->value = value;
    return p != nullptr;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    // The const_cast is there to reuse Find; nothing is written through the pointer. On a miss
    // `value` is left as the caller had it.
    auto* p = const_cast<AudioMixer*>(this)->Find(name);
    if (p) value = p->value;
    return p != nullptr;
}

bool AudioMixer::ClearFloat(std::string name) {
    auto* p = Find(name);
    // A parameter loaded as 0.5 and set to 0.2 goes back to 0.5.
    if (p) p->value = p->defaultValue;
    return p != nullptr;
}

} // namespace engine

namespace engine {
namespace {

// One mixer per file while anything holds it, so every source routed into "AudioSpeedMixer" shares
// its exposed parameters, as one asset would.
std::shared_ptr<AudioMixer> LoadMixer(const std::filesystem::path& path) { return SharedPerFile(path, &AudioMixer::FromJson); }

const bool kindsRegistered = [] {
    Resources::RegisterLoader<AudioMixer>("audioMixer", {".json"}, &LoadMixer);
    // A mixer loaded as a group is its master group.
    Resources::RegisterLoader<AudioMixerGroup>("audioMixerGroup", {".json"}, [](const std::filesystem::path& p) {
        auto mixer = LoadMixer(p);
        // The local mixer handle ends here; the returned group handle takes over keeping the mixer
        // alive.
        return mixer ? mixer->MasterGroup() : nullptr;
    });
    return true;
}();

} // namespace
} // namespace engine

ZS_REFLECT(engine::AudioMixer) {
    using M = engine::AudioMixer;
    type.Property("Name", &M::Name)
        .Method("SetFloat", &M::SetFloat)
        .Method("ClearFloat", &M::ClearFloat)
        .Method("FindGroup", &M::FindGroup);
    engine::ResourceJsonCodec<M>(type, [](const M& m) { return m.Name(); });
}

ZS_REFLECT(engine::AudioMixerGroup) {
    type.Property("Name", &engine::AudioMixerGroup::Name).Property("AudioMixer", &engine::AudioMixerGroup::audioMixer);
    engine::ResourceJsonCodec<engine::AudioMixerGroup>(type, [](const engine::AudioMixerGroup& g) { return g.audioMixer()->Name(); });
}
