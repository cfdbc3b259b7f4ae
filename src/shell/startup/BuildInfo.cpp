/*
 * Flattens a JSON manifest into key and text pairs on the first lookup and answers later lookups
 * from that list. The named getters and GetValue all go through ValueOr, which starts the read
 * when needed and supplies the fallback. The list and its flag are static, so the whole process
 * shares them.
 */
#include "shell/startup/BuildInfo.h"

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

void BuildInfo::Initialize() {
    // Marked first, so a manifest that fails is not read again.
    _initialized = true;
    _dict.clear();
    const auto& facts = engine::Platform::Facts();
    if (!facts.buildManifest) {
        if (facts.developerBuild) engine::Debug::Log("Build manifest file not found.");
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // the check below catches both bad syntax and a wrong top-level type.
    auto manifest = nlohmann::ordered_json::parse(*facts.buildManifest, nullptr, false);
    if (!manifest.is_object()) {
        if (!facts.developerBuild) engine::Debug::LogError("Error deserializing Build Manifest.");
        return;
    }
    for (auto it = manifest.begin(); it != manifest.end(); ++it) {
        const auto& v = it.value();
        // Strings are taken raw because dump would put quotes around them; a number 42 becomes
        // "42" and a nested object its JSON text.
        std::string text = v.is_null() ? std::string() : v.is_string() ? v.get<std::string>() : v.dump();
        if (!facts.developerBuild) engine::Debug::Log("Key: " + it.key() + ", Value: " + text);
        _dict.emplace_back(it.key(), std::move(text));
    }
}

std::string BuildInfo::GetValue(std::string_view key) { return ValueOr(key, {}); }

std::string BuildInfo::ValueOr(std::string_view key, std::string fallback) {
    if (!_initialized) Initialize();
    // A key that is present with a null value returns empty text here, not the fallback.
    for (const auto& [k, v] : _dict)
        if (k == key) return v;
    return fallback;
}

std::string BuildInfo::AppIdentifier() { return ValueOr(kBundleIdKey, engine::Platform::Facts().packageIdentifier); }
std::string BuildInfo::BuildNumber() { return ValueOr(kBuildNumberKey, "n/a"); }
std::string BuildInfo::Branch() { return ValueOr(kBranchKey, "local"); }
std::string BuildInfo::Commit() { return ValueOr(kCommitKey, "local"); }
std::string BuildInfo::EngineVersion() { return ValueOr(kEngineVersionKey, "local"); }
std::string BuildInfo::BuildName() { return ValueOr(kBuildNameKey, "local"); }

void BuildInfo::Reset() {
    _initialized = false;
    _dict.clear();
}
