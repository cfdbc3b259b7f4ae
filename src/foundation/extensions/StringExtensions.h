// StringExtensions: comparisons, spacing of type names, GUID parsing and splitting texts into words.
#pragma once

#include "foundation/helpers/Guid.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

/// How two texts are compared. Culture-aware kinds compare as their ordinal counterparts do:
/// the app's texts are English and compared invariantly.
enum class StringComparison {
    CurrentCulture,
    CurrentCultureIgnoreCase,
    InvariantCulture,
    InvariantCultureIgnoreCase,
    Ordinal,
    OrdinalIgnoreCase
};

struct StringExtensions {
    /// The characters that separate words: space and '/'.
    static constexpr std::array<char, 2> WordSeparators{' ', '/'};

    /// Whether toCheck occurs in source under the comparison; a null source gives false.
    static bool Contains(const std::string* source, std::string_view toCheck, StringComparison comp);
    static bool Contains(std::string_view source, std::string_view toCheck, StringComparison comp);

    /// A space before every capital that follows a small letter, and before every capital other than
    /// the first character that a small letter follows: XMLReader becomes XML Reader.
    static std::string AddSpacing(std::string_view source);

    /// The GUID in any standard text form; false with the empty GUID otherwise.
    static bool TryParseGuid(std::string_view str, Guid& guid);

    /// Drops every '_' and the word characters after it: read_past becomes read.
    static std::string WithoutHomographAnnotation(std::string_view source);

    /// The words: characters other than apostrophe, ASCII letters, '-', digits, '_' and space removed,
    /// then split at the separators with empty pieces dropped.
    static std::vector<std::string> ToWords(std::string_view source, bool keepHomographAnnotation = true);

    /// As ToWords, but '/' separates words too, and "Mr" or "Ms" joins the next word as "Mr. Next".
    static std::vector<std::string> ToWordsWithSurnameTitle(std::string_view source, bool keepHomographAnnotation = true);
};

} // namespace ZestLib
