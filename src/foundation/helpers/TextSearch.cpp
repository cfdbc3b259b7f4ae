/*
 * Finds substrings and whole words by decoding both texts to code points, mapping their case if
 * asked, and running one shared search. The mappings replace one code point with one, so a
 * position found in the mapped text also holds in the original.
 */
#include "foundation/helpers/TextSearch.h"

#include "foundation/helpers/Unicode.h"

#include <algorithm>
#include <vector>

namespace ZestLib::Internal {

namespace {

std::vector<CodePoint> Mapped(std::string_view text, CodePoint (*map)(CodePoint)) {
    auto cps = DecodeUtf8(text);
    if (map)
        for (auto& cp : cps) cp = map(cp);
    return cps;
}

int Search(const std::vector<CodePoint>& hay, const std::vector<CodePoint>& needle, std::size_t from) {
    if (from > hay.size()) return -1;
    auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(), needle.end());
    // An empty needle matches right at from, even at the end of the text, where hay.end() would
    // otherwise mean no match.
    return it == hay.end() && !needle.empty() ? -1 : static_cast<int>(it - hay.begin());
}

CodePoint Lower(CodePoint cp) { return ToLower(cp); }
CodePoint Fold(CodePoint cp) { return CaseFold(cp); }

} // namespace

std::optional<Substring> FindSubstring(std::string_view text, std::string_view substring, int startIndex, bool ignoreCase) {
    if (startIndex < 0) return std::nullopt;
    const auto hay = Mapped(text, ignoreCase ? Lower : nullptr);
    const auto needle = Mapped(substring, ignoreCase ? Lower : nullptr);
    const int at = Search(hay, needle, static_cast<std::size_t>(startIndex));
    if (at < 0) return std::nullopt;
    // The end is inclusive: "lo" in "Hello" gives 3 and 3 + 2 - 1 = 4. An empty substring ends one
    // before its start.
    return Substring(std::string(substring), at, at + static_cast<int>(needle.size()) - 1);
}

int FindWholeWord(std::string_view text, std::string_view word) {
    const auto hay = Mapped(text, Fold);
    const auto needle = Mapped(word, Fold);
    // Must come before front() and back(), which need at least one element.
    if (needle.empty()) return -1;
    // \b holds where the word-ness of the two neighbouring characters differs (outside the text is not a word).
    auto isWord = [&](std::ptrdiff_t i) { return i >= 0 && i < static_cast<std::ptrdiff_t>(hay.size()) && IsRegexWordChar(hay[static_cast<std::size_t>(i)]); };
    const bool firstIsWord = IsRegexWordChar(needle.front()), lastIsWord = IsRegexWordChar(needle.back());
    for (std::size_t from = 0;;) {
        const int at = Search(hay, needle, from);
        if (at < 0) return -1;
        const auto end = static_cast<std::ptrdiff_t>(at) + static_cast<std::ptrdiff_t>(needle.size());
        if (isWord(at - 1) != firstIsWord && isWord(end) != lastIsWord) return at;
        // Advances by one so that overlapping candidates are tried. For "cat" in "concat cat", the
        // match at 3 fails because n precedes it, and the search from 4 finds 7.
        from = static_cast<std::size_t>(at) + 1;
    }
}

} // namespace ZestLib::Internal
