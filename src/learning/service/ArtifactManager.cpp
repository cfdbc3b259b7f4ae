// ArtifactManager: reads through the cache and the server, queued writes, stale marks at login changes.
#include "learning/service/ArtifactManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "engine/web/WebRequest.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireText.h"
#include "learning/wire/WireTime.h"

#include <openssl/evp.h>

#include <exception>
#include <memory>
#include <utility>

namespace ZestLib {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Base64 gives four characters for every three bytes begun, so 4 bytes make 4 * ((4 + 2) / 3) = 8
// characters. EVP_EncodeBlock also writes a closing NUL just after them, which lands on the
// string's own terminator.
std::string ToBase64(std::span<const std::uint8_t> bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (!bytes.empty()) {
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
        out.resize(static_cast<std::size_t>(n));
    }
    return out;
}

bool IsBase64Digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

/// Standard Base64 with padding, nothing else; nullopt for any other text.
std::optional<Bytes> FromBase64(std::string_view text) {
    // Padded Base64 comes in groups of four, so any other length is refused before decoding.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Only the one or two closing '=' are exempt from this check. In "====" two count as padding
    // and the first of the others fails here. The check is needed because EVP_DecodeBlock by
    // itself trims white space around the text instead of refusing it.
    for (std::size_t i = 0; i + padding < text.size(); ++i)
        if (!IsBase64Digit(text[i])) return std::nullopt;
    Bytes out(text.size() / 4 * 3);
    if (text.empty()) return out;
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QUI=" yields n = 3 with padding 1, so
    // the result is cut to the 2 real bytes.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

/// The wire form of a byte record: a JSON string of its Base64.
std::string ToWire(std::span<const std::uint8_t> bytes) { return "\"" + ToBase64(bytes) + "\""; }

/// A byte record's reply; the quotation marks may be missing. Nullopt with the reason in `error`.
std::optional<Bytes> FromWire(const Guid& id, const std::string& reply, std::string& error) {
    // A bare QUI= is wrapped so that it parses to the same string as a quoted "QUI=". Other
    // replies, such as a JSON object, get wrapped too and are then refused by the parse or by the
    // Base64 check.
    const std::string quoted = !reply.empty() && reply.front() == '"' ? reply : "\"" + reply + "\"";
    std::string refused;
    const engine::Json json = engine::ParseOutsideJson(quoted, "artifact " + id.ToString(), &refused);
    std::optional<Bytes> bytes;
    if (json.is_string()) bytes = FromBase64(json.get_ref<const std::string&>());
    if (!bytes) error = "The reply for artifact " + id.ToString() + " is not a JSON string of Base64.";
    return bytes;
}

// The last parameter is never read. Its pointer type picks the overload, since Read is a template
// and overloads cannot differ by return type alone; Decode uses the same device.
std::optional<std::string> Cached(const ArtifactCache& cache, const Guid& id, bool stale, const std::string*) {
    return stale ? cache.GetStaleText(id) : cache.GetText(id);
}
std::optional<Bytes> Cached(const ArtifactCache& cache, const Guid& id, bool stale, const Bytes*) {
    return stale ? cache.GetStaleBytes(id) : cache.GetBytes(id);
}
void Cache(const ArtifactCache& cache, const Guid& id, const std::string& text) { cache.SetText(id, text); }
void Cache(const ArtifactCache& cache, const Guid& id, const Bytes& bytes) { cache.SetBytes(id, bytes); }

// Text is taken as it came, so decoding it cannot fail. For bytes, an empty reply becomes an empty
// record, which Read treats as the server holding nothing.
std::optional<std::string> Decode(const Guid&, const std::string& reply, std::string&, const std::string*) { return reply; }
std::optional<Bytes> Decode(const Guid& id, const std::string& reply, std::string& error, const Bytes*) {
    if (reply.empty()) return Bytes{};
    return FromWire(id, reply, error);
}

// These must give exactly the body that Set and SetBinary queue, because HasQueuedWrite compares
// the two with ==. If the forms drifted apart, offline work waiting in the queue would no longer
// be recognised.
std::string WireBody(const std::string& text) { return text; }
std::string WireBody(const Bytes& bytes) { return ToWire(bytes); }

/// Whether the write queue still holds a write of this copy of the record (its address names the GUID and
/// its body is the copy): the copy is then newer than the server's. The body tells apart another
/// student's write of the same record, which carries no student ID.
bool HasQueuedWrite(const Guid& id, const std::string& body) {
    auto* writer = Internal::CommunicationWriter::Instance();
    if (!writer) return false;
    Internal::FileQueue& queue = writer->Queue();
    const std::string guid = id.ToString();
    // Numbers in the range may have no entry, and those are skipped. Each entry is loaded and
    // parsed, so the cost grows with the queue; Read therefore asks only after it has found a
    // stale copy.
    for (int entry = queue.LowestEntry(); entry <= queue.HighestEntry(); ++entry) {
        const std::optional<std::string> text = queue.Load(entry);
        if (!text) continue;
        try {
            const Internal::PendingWrite write = Internal::PendingWrite::Parse(*text);
            // Only the address is case-folded, so the GUID's text has to be lower-case already.
            // Folding matters because a caller's own postURL may spell the GUID in capitals.
            if (write.Item == body && WireText::CaseFold(write.Url).find(guid) != std::string::npos) return true;
        } catch (const std::exception&) {
            // An unreadable entry is the writer's to set aside.
        }
    }
    return false;
}

bool HasServerSession() {
    auto* sessions = StudentSessionManager::Instance();
    return sessions && sessions->Session() && !StudentSessionManager::IsDemoSession();
}

} // namespace

void ArtifactManager::Awake() {
    sessions_.Reset(StudentSessionManager::Instance());
    if (auto* sessions = sessions_.Get())
        loggedInChanged_ = sessions->LoggedInChanged.Add(this, [this](const auto&) { MarkCacheStale(); });
}

void ArtifactManager::OnDestroy() {
    // The handler captures this, so it must be gone before the manager is. The session manager may
    // have gone first, hence the check.
    if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loggedInChanged_);
}

