/*
 * Writes one activity start as a JSON object and reads it back, with the time carried as UTC text
 * and the context through its own conversion.
 */
#include "learning/progress/StartedActivity.h"

#include "learning/wire/WireJson.h"

namespace ZestLib {

void to_json(engine::Json& j, const StartedActivity& s) {
    j = engine::Json::object();
    j["ID"] = s.ID.ToString();
    j["ActivityID"] = s.ActivityID.ToString();
    j["UnitNumber"] = s.UnitNumber;
    j["StartedAt"] = WireTime::FormatUtc(s.StartedAt);
    j["Context"] = s.Context;
}

void from_json(const engine::Json& j, StartedActivity& s) {
    // Cleared first, so a member that is not found keeps its default instead of a value left from
    // before.
    s = {};
    WireJson::Read(j, "ID", s.ID);
    WireJson::Read(j, "ActivityID", s.ActivityID);
    WireJson::Read(j, "UnitNumber", s.UnitNumber);
    if (const auto* at = WireJson::ValueOf(j, "StartedAt")) {
        // Checked before get_ref, so that a wrong kind is reported under the member's name.
        if (!at->is_string()) WireJson::ThrowWrongKind("StartedAt", *at, "a date and time");
        const auto time = WireTime::ParseUtc(at->get_ref<const std::string&>());
        if (!time) throw WireFormatError("'StartedAt' is not an ISO 8601 date and time");
        s.StartedAt = *time;
    }
    if (const auto* context = WireJson::ValueOf(j, "Context")) s.Context = context->get<StartedActivityContext>();
}

} // namespace ZestLib
