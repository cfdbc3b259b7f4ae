// ArtifactCache: one student's folder of cached artifact records, held to a byte budget, oldest out first.
#pragma once

#include "foundation/helpers/Guid.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

/// A record is the file "{guid}.json" (text, as written) or "{guid}.dat" (raw bytes). A record marked
/// stale carries ".stale" after that name: reads that may reach the server ask it first and fall back to
/// the stale copy only when it cannot answer. Every file in the folder, stale or not, counts towards the
/// budget. The folder is created by the first write. Failed file steps are logged by the file layer;
/// a failed cache write leaves the record uncached.
class ArtifactCache {
public:
    static constexpr std::string_view CacheFolderName = "ArtifactCache";
    static constexpr std::string_view StringExtension = ".json";
    static constexpr std::string_view BinaryExtension = ".dat";
    static constexpr std::string_view StaleExtension = ".stale";

    /// "ArtifactCache/{studentID}" in the persistent data folder (as it is at the call).
    static std::filesystem::path FolderFor(int studentID);
    /// "{guid}.json" or "{guid}.dat": hyphenated lower-case hexadecimal, no braces.
    static std::string FileName(const Guid& id, bool binary);
    /// Characters of a text record: UTF-8 code points.
    static std::int64_t TextLength(std::string_view text);

    /// maxCacheSize: most bytes the folder may hold. maxItemSize: records this long or longer (characters
    /// for text, bytes for byte records) are not cached.
    ArtifactCache(std::filesystem::path folder, std::int64_t maxCacheSize, std::int64_t maxItemSize);

    const std::filesystem::path& Folder() const { return folder_; }

    /// The fresh copy, or nullopt when it is not cached (or only a stale copy is).
    std::optional<std::string> GetText(const Guid& id) const;
    std::optional<std::vector<std::uint8_t>> GetBytes(const Guid& id) const;
    /// The stale copy, or nullopt when there is none.
    std::optional<std::string> GetStaleText(const Guid& id) const;
    std::optional<std::vector<std::uint8_t>> GetStaleBytes(const Guid& id) const;

    /// Caches the record as fresh, first making room. An empty record, or one too long to cache, is not
    /// cached and removes the older copies, so later reads cannot return what it replaced.
    void SetText(const Guid& id, std::string_view text) const;
    void SetBytes(const Guid& id, std::span<const std::uint8_t> bytes) const;
    /// Removes the record's fresh and stale copies.
    void Remove(const Guid& id, bool binary) const;
    /// Sets aside the text record's copy (fresh, else stale) that holds exactly `text`, as a file that
    /// does not read (Files::SetAside); its new path, or nullopt when no copy holds it or the rename failed.
    std::optional<std::filesystem::path> SetAsideText(const Guid& id, std::string_view text) const;

    /// Deletes the folder's files, earliest created first, until they hold no more than size bytes.
    void Cap(std::int64_t size) const;
    /// Makes room for a record of newSize bytes written as fileName: the files of that record (fresh and
    /// stale) count as freed, and the others are capped so that all fit in the budget.
    void CapOnAnticipatedSize(std::int64_t newSize, const std::string& fileName) const;
    /// Deletes every file in the folder.
    void Reset() const;
    /// Marks every fresh record in the folder stale.
    void MarkStale() const;

    std::int64_t MaxCacheSize() const { return maxCacheSize_; }
    std::int64_t MaxItemSize() const { return maxItemSize_; }

private:
    std::filesystem::path FreshPath(const Guid& id, bool binary) const;
    std::filesystem::path StalePath(const Guid& id, bool binary) const;
    /// Deletes files of the folder (those for which skip is false), oldest first, to fit size.
    void CapExcept(std::int64_t size, std::string_view skipRecord) const;
    /// Writes one record after the checks; write does the file step.
    template <class Write>
    void Store(const Guid& id, bool binary, std::int64_t length, std::int64_t bytes, Write&& write) const;

    std::filesystem::path folder_;
    std::int64_t maxCacheSize_;
    std::int64_t maxItemSize_;
};

} // namespace ZestLib
