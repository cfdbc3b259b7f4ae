// ArtifactCache: record files, the byte budget and stale marks.
#include "learning/service/ArtifactCache.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <algorithm>
#include <string>
#include <utility>

namespace ZestLib {

namespace {

// The length test comes first, because substr throws when its start, wrapped around by the
// unsigned subtraction, lies past the end.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// Oldest first; files born in the same clock tick keep a fixed order by name.
std::vector<engine::FileEntry> FilesOldestFirst(const std::filesystem::path& folder) {
    std::vector<engine::FileEntry> files = engine::Files::List(folder);
    // Folders are dropped, so they neither count towards the budget nor get deleted by a cap.
    std::erase_if(files, [](const engine::FileEntry& e) { return e.isFolder; });
    std::stable_sort(files.begin(), files.end(),
                     [](const engine::FileEntry& a, const engine::FileEntry& b) { return a.created < b.created; });
    return files;
}

/// A missing file is no record, and not an error worth a log line.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    if (!engine::Files::Exists(path)) return std::nullopt;
    return engine::Files::ReadText(path);
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path) {
    if (!engine::Files::Exists(path)) return std::nullopt;
    return engine::Files::ReadBytes(path);
}

} // namespace

std::filesystem::path ArtifactCache::FolderFor(int studentID) {
    return engine::Folders::PersistentData() / std::string(CacheFolderName) / std::to_string(studentID);
}

std::string ArtifactCache::FileName(const Guid& id, bool binary) {
    return id.ToString() + std::string(binary ? BinaryExtension : StringExtension);
}

// Counts UTF-8 code points by leaving out continuation bytes, those of the form 10xxxxxx: the two
// bytes C3 A9 of "é" count as 1.
std::int64_t ArtifactCache::TextLength(std::string_view text) {
    return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

ArtifactCache::ArtifactCache(std::filesystem::path folder, std::int64_t maxCacheSize, std::int64_t maxItemSize)
    : folder_(std::move(folder)), maxCacheSize_(maxCacheSize), maxItemSize_(maxItemSize) {}

std::filesystem::path ArtifactCache::FreshPath(const Guid& id, bool binary) const { return folder_ / FileName(id, binary); }

std::filesystem::path ArtifactCache::StalePath(const Guid& id, bool binary) const {
    return folder_ / (FileName(id, binary) + std::string(StaleExtension));
}

std::optional<std::string> ArtifactCache::GetText(const Guid& id) const { return ReadText(FreshPath(id, false)); }

std::optional<std::vector<std::uint8_t>> ArtifactCache::GetBytes(const Guid& id) const { return ReadBytes(FreshPath(id, true)); }

std::optional<std::string> ArtifactCache::GetStaleText(const Guid& id) const { return ReadText(StalePath(id, false)); }

std::optional<std::vector<std::uint8_t>> ArtifactCache::GetStaleBytes(const Guid& id) const {
    return ReadBytes(StalePath(id, true));
}

// length is held against the item limit and bytes against the cache budget; for text they differ,
// being code points and bytes. Room is made first, then the record is written.
template <class Write>
void ArtifactCache::Store(const Guid& id, bool binary, std::int64_t length, std::int64_t bytes, Write&& write) const {
    // An empty or too long record is not stored and its old copies go, so no outdated content is
    // served in its place; with a limit of 100, length 99 is stored and 100 is not.
    if (length == 0 || length >= maxItemSize_) {
        Remove(id, binary);
        return;
    }
    if (!engine::Files::MakeFolder(folder_)) return;
    CapOnAnticipatedSize(bytes, FileName(id, binary));
    // The stale copy goes only after a successful write, so a failed one does not cost the record
    // its stale copy.
    if (write(FreshPath(id, binary))) engine::Files::Delete(StalePath(id, binary));
}

void ArtifactCache::SetText(const Guid& id, std::string_view text) const {
    const auto size = static_cast<std::int64_t>(text.size());
    Store(id, false, TextLength(text), size, [&](const std::filesystem::path& path) { return engine::Files::WriteText(path, text, engine::FileAccess::Private); });
}

void ArtifactCache::SetBytes(const Guid& id, std::span<const std::uint8_t> bytes) const {
    const auto size = static_cast<std::int64_t>(bytes.size());
    Store(id, true, size, size, [&](const std::filesystem::path& path) { return engine::Files::WriteBytes(path, bytes, engine::FileAccess::Private); });
}

void ArtifactCache::Remove(const Guid& id, bool binary) const {
    engine::Files::Delete(FreshPath(id, binary));
    engine::Files::Delete(StalePath(id, binary));
}

// Tries the fresh copy, then the stale one, and sets aside the first whose whole text equals the
// given text; nullopt when neither matches.
std::optional<std::filesystem::path> ArtifactCache::SetAsideText(const Guid& id, std::string_view text) const {
    // Only the copy the caller read: a newer write of the record must not go with it.
    for (const auto& path : {FreshPath(id, false), StalePath(id, false)})
        if (const auto held = ReadText(path); held && *held == text) return engine::Files::SetAside(path);
    return std::nullopt;
}

void ArtifactCache::Cap(std::int64_t size) const { CapExcept(size, {}); }

// With a budget of 1000 and a new record of 300 bytes, the other files are cut to 700. A record
// larger than the budget gives a negative target, and deletion is tried for every other file.
void ArtifactCache::CapOnAnticipatedSize(std::int64_t newSize, const std::string& fileName) const {
    // The record's own copies are replaced by the write, so they are left out rather than counted as
    // freed: capping could otherwise delete one of them and still count its length twice.
    CapExcept(maxCacheSize_ - newSize, fileName);
}

void ArtifactCache::CapExcept(std::int64_t size, std::string_view skipRecord) const {
    auto files = FilesOldestFirst(folder_);
    if (!skipRecord.empty())
        std::erase_if(files, [&](const engine::FileEntry& e) {
            return e.name == skipRecord || e.name == std::string(skipRecord) + std::string(StaleExtension);
        });
    std::int64_t total = 0;
    for (const auto& f : files) total += static_cast<std::int64_t>(f.size);
    // Oldest files go first: for sizes 400, 300, 200 and a target of 500, deleting the 400 brings
    // 900 down to 500 and the loop stops.
    for (const auto& f : files) {
        if (total <= size) break;
        // A failed delete is not subtracted, so the loop goes on to the next file.
        if (engine::Files::Delete(f.path)) total -= static_cast<std::int64_t>(f.size);
    }
}

// Deletes fresh and stale files alike; folders stay.
void ArtifactCache::Reset() const {
    for (const auto& f : engine::Files::List(folder_))
        if (!f.isFolder) engine::Files::Delete(f.path);
}

// Moves each record file to the name StalePath builds, so GetText and GetBytes no longer find it
// while GetStaleText and GetStaleBytes do.
void ArtifactCache::MarkStale() const {
    for (const auto& f : engine::Files::List(folder_)) {
        if (f.isFolder) continue;
        if (EndsWith(f.name, StringExtension) || EndsWith(f.name, BinaryExtension))
            engine::Files::Move(f.path, folder_ / (f.name + std::string(StaleExtension)));
    }
}

} // namespace ZestLib
