// HomophoneNormalizer: maps words that sound alike to one canonical word, from the "HomophoneConfiguration" table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

/// The data asset "HomophoneConfiguration": lines "canonical:alternative,alternative,...".
struct HomophoneConfiguration {
    std::vector<std::string> HomophoneLines;

    static constexpr std::string_view ResourceName = "HomophoneConfiguration";
    /// The asset from the resources; nullopt when missing or not of its form.
    static std::optional<HomophoneConfiguration> Load();
};

/// Process-wide. The table loads on first use; one that fails to load (missing, a line without ':',
/// an alternative listed twice) is tried again on the next use, and meanwhile words stay as they are.
class HomophoneNormalizer {
public:
    /// Each word of the phrase normalised, joined by single blanks; "" for an empty phrase. A phrase
    /// with no words, or a table that cannot load, gives the phrase unchanged (logged).
    static std::string NormalizePhrase(std::string_view phrase);
    /// The canonical word of an alternative (any case), else the word.
    static std::string Normalize(std::string_view word);

    /// Forgets the loaded table, so the next use reads the asset again (tests).
    static void Reset();
    /// The table built from lines; throws std::invalid_argument on a malformed one.
    static std::map<std::string, std::string> Parse(const std::vector<std::string>& lines);

private:
    /// The loaded table; throws when it cannot load.
    static const std::map<std::string, std::string>& Table();
};

} // namespace ZestLib
