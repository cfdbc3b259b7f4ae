/*
 * Gives UTF-8 text a code-point view on top of utf8proc. Text functions decode first, apply a
 * per-code-point test or mapping, and either re-encode the result or, for trimming, cut the
 * original bytes. Decoding accepts any input by substituting U+FFFD, so the later steps need no
 * error path. There is no shared state.
 */
#include "foundation/helpers/Unicode.h"

#include <utf8proc.h>

namespace ZestLib::Internal {

std::vector<CodePoint> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        // Stepping a single byte past an invalid sequence guarantees progress and lets decoding
        // pick up again: bytes 41 FF 42 give 0x41, 0xFFFD, 0x42.
        if (n <= 0) {
            out.push_back(0xFFFD);
            n = 1;
        } else {
            out.push_back(static_cast<CodePoint>(cp));
        }
        p += n;
        left -= n;
    }
    return out;
}

void AppendUtf8(std::string& out, CodePoint cp) {
    utf8proc_uint8_t buf[4];
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
    // The length is 1 to 4 bytes, or 0 for a value above 0x10FFFF, which appends nothing.
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

std::string EncodeUtf8(const std::vector<CodePoint>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (CodePoint cp : codePoints) AppendUtf8(out, cp);
    return out;
}

namespace {
utf8proc_category_t Category(CodePoint cp) { return utf8proc_category(static_cast<utf8proc_int32_t>(cp)); }
} // namespace

// Titlecase letters (Lt) are neither upper nor lower here, though IsLetter accepts them.
bool IsUpper(CodePoint cp) { return Category(cp) == UTF8PROC_CATEGORY_LU; }
bool IsLower(CodePoint cp) { return Category(cp) == UTF8PROC_CATEGORY_LL; }

bool IsLetter(CodePoint cp) {
    switch (Category(cp)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: return true;
    default: return false;
    }
}

bool IsDigit(CodePoint cp) { return Category(cp) == UTF8PROC_CATEGORY_ND; }

bool IsRegexWordChar(CodePoint cp) {
    const auto c = Category(cp);
    return IsLetter(cp) || c == UTF8PROC_CATEGORY_MN || c == UTF8PROC_CATEGORY_ND || c == UTF8PROC_CATEGORY_PC;
}

bool IsWhiteSpace(CodePoint cp) {
    // Tab to carriage return and U+0085 are control characters in Unicode, so the separator
    // categories below would miss them.
    if ((cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0) return true;
    const auto c = Category(cp);
    return c == UTF8PROC_CATEGORY_ZS || c == UTF8PROC_CATEGORY_ZL || c == UTF8PROC_CATEGORY_ZP;
}

CodePoint ToLower(CodePoint cp) { return static_cast<CodePoint>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))); }

CodePoint ToUpper(CodePoint cp) { return static_cast<CodePoint>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))); }

CodePoint CaseFold(CodePoint cp) {
    // Simple folding is lower-casing for every letter with a one-to-one mapping, plus the few
    // letters whose folded form differs from their lower case.
    switch (cp) {
    // Capital sigma lower-cases to 0x03C3 as well, so all three sigma forms compare equal.
    case 0x03C2: return 0x03C3; // final sigma
    case 0x1E9E: return 0x00DF; // capital sharp s
    default: return ToLower(cp);
    }
}

namespace {
template <class F>
std::string MapEach(std::string_view text, F f) {
    std::string out;
    // Only a first estimate: a mapped letter may need a different number of bytes, and an invalid
    // input byte comes out as the three bytes of U+FFFD.
    out.reserve(text.size());
    for (CodePoint cp : DecodeUtf8(text)) AppendUtf8(out, f(cp));
    return out;
}
} // namespace

std::string ToLower(std::string_view text) { return MapEach(text, [](CodePoint cp) { return ToLower(cp); }); }
std::string ToUpper(std::string_view text) { return MapEach(text, [](CodePoint cp) { return ToUpper(cp); }); }
std::string CaseFold(std::string_view text) { return MapEach(text, [](CodePoint cp) { return CaseFold(cp); }); }

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    auto cps = DecodeUtf8(text);
    // Walk bytes alongside code points to cut the original text without re-encoding it.
    std::size_t begin = 0, end = text.size();
    // Applied to white space only, where the width is exact. U+FFFD is not white space, so an
    // invalid byte stops the walk before its width could matter.
    auto width = [](CodePoint cp) -> std::size_t { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; };
    std::size_t first = 0;
    while (first < cps.size() && IsWhiteSpace(cps[first])) begin += width(cps[first++]);
    // The bound at first keeps all-blank text from being counted twice; begin then equals end and
    // the result is empty.
    std::size_t last = cps.size();
    while (last > first && IsWhiteSpace(cps[last - 1])) end -= width(cps[--last]);
    return text.substr(begin, end - begin);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    auto x = DecodeUtf8(a), y = DecodeUtf8(b);
    // Folding maps one code point to one, so texts of different length cannot match: "ß" does not
    // equal "ss".
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (CaseFold(x[i]) != CaseFold(y[i])) return false;
    return true;
}

} // namespace ZestLib::Internal
