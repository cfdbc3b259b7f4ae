#include "learning/wire/WireText.h"

#include "foundation/helpers/Unicode.h"

#include <utf8proc.h>

namespace ZestLib {

namespace {

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string WireText::ToUpperInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    if (IsAscii(text)) {
        for (char c : text) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        return out;
    }
    for (Internal::CodePoint cp : Internal::DecodeUtf8(text)) {
        // Sharp s has no one-to-one capital in the character data; the library's choice of U+1E9E is not invariant.
        if (cp == 0x00DF) {
            Internal::AppendUtf8(out, cp);
            continue;
        }
        Internal::AppendUtf8(out, static_cast<Internal::CodePoint>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

std::string WireText::CaseFold(std::string_view text) {
    if (!IsAscii(text)) return Internal::CaseFold(text);
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool WireText::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    const bool asciiA = IsAscii(a), asciiB = IsAscii(b);
    if (asciiA && asciiB) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
        return true;
    }
    // Folding keeps ASCII in ASCII, so only a text with other characters can fold onto an ASCII one
    // (the Kelvin sign folds to 'k').
    return Internal::EqualsIgnoreCase(a, b);
}

} // namespace ZestLib
