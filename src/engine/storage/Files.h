// File helpers: atomic writes, reads, deletes, moves, folders and listings, all through one fault seam.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Every system step the helpers take; the fault seam sees each one before it runs.
enum class FileStep { Open, Write, Sync, Close, Rename, SyncFolder, Read, Remove, Move, MakeFolder, List };

/// What the seam does with a step: let it run, make it fail (the helper cleans up and reports failure),
/// or crash there (the helper stops dead, leaving the disk as a power cut would; a crashed Write writes
/// half its data first).
enum class FileFault { None, Fail, Crash };

/// Who may read a written file: Private (0600) for anything holding a token or other secret.
enum class FileAccess { Shared, Private };

struct FileEntry {
    std::filesystem::path path;
    std::string name;
    std::uint64_t size = 0;
    bool isFolder = false;
    /// Birth time where the file system records it, else the last modification time.
    std::chrono::system_clock::time_point created;
};

/// All calls are synchronous and report failure by their result (after logging it); none throws.
class Files {
public:
    /// Writes through "<path>.tmp": write, fsync, rename over the target, fsync the folder. Afterwards
    /// the target holds either its old or its new content, never a mix. The folder must exist.
    static bool WriteText(const std::filesystem::path& path, std::string_view text, FileAccess access = FileAccess::Shared);
    static bool WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           FileAccess access = FileAccess::Shared);

    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);

    static bool Exists(const std::filesystem::path& path);
    /// Removes a file or an empty folder; a missing one counts as removed.
    static bool Delete(const std::filesystem::path& path);
    /// Renames within one file system, replacing a file at the destination.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Renames a file that does not read to "<name>.unreadable", or "<name>.unreadable-N" when that is
    /// taken (an earlier one stays); the new path, or nullopt when the rename failed.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);
    /// Creates the folder and its parents; an existing folder is success.
    static bool MakeFolder(const std::filesystem::path& path);
    /// The folder's entries sorted by name; empty when the folder is missing.
    static std::vector<FileEntry> List(const std::filesystem::path& folder);

    /// The fault seam: called before every step with the file it touches. Null removes it.
    using FaultHook = std::function<FileFault(FileStep step, const std::filesystem::path& path)>;
    static void SetFaultHook(FaultHook hook);
};

} // namespace engine
