/*
 * Turns a resume record into JSON text and back. Both directions go through small text helpers
 * that treat an absent value and a JSON null alike, so a record holding only a building comes back
 * with that building and no environment.
 */
#include "hub/road/RoadMenuResumeData.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"

namespace InfiniteMap {
namespace {

engine::Json TextOrNull(const std::optional<std::string>& text) { return text ? engine::Json(*text) : engine::Json(nullptr); }

// Looks the key up without inserting it, and gives nullopt for a missing key, a null or a number
// alike.
std::optional<std::string> ReadText(const engine::Json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

} // namespace

std::string RoadMenuResumeData::ToJson() const {
    engine::Json record = engine::Json::object();
    record["EnvironmentName"] = TextOrNull(EnvironmentName);
    record["BuildingName"] = TextOrNull(BuildingName);
    return record.dump();
}

std::optional<RoadMenuResumeData> RoadMenuResumeData::FromJson(const std::string& text, std::string* error) {
    std::string reason;
    const engine::Json record = engine::ParseOutsideJson(text, "the road resume record", &reason);
    if (!record.is_object()) {
        // A reason already set by the parser is kept; this one covers text that parses to
        // something else, such as an array.
        if (reason.empty()) reason = "the road resume record is not a JSON object";
        if (error)
            *error = std::move(reason);
        else
            engine::Debug::LogError(reason);
        return std::nullopt;
    }
    return RoadMenuResumeData{ReadText(record, "EnvironmentName"), ReadText(record, "BuildingName")};
}

} // namespace InfiniteMap
