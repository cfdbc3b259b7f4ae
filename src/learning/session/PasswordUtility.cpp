/*
 * Derives password hashes with PBKDF2 and keeps them as Base64 text. No state is held between
 * calls: the bytes GenerateSalt returns must be kept beside the hash, because Matches can only
 * derive the same text again from the same salt. Hashing goes from PBKDF2 through ToBase64, and
 * checking repeats that path and compares the two texts.
 */
#include "learning/session/PasswordUtility.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace ZestLib {

std::vector<std::uint8_t> PasswordUtility::GenerateSalt() {
    std::vector<std::uint8_t> salt(SaltSize);
    // A predictable salt would defeat its purpose, so a failing random source is a hard error.
    if (RAND_bytes(salt.data(), SaltSize) != 1) throw std::runtime_error("The secure random source failed.");
    return salt;
}

std::vector<std::uint8_t> PasswordUtility::PBKDF2(int len, std::string_view passphrase, std::span<const std::uint8_t> salt,
                                                  int iterCount) {
    // Integer division drops a partial block: 32 and 40 both give one block, 31 gives none. With
    // no blocks the result is empty, returned before iterCount is looked at.
    const int blocks = len > 0 ? len / HashSize : 0;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(blocks) * HashSize);
    if (out.empty()) return out;
    if (iterCount < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration.");
    if (PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(), static_cast<int>(salt.size()),
                          iterCount, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed.");
    return out;
}

std::string PasswordUtility::HashPassword(std::string_view password, std::span<const std::uint8_t> salt) {
    // HashSize and Iterations are not stored with the hash, so changing either makes every hash
    // already kept stop matching. The text is 44 characters long: 4 * ((32 + 2) / 3).
    return ToBase64(PBKDF2(HashSize, password, salt, Iterations));
}

bool PasswordUtility::Matches(std::string_view password, std::span<const std::uint8_t> salt, std::string_view expectedHash) {
    // The encoded texts are compared, not the decoded bytes, so expectedHash must have the exact
    // form HashPassword writes, padding included.
    return ConstantTimeEquals(HashPassword(password, salt), expectedHash);
}

bool PasswordUtility::ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string PasswordUtility::ToBase64(std::span<const std::uint8_t> bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator, so
    // the buffer needs no extra byte.
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::optional<std::vector<std::uint8_t>> PasswordUtility::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Empty text is valid and gives an empty vector, distinct from nullopt; returning here also
    // keeps text.back() below defined.
    if (text.empty()) return std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    // EVP_DecodeBlock ignores surrounding blanks and keeps the bytes the padding stands for, so both
    // are checked here.
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '='))
            return std::nullopt;
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    // An '=' before the counted padding is refused. In "AA=A" the padding counts 1 and the first
    // '=' is at 2, before 4 - 1 = 3. "AA==" passes with padding 2, and its 3 decoded bytes shrink
    // to 1.
    if (text.find('=') < text.size() - padding) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n) - padding);
    return bytes;
}

} // namespace ZestLib
