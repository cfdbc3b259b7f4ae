/*
 * Turns a JSON resource into a shared word map and registers the loader that does so for the kind
 * "wordMap". Text that is no JSON object fails as a whole, while a faulty entry costs only itself,
 * so a caller has to expect null and may also get a map without entries.
 */
#include "activities/doitdudiv/DoItDudivWordMap.h"

#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonFields.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

#include <algorithm>

std::shared_ptr<const DoItDudivWordMap> DoItDudivWordMap::FromJson(std::string_view text, std::string name) {
    // The false turns parse exceptions off: broken text comes back as a discarded value, which the
    // next check catches.
    engine::Json root = engine::Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Debug::LogError("DoItDudivWordMap " + name + ": not a JSON object");
        return nullptr;
    }
    auto map = std::make_shared<DoItDudivWordMap>();
    map->name = std::move(name);
    const auto it = root.find("wordMaps");
    if (it == root.end() || !it->is_array()) return map;
    for (const engine::Json& entry : *it) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) {
            engine::Debug::LogWarning("DoItDudivWordMap " + map->name + ": an entry without a text key is skipped");
            continue;
        }
        WordMap w;
        w.key = entry["key"].get<std::string>();
        // A missing or non-array mapWords leaves the list empty, and words that are not text are
        // dropped without a log; the key still counts.
        if (auto words = entry.find("mapWords"); words != entry.end() && words->is_array())
            for (const engine::Json& word : *words)
                if (word.is_string()) w.mapWords.push_back(word.get<std::string>());
        map->wordMaps.push_back(std::move(w));
    }
    return map;
}

// Exact and case-sensitive: the key "Jump" does not match "jump".
bool DoItDudivWordMap::HasKey(const std::string& word) const {
    return std::any_of(wordMaps.begin(), wordMaps.end(), [&](const WordMap& w) { return w.key == word; });
}

namespace {
std::shared_ptr<const DoItDudivWordMap> Parse(std::string_view text, std::string name) { return DoItDudivWordMap::FromJson(text, std::move(name)); }
// The flag exists for its initialiser, which registers the loader during static initialisation.
const bool kindRegistered = (engine::Resources::RegisterLoader<DoItDudivWordMap>("wordMap", {".json"}, engine::JsonAsset<DoItDudivWordMap>(&Parse)), true);
} // namespace

ZS_REFLECT(DoItDudivWordMap) {
    type.Field("name", &DoItDudivWordMap::name);
    engine::ResourceJsonCodec<DoItDudivWordMap>(type, [](const DoItDudivWordMap& m) { return m.name; });
}
