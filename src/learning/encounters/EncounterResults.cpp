/*
 * Builds the service paths for encounter results and fetches the answered encounters of one
 * activity unit. The routine fills the URL template, sends a GET with the current session's token
 * and suspends until the request is done. CheckError then leads either to parsing and onSuccess,
 * or to the error callback, which also receives parse failures.
 */
#include "learning/encounters/EncounterResults.h"

#include "engine/reflect/Json.h"
#include "engine/web/WebRequest.h"
#include "foundation/region/RegionManager.h"
#include "learning/service/ServiceUtility.h"
#include "learning/session/StudentSessionManager.h"

#include <charconv>
#include <exception>

namespace ZestLib {

namespace {

// Replaces the first occurrence only; text without the slot comes back unchanged.
std::string Fill(std::string text, std::string_view slot, std::string_view value) {
    const auto at = text.find(slot);
    if (at != std::string::npos) text.replace(at, slot.size(), value);
    return text;
}

// Falls back to the empty text when the manager, session or token is missing.
std::string StudentToken() {
    StudentSessionManager* sessions = StudentSessionManager::Instance();
    const auto session = sessions ? sessions->Session() : nullptr;
    return session && session->Token ? *session->Token : std::string();
}

/// Throws on text that is not a JSON array of objects.
std::vector<CompleteEncounter> ParseEncounters(const std::string& text) {
    const engine::Json reply = engine::ParseOutsideJsonOrThrow(text, "the encounter results");
    if (!reply.is_array()) throw std::invalid_argument("the reply is not an array");
    std::vector<CompleteEncounter> encounters;
    encounters.reserve(reply.size());
    for (const auto& item : reply) {
        if (!item.is_object()) throw std::invalid_argument("an item of the reply is not an object");
        // A throw here drops the items read so far, so the caller gets the full list or none.
        encounters.push_back(item.get<CompleteEncounter>());
    }
    return encounters;
}

} // namespace

std::string EncounterResults::ProgressPath(const Guid& startedActivityID) {
    return Fill(ProgressUrl, "{0}", startedActivityID.ToString());
}

std::string EncounterResults::ByActivityUnitPath(const Guid& activityID, int unitNumber, std::optional<float> result) {
    std::string resultPart;
    if (result) {
        char buf[32];
        // to_chars gives the shortest text that reads back as the same float, whatever the locale,
        // and adds no terminator, hence the end pointer. 1.0 gives "&result=1".
        const auto written = std::to_chars(buf, buf + sizeof buf, *result);
        resultPart = "&result=" + std::string(buf, written.ptr);
    }
    // Without a result, {2} is filled with empty text.
    return Fill(Fill(Fill(ByActivityUnitUrl, "{0}", activityID.ToString()), "{1}", std::to_string(unitNumber)), "{2}",
                resultPart);
}

// The parameters are taken by value so that the coroutine frame owns them across the co_await;
// references could dangle by then.
engine::Routine EncounterResults::InternalGetCompleteEncountersByActivityUnit(Guid activityID, int unitNumber,
                                                                             std::optional<float> result,
                                                                             ErrorCallback errorCallback,
                                                                             EncountersCallback onSuccess) {
    // Straight to the service: a read the unit review waits on neither queues nor honours the offline mark.
    engine::WebRequest request = Internal::ServiceUtility::CreateJsonGetRequest(
        RegionManager::CloudUrl() + ByActivityUnitPath(activityID, unitNumber, result));
    request.SetHeader("Authorization", "Bearer " + StudentToken());
    request.Send();
    co_await request;

    const auto fail = [&](const std::string& error) {
        if (errorCallback) errorCallback(error);
    };
    Internal::ServiceUtility::CheckError(
        request,
        [&](const std::string& text) {
            std::vector<CompleteEncounter> encounters;
            try {
                encounters = ParseEncounters(text);
            } catch (const std::exception& e) {
                fail(std::string("The encounter results could not be read: ") + e.what());
                return;
            }
            // Called outside the try, so an exception from onSuccess is not reported as an
            // unreadable reply.
            if (onSuccess) onSuccess(encounters);
        },
        fail);
}

} // namespace ZestLib
