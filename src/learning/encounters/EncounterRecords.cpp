/*
 * Turns an encounter result into its two outgoing forms: the JSON body of the progress write and
 * the named parameters of the local row.
 */
#include "learning/encounters/EncounterRecords.h"

#include "foundation/values/ValueJson.h"

#include <chrono>

namespace ZestLib {

void to_json(engine::Json& j, const ProgressRequest& p) {
    j = engine::Json::object();
    j["StartedActivityID"] = p.StartedActivityID.ToString();
    j["EncounterID"] = p.EncounterID ? engine::Json(p.EncounterID->ToString()) : engine::Json(nullptr);
    j["CompletedAt"] = WireTime::FormatUtc(p.CompletedAt);
    j["Result"] = ValueJson::FromSingle(p.Result);
}

SqlParams LocalProgressRow::ToParams() const {
    // CompletedAt is cast to SqlTime's own duration; a finer fraction is cut off, not rounded.
    return {
        {"ID", ID},
        {"ActivityID", ActivityID},
        {"UnitNumber", UnitNumber},
        {"StudentID", StudentID},
        {"CompletedAt", std::chrono::time_point_cast<SqlTime::duration>(CompletedAt)},
        {"EncounterID", EncounterID},
        {"Result", Result},
    };
}

} // namespace ZestLib
