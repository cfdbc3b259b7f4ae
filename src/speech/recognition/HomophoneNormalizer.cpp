/*
 * Replaces words that are listed as alternatives by their canonical word. NormalizePhrase splits a
 * phrase and passes each word to Normalize, which looks it up in a table that is loaded and parsed
 * on first use and then kept for the whole process. A missing or malformed table surfaces as an
 * exception, which NormalizePhrase catches and logs, while a direct call of Normalize lets it
 * through.
 */
#include "speech/recognition/HomophoneNormalizer.h"

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "foundation/extensions/StringExtensions.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace ZestLib {

namespace {

// An empty optional means not loaded yet, which differs from a loaded table without entries.
std::optional<std::map<std::string, std::string>>& Loaded() {
    static std::optional<std::map<std::string, std::string>> table;
    return table;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::optional<HomophoneConfiguration> HomophoneConfiguration::Load() {
    const auto json = engine::Resources::LoadJson(ResourceName);
    if (!json || !json->is_object()) return std::nullopt;
    const auto lines = json->find("HomophoneLines");
    if (lines == json->end() || !lines->is_array()) return std::nullopt;
    HomophoneConfiguration config;
    for (const auto& line : *lines) {
        // One entry that is not a string rejects the whole asset, not just that line.
        if (!line.is_string()) return std::nullopt;
        config.HomophoneLines.push_back(line.get<std::string>());
    }
    return config;
}

// Keys are lower-case alternatives: "their: there, They're" maps "there" and "they're" to "their".
// The canonical word becomes a key only if it is listed too; otherwise Normalize returns it as it
// came.
std::map<std::string, std::string> HomophoneNormalizer::Parse(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> table;
    for (const auto& line : lines) {
        if (Trim(line).empty()) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("a homophone line has no ':': " + line);
        const std::string canonical = Trim(std::string_view(line).substr(0, colon));
        std::string_view rest = std::string_view(line).substr(colon + 1);
        while (true) {
            const auto comma = rest.find(',');
            const std::string alternative = Trim(rest.substr(0, comma));
            // The table spans all lines, so an alternative under two canonical words is refused as
            // well.
            if (!table.emplace(Lower(alternative), canonical).second)
                throw std::invalid_argument("the homophone '" + alternative + "' is listed twice");
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return table;
}

const std::map<std::string, std::string>& HomophoneNormalizer::Table() {
    auto& table = Loaded();
    if (!table) {
        const auto config = HomophoneConfiguration::Load();
        if (!config) throw std::runtime_error("the resource HomophoneConfiguration is missing or unreadable");
        // Assigned only once Parse has returned; a throw leaves the optional empty, so the next
        // call tries again.
        table = Parse(config->HomophoneLines);
    }
    return *table;
}

std::string HomophoneNormalizer::Normalize(std::string_view word) {
    const auto& table = Table();
    const auto found = table.find(Lower(word));
    return found == table.end() ? std::string(word) : found->second;
}

std::string HomophoneNormalizer::NormalizePhrase(std::string_view phrase) {
    if (phrase.empty()) return {};
    try {
        const auto words = StringExtensions::ToWords(phrase);
        if (words.empty()) throw std::invalid_argument("the phrase has no words");
        std::string out;
        for (const auto& word : words) {
            if (!out.empty()) out += ' ';
            out += Normalize(word);
        }
        return out;
    } catch (const std::exception& e) {
        engine::Debug::LogError("NormalizePhrase threw exception (" + std::string(e.what()) + ") for phrase: (" +
                                std::string(phrase) + ")");
        return std::string(phrase);
    }
}

// Destroys the table, so a reference obtained from Table() must not be kept across this call.
void HomophoneNormalizer::Reset() {
    Loaded().reset();
}

} // namespace ZestLib