int ArtifactManager::CurrentStudentFolderID() {
    auto* sessions = StudentSessionManager::Instance();
    const auto session = sessions ? sessions->Session() : nullptr;
    if (!session || StudentSessionManager::IsDemoSession()) return StudentSessionManager::DemoStudentID;
    return session->StudentID;
}

void ArtifactManager::SetAsideUnreadable(const Guid& id, const std::string& text, const std::string& why) {
    // A static method has no instance limits to pass. Zeros do here because nothing is stored
    // through this cache object.
    const ArtifactCache cache(ArtifactCache::FolderFor(CurrentStudentFolderID()), 0, 0);
    const std::string what = "The stored artifact " + id.ToString() + " does not read (" + why + ")";
    if (const auto aside = cache.SetAsideText(id, text))
        engine::Debug::LogError(what + "; it was set aside as " + aside->string() + " and is taken as no record.");
    else
        engine::Debug::LogError(what + "; no cached copy holds it, and it is taken as no record.");
}

// Built anew on each call, so the folder follows the current login and the limits follow the
// latest property values. Code that must stay with one student, as Read does, keeps the returned
// object.
ArtifactCache ArtifactManager::CurrentCache() const {
    return ArtifactCache(ArtifactCache::FolderFor(CurrentStudentFolderID()), maxCacheSize_, maxItemSizeToCache_);
}

