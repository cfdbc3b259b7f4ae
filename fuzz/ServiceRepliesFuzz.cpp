// libFuzzer target: any text the cloud service answers, or that a queue file or a stored session holds,
// is read into its record or refused with an error, without crashing, leaking or hanging.
#include "learning/service/PendingWrite.h"
#include "learning/service/ServiceUtility.h"
#include "learning/session/AccountSession.h"
#include "learning/session/OfflineStudentLoginManager.h"
#include "learning/session/OfflineTeacherMenuLoginManager.h"
#include "learning/session/SessionStore.h"
#include "learning/session/StudentSession.h"
#include "learning/wire/WireTime.h"


#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

template <class T>
void ReadAs(const engine::Json& json) {
    (void)ZestLib::SessionStore::Read<T>(json, "fuzzed record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)ZestLib::ParseStudentSession(text, "fuzzed session");
    (void)ZestLib::Internal::ServiceUtility::LoggedText(text);
    (void)ZestLib::WireTime::ParseUtc(text);
    try {
        const auto write = ZestLib::Internal::PendingWrite::Parse(text);
        if (ZestLib::Internal::PendingWrite::Parse(write.ToText()) != write) __builtin_trap(); // must round-trip
    } catch (const std::exception&) {
        // refused: the queue sets such a file aside
    }

    std::string refused;
    const engine::Json json = engine::ParseOutsideJson(text, "fuzzed reply", &refused);
    if (json.is_discarded()) return 0;
    ReadAs<ZestLib::Internal::Error>(json);
    ReadAs<ZestLib::AccountSession>(json);
    ReadAs<ZestLib::CachedSession>(json);
    ReadAs<ZestLib::CachedAccountSession>(json);
    ReadAs<std::vector<ZestLib::CompleteEncounter>>(json);
    ReadAs<ZestLib::StudentSessionActivity>(json);
    return 0;
}
