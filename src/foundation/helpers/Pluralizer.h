// English singulars of plural nouns, for naming the items of a list after the list (Words -> Word).
#pragma once

#include <string>
#include <string_view>

namespace ZestLib::Internal {

struct Pluralizer {
    /// The singular of the text's last word, the rest kept; the letter case of the word is kept
    /// (all capitals stay all capitals, a leading capital stays). Words that are already singular,
    /// and uncountable words, are returned unchanged.
    static std::string Singularize(std::string_view text);
};

} // namespace ZestLib::Internal
