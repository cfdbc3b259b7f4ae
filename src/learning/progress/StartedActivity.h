// StartedActivity: the record of one activity start, the body of the started-activity write.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"
#include "learning/course/ProgressRecords.h"
#include "learning/wire/WireTime.h"

namespace ZestLib {

/// JSON members in this order: ID, ActivityID, UnitNumber, StartedAt (ISO 8601 UTC with "Z"), Context
/// (its name).
struct StartedActivity {
    Guid ID;
    Guid ActivityID;
    int UnitNumber = 0;
    UtcTime StartedAt{};
    StartedActivityContext Context = StartedActivityContext::Unknown;
};

void to_json(engine::Json& j, const StartedActivity& s);
/// Throws WireFormatError on a member of the wrong kind.
void from_json(const engine::Json& j, StartedActivity& s);

} // namespace ZestLib