// Sources are tried in order: fresh copy, stale copy with its write still queued, then the server.
// The first two call back before Read returns. From LoadingStarted on, each ending has to pass
// through end, which keeps the loading events paired and the callbacks single.
template <class Record>
void ArtifactManager::Read(const Guid& id, bool binary, std::function<void(const Record&)> onSuccess,
                           TextCallback onError, const Record& defaultValue) {
    // The folder is fixed now: a reply that comes after a login change belongs to who asked.
    const ArtifactCache cache = CurrentCache();
    if (auto cached = Cached(cache, id, false, static_cast<const Record*>(nullptr))) {
        if (onSuccess) onSuccess(*cached);
        return;
    }
    // A stale copy whose write has not reached the server yet is newer than anything the server holds.
    if (auto stale = Cached(cache, id, true, static_cast<const Record*>(nullptr)); stale && HasQueuedWrite(id, WireBody(*stale))) {
        if (onSuccess) onSuccess(*stale);
        return;
    }
    if (!HasServerSession()) {
        if (onError) onError(std::string(NoSessionError));
        return;
    }

    LoadingStarted();
    const auto file = cache.Folder() / ArtifactCache::FileName(id, binary);
    // Remembers how many writes this file has had. If the count is 2 now and Set raises it to 3
    // before the reply, the reply is older than the cached copy and must not replace it.
    const std::uint64_t stamp = WriteStamp(file);
    // The flag is shared because the lambdas are copied: whichever ending comes first wins, and
    // later ones do nothing. It is set before LoadingCompleted is raised, so a handler cannot
    // cause a second ending.
    auto ended = std::make_shared<bool>(false);
    // The reply may come after the manager is destroyed, so the lambdas hold this reference and
    // check it instead of using this.
    const engine::Ref<ArtifactManager> self(this);
    auto end = [self, ended] {
        if (*ended) return false;
        *ended = true;
        if (auto* manager = self.Get()) manager->LoadingCompleted();
        return true;
    };
    // Capturing by value also copies what id and defaultValue refer to, which is needed because
    // those references may be dead when the reply comes. The stale copy is looked up only at the
    // failure, and finding one ends the read in onSuccess.
    auto fail = [=](const std::string& message) {
        if (!end()) return;
        if (auto stale = Cached(cache, id, true, static_cast<const Record*>(nullptr))) {
            engine::Debug::Log("Artifact " + id.ToString() + " could not be read from the server (" + message +
                               "); using the copy cached earlier.");
            if (onSuccess) onSuccess(*stale);
            return;
        }
        if (onError) onError(message);
    };
    auto succeed = [=](const std::string& reply) {
        std::string error;
        const std::optional<Record> value = Decode(id, reply, error, static_cast<const Record*>(nullptr));
        // Decoding comes before end, since fail calls end itself. Were the read already ended
        // here, fail would return at once and the caller would get no callback.
        if (!value) return fail(error);
        if (!end()) return;
        const auto* manager = self.Get();
        // The caller still gets the reply, but the cache is left alone: neither an older value nor
        // an empty reply may undo the write made meanwhile.
        if (manager && manager->WriteStamp(file) != stamp) {
            if (onSuccess) onSuccess(value->empty() ? defaultValue : *value);
            return;
        }
        if (value->empty()) {
            // The server holds nothing under this id, so an older copy must not come back later.
            cache.Remove(id, binary);
            if (onSuccess) onSuccess(defaultValue);
            return;
        }
        // The cache is written before the callback runs, so a callback that calls Set for this
        // record has the last word.
        Cache(cache, id, *value);
        if (onSuccess) onSuccess(*value);
    };
    try {
        ServiceManager::Read(GetArtifactUrl(id, "GET"), succeed, fail, true);
    } catch (const std::exception& e) {
        // An exception ends the read like a failed request, with the stale copy or onError. If the
        // read had already ended, this does nothing.
        fail(e.what());
    }
}

void ArtifactManager::Get(const Guid& id, TextCallback onSuccess, TextCallback onError, const std::string& defaultValue) {
    Read<std::string>(id, false, std::move(onSuccess), std::move(onError), defaultValue);
}

void ArtifactManager::GetBinary(const Guid& id, BytesCallback onSuccess, TextCallback onError, const Bytes& defaultValue) {
    Read<Bytes>(id, true, std::move(onSuccess), std::move(onError), defaultValue);
}

namespace {

/// The caller's address when it names the record, else nullopt after an error line.
std::optional<std::string> CheckedPostUrl(const Guid& id, const std::optional<std::string>& postURL) {
    // With nullopt, Write builds the address itself. An address without the GUID must not be used,
    // also because HasQueuedWrite finds a record's writes by the GUID in the address.
    if (!postURL) return std::nullopt;
    if (WireText::CaseFold(*postURL).find(id.ToString()) != std::string::npos) return postURL;
    engine::Debug::LogError("SetArtifact was called with an explicit URL (" + engine::RedactUrl(*postURL) +
                            "), but the URL did not contain a matching ArtifactID (" + id.ToString() +
                            "), so the supplied URL has been ignored.");
    return std::nullopt;
}

} // namespace

void ArtifactManager::Set(const Guid& id, const std::string& value, const std::optional<std::string>& postURL) {
    const auto url = CheckedPostUrl(id, postURL);
    // Stamped even if the text turns out empty or too long to cache. Otherwise a reply still under
    // way would put the replaced value back into the cache.
    Stamp(id, false);
    SetCache(id, value);
    Write(id, value, url);
}

void ArtifactManager::SetBinary(const Guid& id, std::span<const std::uint8_t> value, const std::optional<std::string>& postURL) {
    const auto url = CheckedPostUrl(id, postURL);
    Stamp(id, true);
    SetCacheBinary(id, value);
    // The cache holds the raw bytes, while the queue gets the quoted Base64: 5 bytes become 8
    // characters plus 2 quotation marks.
    Write(id, ToWire(value), url);
}

void ArtifactManager::Write(const Guid& id, const std::string& body, const std::optional<std::string>& postURL) const {
    if (!HasServerSession()) {
        engine::Debug::LogWarning("No session exists, so the artifact will be saved locally but will not be saved to the cloud.");
        return;
    }
    ServiceManager::Write(postURL ? *postURL : GetArtifactUrl(id, "POST"), body, "POST");
}

std::uint64_t ArtifactManager::WriteStamp(const std::filesystem::path& file) const {
    const auto it = writeStamps_.find(file);
    // A file not yet written counts as 0. The lookup uses find, so reading a stamp adds no entry.
    return it == writeStamps_.end() ? 0 : it->second;
}

