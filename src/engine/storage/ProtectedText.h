// ProtectedText: short secrets kept on the device sealed with AES-256-GCM under a key only this user can
// read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The key is 32 random bytes in "protected-text.key" of the persistent data folder, made on first use
/// with mode 0600. A sealed text is "v1:" + Base64(nonce, cipher text, tag); it reads back only with
/// the same key. Nothing here logs a plain or sealed text.
class ProtectedText {
public:
    /// Empty for an empty text, and (with an error logged) when no key can be made: never the plain text.
    static std::string Seal(std::string_view plain);
    /// The plain text; empty, with a log line, for a text that does not open (another key, damaged, not
    /// sealed at all). An empty text opens to empty without a line.
    static std::string Open(std::string_view sealed);
    static std::filesystem::path KeyPath();
};

} // namespace engine
