/*
 * Holds one process-wide JSON object, built from a defaults file with a local file merged over it.
 * The getters reach it through Values, which loads it on the first read, and the typed ones check
 * the JSON type and give the caller's default instead of converting. Load, Use and Restore replace
 * the whole object, so a reference obtained from Value must not be kept across them. No lock
 * guards the shared state.
 */
#include "engine/storage/Settings.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <optional>

namespace engine {
namespace {

// `loaded` is separate because an empty object is a valid loaded result, for instance when both
// files are missing.
struct State {
    nlohmann::json values = nlohmann::json::object();
    bool loaded = false;
};

State& S() {
    static State s;
    return s;
}

// Gives nullopt for a missing file, a failed parse and JSON that is not an object, so callers
// treat all three as nothing to use. `required` only decides whether a missing file is logged.
std::optional<nlohmann::json> ReadObject(const std::filesystem::path& path, bool required) {
    auto text = Files::ReadText(path);
    if (!text) {
        if (required) Debug::LogWarning("Settings file missing: " + path.string());
        return std::nullopt;
    }
    auto parsed = ParseOutsideJson<nlohmann::json>(*text, "Settings file " + path.string());
    if (parsed.is_discarded()) return std::nullopt;
    if (!parsed.is_object()) {
        Debug::LogError("Settings file is not a JSON object: " + path.string());
        return std::nullopt;
    }
    return parsed;
}

/// The kind of value a setting holds, as a message names it.
const char* KindName(const nlohmann::json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    if (v.is_string()) return "a text";
    if (v.is_boolean()) return "true or false";
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a number";
    return "null";
}

// The first argument is the default, and the test is not symmetric: a default of 1.5 accepts 2,
// but a default of 2 refuses 1.5. Integers match whether stored signed or unsigned, since the
// parser keeps 5 and -5 as different types.
bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number_integer() && b.is_number_integer()) return true;
    if (a.is_number_float()) return b.is_number();
    return a.type() == b.type();
}

/// Overrides the defaults key by key; an override of another kind than its default is ignored and named.
void Merge(nlohmann::json& into, const nlohmann::json& from, const std::filesystem::path& file, const std::string& prefix = {}) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        const std::string key = prefix + it.key();
        auto found = into.find(it.key());
        // With no default, or a null on either side, there is no kind to compare, so the override
        // is taken as it is. A null override thus blanks a default, and the typed getters then
        // fall back to their caller's value.
        if (found == into.end() || found->is_null() || it->is_null()) {
            into[it.key()] = *it;
        } else if (found->is_object() && it->is_object()) {
            Merge(*found, *it, file, key + ".");
        } else if (SameKind(*found, *it)) {
            *found = *it;
        } else {
            Debug::LogError("Settings file " + file.string() + ": \"" + key + "\" must be " + KindName(*found) + ", not " + KindName(*it) +
                            "; the default is kept");
        }
    }
}

const nlohmann::json& Values() {
    if (!S().loaded) Settings::Load();
    return S().values;
}

} // namespace

void Settings::Load(const std::filesystem::path& overrideFile) {
    auto& s = S();
    // Starts again from the defaults, so nothing from an earlier Load or Use survives.
    s.values = ReadObject(Folders::Content() / "settings.json", true).value_or(nlohmann::json::object());
    const bool named = !overrideFile.empty();
    const auto localPath = named ? overrideFile : Folders::Config() / "settings.json";
    // Only a file the caller named is required; the usual local file may be absent without a
    // warning.
    auto local = ReadObject(localPath, named);
    if (local) Merge(s.values, *local, localPath);
    s.loaded = true;
}

void Settings::Use(nlohmann::json settings) {
    auto& s = S();
    s.values = settings.is_object() ? std::move(settings) : nlohmann::json::object();
    // Without this the next read would call Load and overwrite the given settings.
    s.loaded = true;
}

// Reads the state directly instead of through Values, so capturing does not trigger a load.
// Restoring a snapshot taken before loading brings back loading on first read.
Settings::Snapshot Settings::Capture() { return {S().values, S().loaded}; }

void Settings::Restore(Snapshot snapshot) {
    auto& s = S();
    s.values = std::move(snapshot.values);
    s.loaded = snapshot.loaded;
}

const nlohmann::json& Settings::All() { return Values(); }

const nlohmann::json& Settings::Value(std::string_view key) {
    // A lasting null gives missing keys something to refer to, and it fails each type check in the
    // typed getters.
    static const nlohmann::json none;
    const auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? none : *it;
}

std::string Settings::String(std::string_view key, std::string_view defaultValue) {
    const auto& v = Value(key);
    return v.is_string() ? v.get<std::string>() : std::string(defaultValue);
}

// A value written as 3.0 is not an integer here and gives the default, whereas Number accepts both
// 3 and 3.0.
std::int64_t Settings::Int(std::string_view key, std::int64_t defaultValue) {
    const auto& v = Value(key);
    return v.is_number_integer() ? v.get<std::int64_t>() : defaultValue;
}

double Settings::Number(std::string_view key, double defaultValue) {
    const auto& v = Value(key);
    return v.is_number() ? v.get<double>() : defaultValue;
}

bool Settings::Bool(std::string_view key, bool defaultValue) {
    const auto& v = Value(key);
    return v.is_boolean() ? v.get<bool>() : defaultValue;
}

} // namespace engine
