/*
 * Parses GUID texts, creates GUIDs and hashes them. TryParse trims the text and offers it to the
 * engine's parser first, then tries the nested hexadecimal structure on what was refused but
 * starts with a brace. That second parser moves one shared position through the text, and each
 * step continues where the last one stopped.
 */
#include "foundation/helpers/Guid.h"

#include "foundation/helpers/Unicode.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace ZestLib {

namespace {

Guid Make(const std::array<std::uint8_t, 16>& bytes) {
    Guid g;
    g.bytes = bytes;
    return g;
}

// The position advances only on a match, so a failed call consumes nothing.
bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// One "0x" number of 1 to maxDigits hex digits, right-aligned into width bytes at `at`.
bool ReadHexNumber(std::string_view s, std::size_t& pos, int maxDigits, std::array<std::uint8_t, 16>& b, int at) {
    if (!Expect(s, pos, '0') || pos >= s.size() || (s[pos] != 'x' && s[pos] != 'X')) return false;
    ++pos;
    std::uint64_t v = 0;
    int n = 0;
    while (pos < s.size() && Internal::HexDigitValue(s[pos]) >= 0) {
        // Leading zeros count towards the limit too.
        if (++n > maxDigits) return false;
        v = v * 16 + static_cast<std::uint64_t>(Internal::HexDigitValue(s[pos++]));
    }
    if (n == 0) return false;
    const int width = maxDigits / 2;
    // Writes the lowest byte last and fills the rest with zeros: "0x1F" with maxDigits 8 gives 00
    // 00 00 1F.
    for (int i = width - 1; i >= 0; --i, v >>= 8) b[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(v & 0xFF);
    return true;
}

std::optional<Guid> ParseHexStructure(std::string_view s) {
    std::array<std::uint8_t, 16> b{};
    std::size_t pos = 0;
    // Fills bytes 0 to 3, 4 to 5 and 6 to 7. Blanks between the parts are not skipped, so they
    // make the parse fail.
    if (!Expect(s, pos, '{') || !ReadHexNumber(s, pos, 8, b, 0) || !Expect(s, pos, ',') ||
        !ReadHexNumber(s, pos, 4, b, 4) || !Expect(s, pos, ',') || !ReadHexNumber(s, pos, 4, b, 6) ||
        !Expect(s, pos, ',') || !Expect(s, pos, '{'))
        return std::nullopt;
    // The inner braces hold exactly eight one-byte numbers for bytes 8 to 15, with a comma before
    // each but the first.
    for (int i = 0; i < 8; ++i) {
        if (i > 0 && !Expect(s, pos, ',')) return std::nullopt;
        if (!ReadHexNumber(s, pos, 2, b, 8 + i)) return std::nullopt;
    }
    // Both braces must close and nothing may follow them.
    if (!Expect(s, pos, '}') || !Expect(s, pos, '}') || pos != s.size()) return std::nullopt;
    return Make(b);
}

} // namespace

Guid GuidUtility::NewGuid() { return Guid::NewGuid(); }

std::optional<Guid> GuidUtility::TryParse(std::string_view text) {
    const std::string_view s = Internal::Trim(text);
    if (auto g = Guid::Parse(s)) return g;
    if (!s.empty() && s.front() == '{') return ParseHexStructure(s);
    return std::nullopt;
}

std::size_t GuidUtility::Hash(const Guid& guid) {
    // FNV-1a over the bytes: stable across runs and platforms.
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in before the multiplication, so the same bytes in another order
    // generally hash differently.
    for (auto byte : guid.bytes) h = (h ^ byte) * 1099511628211ull;
    return static_cast<std::size_t>(h);
}

} // namespace ZestLib
