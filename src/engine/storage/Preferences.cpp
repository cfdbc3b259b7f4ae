/*
 * Keeps the preferences as one JSON object in memory, read from a file in the persistent data
 * folder on first use. Getters and setters reach it through a check that reads the file again once
 * a folder setter has run. Setters change only memory and mark it dirty; the file is written when
 * Save is called.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Store {
    nlohmann::json values = nlohmann::json::object();
    std::uint64_t generation = 0; // folder generation it was read under; 0 = not read
    bool dirty = false;
    bool keepFile = false; // a damaged file that could not be set aside is never written over
};

Store& S() {
    static Store s;
    return s;
}

void Read(Store& s) {
    s.values = nlohmann::json::object();
    s.dirty = false;
    s.keepFile = false;
    // Recorded before the file is read, so a missing file also counts as read and isn't looked for
    // again on each access.
    s.generation = Folders::Generation();
    auto text = Files::ReadText(Preferences::FilePath());
    if (!text) return;
    const auto path = Preferences::FilePath();
    std::string refused;
    auto parsed = ParseOutsideJson<nlohmann::json>(*text, path.string(), &refused);
    if (parsed.is_object()) {
        s.values = std::move(parsed);
        return;
    }
    // The file may hold the session token and the offline logins: keep it for repair before a save
    // replaces it.
    if (refused.empty()) refused = path.string() + ": not a JSON object";
    const auto aside = Files::SetAside(path);
    s.keepFile = !aside;
    if (s.keepFile)
        Debug::LogError(refused + "; it could not be set aside, so the preferences start empty and are not saved");
    else
        Debug::LogError(refused + "; it was set aside as " + aside->string() + " and the preferences start empty");
}

Store& Loaded() {
    auto& s = S();
    // The store starts at 0 and Folders at 1, so the first access reads. A folder setter raises
    // that to 2 and the next access reads again, dropping changes not yet saved.
    if (s.generation != Folders::Generation()) Read(s);
    return s;
}

// The pointer leads into the store, so it is good only until the store is changed or read again.
const nlohmann::json* Find(std::string_view key) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

} // namespace

std::filesystem::path Preferences::FilePath() { return Folders::PersistentData() / "preferences.json"; }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

std::int64_t Preferences::GetInt(std::string_view key, std::int64_t defaultValue) {
    const auto* v = Find(key);
    // A value of another type gives the default: neither "5" nor 5.0 passes as an integer.
    return v && v->is_number_integer() ? v->get<std::int64_t>() : defaultValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    auto& s = Loaded();
    s.values[std::string(key)] = std::string(value);
    s.dirty = true;
}

void Preferences::SetInt(std::string_view key, std::int64_t value) {
    auto& s = Loaded();
    s.values[std::string(key)] = value;
    s.dirty = true;
}

bool Preferences::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    auto& s = Loaded();
    // Deleting a key that isn't there leaves the store unmarked, so it causes no write.
    if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}

void Preferences::DeleteAll() {
    auto& s = Loaded();
    s.values = nlohmann::json::object();
    s.dirty = true;
}

// Without changes this succeeds and leaves the disk alone. After a failure the store stays dirty,
// so a later call tries again.
bool Preferences::Save() {
    auto& s = Loaded();
    if (!s.dirty) return true;
    if (s.keepFile) {
        Debug::LogError("Preferences not saved: the damaged file could not be set aside");
        return false;
    }
    // The folder is made first because the write needs it to exist. Invalid UTF-8 in a value is
    // written as the replacement character, where dump would throw by default.
    auto path = FilePath();
    // The store may hold session tokens, so only the user reads it.
    if (!Files::MakeFolder(path.parent_path()) || !Files::WriteText(path, s.values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), FileAccess::Private)) {
        Debug::LogError("Preferences could not be saved");
        return false;
    }
    s.dirty = false;
    return true;
}

// Reads even when the generation is unchanged, and discards unsaved changes.
void Preferences::Reload() { Read(S()); }

} // namespace engine
