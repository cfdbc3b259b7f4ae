/*
 * Converts a Guid between its 16 bytes and its text, and makes new random ones. Bytes are written
 * and read in storage order, two digits each, with hyphens before bytes 4, 6, 8 and 10, so
 * ToString's result parses back to the same Guid.
 */
#include "engine/reflect/Guid.h"

#include <openssl/rand.h>

#include <stdexcept>

#include <random>

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // Brackets must match and enclose the hyphenated form: 38 characters leave 36. Bracketed plain
    // digits have 34 characters and are refused.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    const bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32) return std::nullopt;
    Guid g;
    std::size_t pos = 0;
    // The length check keeps `pos` in range: 16 pairs make 32 characters, and four hyphens make
    // 36.
    for (std::size_t i = 0; i < 16; ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        const int hi = HexDigit(text[pos]), lo = HexDigit(text[pos + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        g.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return g;
}

Guid Guid::NewGuid() {
    Guid g;
    // New ids end up in addresses and file names; they must not be guessable.
    if (RAND_bytes(g.bytes.data(), static_cast<int>(g.bytes.size())) != 1)
        throw std::runtime_error("The system's random source gave no bytes for a new GUID.");
    // Sets the high half of this byte to version 4; 0xAB becomes 0x4B.
    g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0f) | 0x40);
    // Sets the top two bits to 10, the standard variant; 0xFF becomes 0xBF.
    g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3f) | 0x80);
    return g;
}

} // namespace engine
