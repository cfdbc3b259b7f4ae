// ArtifactManager: per-student records kept on the cloud service by GUID, with a file cache per student.
#pragma once

#include "engine/core/Event.h"
#include "foundation/helpers/Guid.h"
#include "foundation/managers/ManagerBehaviour.h"
#include "learning/service/ArtifactCache.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

class StudentSessionManager;

/// Reads come from the cache when a fresh copy is there, else from the server (the reply is cached in
/// the folder of the student who asked, even when the login changed meanwhile). Writes go to the cache
/// at once and to the server through the write queue. Without a student session, or in a demo session,
/// records live only in the cache folder "0".
///
/// Every read ends in exactly one callback: at once for a cached record or a missing session, else
/// when the server read ends, between OnLoadingStarted and OnLoadingCompleted (raised once each; a read
/// under way when the scene goes away ends without a callback). A
/// reply asked for before a write of the same record does not replace the written copy. A
/// login change marks the new student's cached records stale: they are asked of the server first and
/// returned only when the server cannot answer, or at once while the write queue still holds the write of
/// that very copy, so work done offline is not lost.
class ArtifactManager : public ManagerBehaviour<ArtifactManager> {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using BytesCallback = std::function<void(const std::vector<std::uint8_t>&)>;

    static constexpr std::string_view CacheFolderName = ArtifactCache::CacheFolderName;
    static constexpr std::string_view StringExtension = ArtifactCache::StringExtension;
    static constexpr std::string_view BinaryExtension = ArtifactCache::BinaryExtension;
    static constexpr std::string_view ArtifactUrl = "/artifact/{0}";
    static constexpr std::string_view NoSessionError =
        "No valid session for retreiving Artifact from the server and no cached Artifact could be found.";

    /// The body of an artifact upload in one piece; kept for callers that name it.
    struct PostArtifactRequest {
        Guid ID;
        std::vector<std::uint8_t> Data;
        std::string Text;
    };

    /// Raised around every server read.
    engine::Event<> OnLoadingStarted;
    engine::Event<> OnLoadingCompleted;

    /// Bytes one student's cache folder may hold; 10000000.
    int MaxCacheSize() const { return maxCacheSize_; }
    void SetMaxCacheSize(int bytes) { maxCacheSize_ = bytes; }
    /// Records this long or longer (characters for text, bytes for byte records) are not cached; 1000000.
    int MaxItemSizeToCache() const { return maxItemSizeToCache_; }
    void SetMaxItemSizeToCache(int size) { maxItemSizeToCache_ = size; }

    void Awake() override;
    void OnDestroy() override;

    /// A text record. onSuccess gets defaultValue when the server's reply is empty.
    void Get(const Guid& id, TextCallback onSuccess, TextCallback onError = {}, const std::string& defaultValue = {});
    /// A byte record; on the wire a JSON string of its Base64. A reply that is not one reaches onError.
    void GetBinary(const Guid& id, BytesCallback onSuccess, TextCallback onError = {},
                   const std::vector<std::uint8_t>& defaultValue = {});
    /// Caches the text and queues a POST of it to postURL (which must hold the id, else it is ignored
    /// with an error line), or to GetArtifactUrl(id, "POST") built now. Nothing is queued without a
    /// student session or in a demo session.
    void Set(const Guid& id, const std::string& value, const std::optional<std::string>& postURL = std::nullopt);
    /// As Set; the body is the JSON string of the bytes' Base64.
    void SetBinary(const Guid& id, std::span<const std::uint8_t> value,
                   const std::optional<std::string>& postURL = std::nullopt);

    /// Reads every record (no default); fetchComplete runs once after the last read ended either way,
    /// never for an empty list.
    void Fetch(const std::vector<Guid>& ids, std::function<void()> fetchComplete, bool binary);
    void Fetch(const Guid& id, std::function<void()> fetchComplete, bool binary);

    /// "/artifact/{id}"; for "POST" followed by "?", "startedActivity=\"{started activity}\"&" while an
    /// activity runs, and "dateGenerated=\"{local time}\"" (US general form); both values, quotation
    /// marks included, percent-encoded.
    static std::string GetArtifactUrl(const Guid& id, const std::string& method);

    /// The fresh cached copy, or nullopt.
    std::optional<std::string> GetCache(const Guid& id) const;
    std::optional<std::vector<std::uint8_t>> GetCacheBinary(const Guid& id) const;
    void SetCache(const Guid& id, std::string_view value) const;
    void SetCacheBinary(const Guid& id, std::span<const std::uint8_t> value) const;
    /// For the owner of a record whose text does not read as its record (`why`): the current student's
    /// cached copy holding that text is set aside ("<name>.unreadable", else "<name>.unreadable-N") and
    /// the log says where it went; the owner then goes on as with no record.
    static void SetAsideUnreadable(const Guid& id, const std::string& text, const std::string& why);
    /// Deletes every file of the current student's folder.
    void ResetCache() const;
    /// Marks the current student's cached records stale.
    void MarkCacheStale() const;
    void CapCacheOnAnticipatedSize(std::int64_t newSize, const std::string& fileName) const;
    void CapCache(std::int64_t size) const;
    static std::string GetFileNameForEntry(const Guid& id, bool binary) { return ArtifactCache::FileName(id, binary); }

    /// The cache of the current student (folder "0" without a session or in a demo session).
    ArtifactCache CurrentCache() const;
    /// The folder's student ID: the session's, or 0 without one or in a demo session.
    static int CurrentStudentFolderID();

    void LoadingStarted() { OnLoadingStarted.Raise(); }
    void LoadingCompleted() { OnLoadingCompleted.Raise(); }

private:
    template <class Record>
    void Read(const Guid& id, bool binary, std::function<void(const Record&)> onSuccess, TextCallback onError,
              const Record& defaultValue);
    void Write(const Guid& id, const std::string& body, const std::optional<std::string>& postURL) const;
    /// Counts the app's writes of each cache file, so a server reply that was asked for before a write
    /// does not replace the newer copy.
    std::uint64_t WriteStamp(const std::filesystem::path& file) const;
    void Stamp(const Guid& id, bool binary);

    int maxCacheSize_ = 10000000;
    int maxItemSizeToCache_ = 1000000;
    std::map<std::filesystem::path, std::uint64_t> writeStamps_;
    engine::Ref<StudentSessionManager> sessions_;
    engine::Connection loggedInChanged_;
};

} // namespace ZestLib
