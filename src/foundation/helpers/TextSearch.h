// Searches in a text by code-point position: substrings, and whole words ignoring case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A found piece of a text: the searched value, its first position and its last position (inclusive).
struct Substring {
    std::string Value;
    int StartIndex = 0;
    int EndIndex = 0;

    Substring() = default;
    Substring(std::string value, int startIndex, int endIndex) : Value(std::move(value)), StartIndex(startIndex), EndIndex(endIndex) {}
    bool operator==(const Substring&) const = default;
};

namespace ZestLib::Internal {

/// The first occurrence of `substring` at or after `startIndex` (both lower-cased first when ignoreCase);
/// none when there is none or the start lies outside the text.
std::optional<Substring> FindSubstring(std::string_view text, std::string_view substring, int startIndex, bool ignoreCase);

/// Position of the first match of `word` as a whole word (a word boundary on both sides, in the
/// regular-expression sense), ignoring case; the word is matched literally. -1 when none.
int FindWholeWord(std::string_view text, std::string_view word);

} // namespace ZestLib::Internal
