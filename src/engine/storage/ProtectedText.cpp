/*
 * Encrypts short texts with OpenSSL and turns the result into printable strings, using one raw key
 * file on disk. Sealing reads or creates the key, draws a random nonce, encrypts into a single
 * buffer and encodes that buffer as Base64 behind a prefix; opening undoes these steps in reverse.
 * Only sealing may create a key, because a new one could not open older texts. The key is read
 * from its file on each call, so no key is kept in memory between calls. Key and cipher failures
 * come back as an empty string.
 */
#include "engine/storage/ProtectedText.h"

#include "engine/core/Debug.h"
#include "engine/storage/Folders.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

namespace {

// Sizes in bytes. A sealed buffer is 28 bytes longer than its text: 5 bytes of text give 33 bytes,
// which are 44 Base64 characters, or 47 with the prefix.
constexpr std::size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
constexpr std::string_view kPrefix = "v1:";
using Key = std::array<unsigned char, kKeySize>;
using Bytes = std::vector<unsigned char>;

// Lets the unique_ptr release the cipher context on each way out, including the early returns
// after a failed step.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// Succeeds only when the file holds exactly `size` bytes. Short reads continue the loop, an early
// end or an error fails, and the extra one-byte read at the end must find nothing, so a key file
// of 31 or 33 bytes is refused.
bool ReadAll(int fd, unsigned char* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out + got, size - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;
}

std::optional<Key> ReadKey() {
    const int fd = ::open(ProtectedText::KeyPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Key key{};
    // The result is held until the descriptor is closed, so a failed read does not leak it.
    const bool ok = ReadAll(fd, key.data(), key.size());
    ::close(fd);
    if (!ok) return std::nullopt;
    return key;
}

/// The stored key, or a new one when none is stored; nullopt when a key can neither be read nor made.
std::optional<Key> KeyForSealing() {
    if (auto key = ReadKey()) return key;
    const std::filesystem::path path = ProtectedText::KeyPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    Key key{};
    // The key is drawn before the file is created, so a failing random generator leaves no file
    // behind.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
    // A key file that exists but cannot be read is left alone: what it sealed may still open later.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // O_EXCL makes the open fail when the file already exists, so a key of the wrong length or one
    // just made by another process is not overwritten; sealing fails instead.
    if (fd < 0) return std::nullopt;
    std::size_t put = 0;
    while (put < key.size()) {
        const ssize_t n = ::write(fd, key.data() + put, key.size() - put);
        if (n <= 0) break;
        put += static_cast<std::size_t>(n);
    }
    // The key must reach the disk before anything is sealed with it: a text sealed under a key
    // lost in a power cut could never be opened.
    const bool ok = put == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        // A partial key file would block sealing from then on, since ReadKey rejects its length
        // and O_EXCL refuses to replace it.
        std::filesystem::remove(path, ec);
        return std::nullopt;
    }
    return key;
}

std::string ToBase64(const Bytes& bytes) {
    // Four characters for every three bytes, rounded up: 33 bytes give 44, 34 give 48.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<Bytes> FromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    // Room for three bytes per four characters, padding included. Eight characters ending in "=="
    // decode to 6 bytes here, and the loop below takes off 2, leaving 4.
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts the padding as data.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --size;
    out.resize(size);
    return out;
}

} // namespace

std::filesystem::path ProtectedText::KeyPath() {
    return Folders::PersistentData() / "protected-text.key";
}

std::string ProtectedText::Seal(std::string_view plain) {
    // Leaving before KeyForSealing means that an empty text does not cause a key file to be made.
    if (plain.empty()) return {};
    const std::optional<Key> key = KeyForSealing();
    if (!key) {
        Debug::LogError("A protected text could not be sealed: no key can be read or made at " +
                        KeyPath().string());
        return {};
    }
    // Nonce first, then the cipher text, then the tag. GCM output is as long as its input, so for
    // 5 bytes of text the parts are bytes 0-11, 12-16 and 17-32.
    Bytes out(kNonceSize + plain.size() + kTagSize);
    // Each sealing needs a fresh nonce, because repeating one under the same key breaks GCM. It is
    // not secret and travels with the text.
    if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1) return {};
    Cipher ctx(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    // The order matters: the tag can be fetched only after the final step has completed it.
    const bool ok = ctx &&
                    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), out.data()) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &len,
                                      reinterpret_cast<const unsigned char*>(plain.data()),
                                      static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + len, &tail) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                                        out.data() + kNonceSize + plain.size()) == 1;
    if (!ok) {
        Debug::LogError("A protected text could not be sealed.");
        return {};
    }
    return std::string(kPrefix) + ToBase64(out);
}

std::string ProtectedText::Open(std::string_view sealed) {
    if (sealed.empty()) return {};
    std::optional<Bytes> bytes;
    if (sealed.starts_with(kPrefix)) bytes = FromBase64(sealed.substr(kPrefix.size()));
    if (!bytes || bytes->size() < kNonceSize + kTagSize) {
        Debug::LogWarning("A protected text is not in sealed form; it reads as empty.");
        return {};
    }
    // Uses ReadKey rather than KeyForSealing, so a missing key is reported and not replaced by one
    // that could not open this text.
    const std::optional<Key> key = ReadKey();
    if (!key) {
        Debug::LogWarning("A protected text cannot be opened: its key is missing; it reads as empty.");
        return {};
    }
    const std::size_t size = bytes->size() - kNonceSize - kTagSize;
    std::string plain(size, '\0');
    Cipher ctx(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    unsigned char* cipher = bytes->data() + kNonceSize;
    // Decryption fills `plain` before anything is verified. Only the final step compares the tag,
    // which must be set before it, so `plain` must not leave this function unless the whole chain
    // succeeded.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), bytes->data()) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, cipher,
                          static_cast<int>(size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), cipher + size) ==
            1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &tail) == 1;
    if (!ok) {
        Debug::LogWarning("A protected text does not open with this device's key; it reads as empty.");
        return {};
    }
    return plain;
}

} // namespace engine