void ArtifactManager::Stamp(const Guid& id, bool binary) {
    // The key is the whole path, so students are counted apart, and so are the text and byte forms
    // of one GUID. It must be built just as Read builds its file path, or the stamps would never
    // match.
    ++writeStamps_[CurrentCache().Folder() / ArtifactCache::FileName(id, binary)];
}

void ArtifactManager::Fetch(const std::vector<Guid>& ids, std::function<void()> fetchComplete, bool binary) {
    if (ids.empty()) return;
    // The full count is set before the first read because cached records call back inside the
    // loop. With three IDs, two of them cached, it goes 3, 2, 1 and reaches 0 on the server's
    // reply. A repeated ID is read and counted each time.
    auto remaining = std::make_shared<std::size_t>(ids.size());
    auto complete = std::make_shared<std::function<void()>>(std::move(fetchComplete));
    auto ended = [remaining, complete] {
        if (--*remaining == 0 && *complete) (*complete)();
    };
    // A generic parameter lets one lambda serve as text, byte and error callback; the value itself
    // is dropped.
    auto endedWith = [ended](const auto&) { ended(); };
    for (const Guid& id : ids) {
        if (binary)
            GetBinary(id, endedWith, endedWith);
        else
            Get(id, endedWith, endedWith);
    }
}

void ArtifactManager::Fetch(const Guid& id, std::function<void()> fetchComplete, bool binary) {
    Fetch(std::vector<Guid>{id}, std::move(fetchComplete), binary);
}

std::string ArtifactManager::GetArtifactUrl(const Guid& id, const std::string& method) {
    std::string url = "/artifact/" + id.ToString();
    // The comparison is exact, so any method other than "POST" gets the bare address.
    if (method != "POST") return url;
    url += "?";
    if (auto* activities = StartedActivityManager::Instance(); activities && activities->CurrentContext())
        url += "startedActivity=" +
               engine::WebRequest::EscapeUrl("\"" + activities->CurrentContext()->StartedActivity().ID.ToString() + "\"") + "&";
    url += "dateGenerated=" + engine::WebRequest::EscapeUrl("\"" + WireTime::FormatUsGeneral(WireTime::LocalNow()) + "\"");
    return url;
}

std::optional<std::string> ArtifactManager::GetCache(const Guid& id) const { return CurrentCache().GetText(id); }

std::optional<std::vector<std::uint8_t>> ArtifactManager::GetCacheBinary(const Guid& id) const {
    return CurrentCache().GetBytes(id);
}

// Changes the cache only: it raises no stamp and queues no write, so the reply to a read under way
// can still replace this value. Set does all three.
void ArtifactManager::SetCache(const Guid& id, std::string_view value) const { CurrentCache().SetText(id, value); }

void ArtifactManager::SetCacheBinary(const Guid& id, std::span<const std::uint8_t> value) const {
    CurrentCache().SetBytes(id, value);
}

void ArtifactManager::ResetCache() const {
    const ArtifactCache cache = CurrentCache();
    engine::Debug::Log("Resetting artifact cache: " + cache.Folder().string());
    // Queued writes and stamps stay as they are, so a read already under way can cache its reply
    // again afterwards.
    cache.Reset();
}

void ArtifactManager::MarkCacheStale() const {
    // Folder "0" never reaches the server, so its records have nothing to be stale against.
    if (CurrentStudentFolderID() == StudentSessionManager::DemoStudentID) return;
    const ArtifactCache cache = CurrentCache();
    engine::Debug::Log("Marking the artifact cache stale: " + cache.Folder().string());
    // From here a fresh lookup misses these records, which sends Read to the queue check and then
    // to the server.
    cache.MarkStale();
}

void ArtifactManager::CapCacheOnAnticipatedSize(std::int64_t newSize, const std::string& fileName) const {
    CurrentCache().CapOnAnticipatedSize(newSize, fileName);
}

void ArtifactManager::CapCache(std::int64_t size) const { CurrentCache().Cap(size); }

} // namespace ZestLib

ZS_REFLECT(ZestLib::ArtifactManager) {
    using M = ZestLib::ArtifactManager;
    // A changed limit takes effect with the next CurrentCache. Reads under way keep the limits
    // they started with, and lowering a limit deletes nothing by itself.
    type.Base<engine::Behaviour>()
        .Property("MaxCacheSize", &M::MaxCacheSize, &M::SetMaxCacheSize)
        .Property("MaxItemSizeToCache", &M::MaxItemSizeToCache, &M::SetMaxItemSizeToCache);
}
