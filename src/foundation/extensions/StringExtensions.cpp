/*
 * Searches, splits and rewrites UTF-8 text. AddSpacing and WithoutHomographAnnotation decode to
 * code points first, because they judge whole characters and their neighbours, then encode the
 * result again. Both word splitters share Words, which strips annotations unless told to keep
 * them, drops characters outside a small ASCII set and cuts the rest at the separators. The block
 * at the end registers three of the functions for reflection.
 */
#include "foundation/extensions/StringExtensions.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {

using Internal::CodePoint;

namespace {

bool IgnoresCase(StringComparison comp) {
    return comp == StringComparison::CurrentCultureIgnoreCase || comp == StringComparison::InvariantCultureIgnoreCase ||
           comp == StringComparison::OrdinalIgnoreCase;
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::vector<std::string> SplitWords(const std::string& kept) {
    std::vector<std::string> words;
    std::string current;
    for (char c : kept) {
        if (std::find(StringExtensions::WordSeparators.begin(), StringExtensions::WordSeparators.end(), c) !=
            StringExtensions::WordSeparators.end()) {
            // The test skips the empty pieces between neighbouring separators. A moved-from string
            // has no specified content, hence the clear that follows.
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

// Keeps apostrophe, ASCII letters and digits, '-', '_', space, and '/' when asked; all kept characters
// are ASCII, so the bytes of other characters can be dropped one by one.
std::vector<std::string> Words(std::string_view source, bool keepHomographAnnotation, bool keepSlash) {
    // Annotations must go before the filter, since dropped characters join their neighbours:
    // "a_b.c" becomes "a.c" and then "ac", whereas filtering first would give "a_bc" and lose the
    // c with the annotation.
    const std::string text = keepHomographAnnotation ? std::string(source) : StringExtensions::WithoutHomographAnnotation(source);
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (IsAsciiLetterOrDigit(c) || c == '\'' || c == '-' || c == '_' || c == ' ' || (keepSlash && c == '/')) kept += c;
    return SplitWords(kept);
}

} // namespace

bool StringExtensions::Contains(const std::string* source, std::string_view toCheck, StringComparison comp) {
    return source && Contains(std::string_view(*source), toCheck, comp);
}

bool StringExtensions::Contains(std::string_view source, std::string_view toCheck, StringComparison comp) {
    // Every case-sensitive mode is the same byte search, whatever its culture. An empty toCheck is
    // found in any source.
    if (!IgnoresCase(comp)) return source.find(toCheck) != std::string_view::npos;
    // Both sides are folded in the same way, so the three modes that ignore case give equal
    // results.
    return Internal::CaseFold(source).find(Internal::CaseFold(toCheck)) != std::string::npos;
}

std::string StringExtensions::AddSpacing(std::string_view source) {
    const auto cps = Internal::DecodeUtf8(source);
    std::string out;
    out.reserve(source.size() + 8);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // A capital gets a space after a lowercase letter or before one, which keeps runs of
        // capitals whole: "myHTMLParser" becomes "my HTML Parser". Requiring i > 0 prevents a
        // leading space.
        const bool afterLower = i > 0 && Internal::IsLower(cps[i - 1]);
        const bool beforeLower = i > 0 && i + 1 < cps.size() && Internal::IsLower(cps[i + 1]);
        if (Internal::IsUpper(cps[i]) && (afterLower || beforeLower)) out += ' ';
        Internal::AppendUtf8(out, cps[i]);
    }
    return out;
}

bool StringExtensions::TryParseGuid(std::string_view str, Guid& guid) {
    auto parsed = GuidUtility::TryParse(str);
    // The output is overwritten on failure too, with a default Guid, so the caller's earlier value
    // is lost.
    guid = parsed.value_or(Guid{});
    return parsed.has_value();
}

std::string StringExtensions::WithoutHomographAnnotation(std::string_view source) {
    const auto cps = Internal::DecodeUtf8(source);
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // Drops the underscore and the word characters after it: "read_verb now" becomes "read
        // now". Underscores are word characters themselves, so "a_b_c" leaves just "a".
        if (cps[i] == U'_') {
            while (i + 1 < cps.size() && Internal::IsRegexWordChar(cps[i + 1])) ++i;
            continue;
        }
        Internal::AppendUtf8(out, cps[i]);
    }
    return out;
}

std::vector<std::string> StringExtensions::ToWords(std::string_view source, bool keepHomographAnnotation) {
    return Words(source, keepHomographAnnotation, false);
}

std::vector<std::string> StringExtensions::ToWordsWithSurnameTitle(std::string_view source, bool keepHomographAnnotation) {
    auto words = Words(source, keepHomographAnnotation, true);
    std::vector<std::string> out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Matches exactly "Mr" or "Ms": the words Mr, Smith become "Mr. Smith". A title in last
        // place has nothing to join and stays as it is.
        if ((words[i] == "Mr" || words[i] == "Ms") && i + 1 < words.size()) {
            out.push_back(words[i] + ". " + words[i + 1]);
            // Skips the word just joined, so it is neither repeated nor read as a title itself.
            ++i;
        } else {
            out.push_back(std::move(words[i]));
        }
    }
    return out;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::StringExtensions) {
    // ToWords needs a lambda because a function pointer does not carry default arguments; callers
    // through reflection can pass only the text.
    type.Extension("AddSpacing", &ZestLib::StringExtensions::AddSpacing)
        .Extension("WithoutHomographAnnotation", &ZestLib::StringExtensions::WithoutHomographAnnotation)
        .Extension("ToWords", +[](std::string s) { return ZestLib::StringExtensions::ToWords(s); });
}
