// The encounter-result records: the body of the progress write and the row kept on the device.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"
#include "learning/service/LocalDataCommand.h"
#include "learning/wire/WireTime.h"

#include <optional>

namespace ZestLib {

/// JSON members in this order: StartedActivityID, EncounterID (null when none), CompletedAt (ISO 8601
/// UTC with "Z"), Result (a float with its shortest text, 1.0 for a right answer).
struct ProgressRequest {
    Guid StartedActivityID;
    std::optional<Guid> EncounterID;
    UtcTime CompletedAt{};
    float Result = 0;
};

void to_json(engine::Json& j, const ProgressRequest& p);

/// One row of the local Progress table; its member names are the statement's parameter names.
struct LocalProgressRow {
    Guid ID;
    Guid ActivityID;
    int UnitNumber = 0;
    int StudentID = 0;
    UtcTime CompletedAt{};
    Guid EncounterID;
    float Result = 0;

    /// ":ID", ":ActivityID" and so on, GUIDs as lower-case text and the time as ISO 8601 UTC text.
    SqlParams ToParams() const;
};

} // namespace ZestLib
