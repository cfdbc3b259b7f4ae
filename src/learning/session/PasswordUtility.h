// PasswordUtility: salted PBKDF2-HMAC-SHA256 hashes of pass codes and passwords, and the Base64 they are kept in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct PasswordUtility {
    static constexpr int SaltSize = 16;
    static constexpr int HashSize = 32;
    static constexpr int Iterations = 10000;

    /// SaltSize bytes from the system's cryptographic random source.
    static std::vector<std::uint8_t> GenerateSalt();
    /// Base64 of PBKDF2(HashSize, UTF-8 bytes of the password, salt, Iterations).
    static std::string HashPassword(std::string_view password, std::span<const std::uint8_t> salt);
    /// PBKDF2 with HMAC-SHA256: len / 32 (rounded down) blocks of 32 bytes.
    static std::vector<std::uint8_t> PBKDF2(int len, std::string_view passphrase, std::span<const std::uint8_t> salt,
                                            int iterCount);
    /// Whether the password hashed with the salt gives the expected Base64 text; compared in constant time.
    static bool Matches(std::string_view password, std::span<const std::uint8_t> salt, std::string_view expectedHash);
    /// Equal texts, in a time that depends only on their lengths.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);

    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    /// Nullopt for text that is not standard padded Base64.
    static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);
};

} // namespace ZestLib
