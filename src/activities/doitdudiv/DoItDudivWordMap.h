// DoItDudivWordMap: extra words Do It Dudiv accepts, read once from a JSON resource
// ({"wordMaps": [{"key", "mapWords"}]}).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct WordMap {
    /// A heard word equal to it counts as a match.
    std::string key;
    /// Kept with the asset; the matching reads the key only.
    std::vector<std::string> mapWords;
};

class DoItDudivWordMap {
public:
    /// Broken text gives null; entries without a text key are skipped; both logged.
    static std::shared_ptr<const DoItDudivWordMap> FromJson(std::string_view text, std::string name = {});

    std::string name;
    std::vector<WordMap> wordMaps;

    bool HasKey(const std::string& word) const;
};
