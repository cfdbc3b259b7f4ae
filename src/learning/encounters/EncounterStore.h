// EncounterStore: the encounter results kept on the device for the activities the database tracks.
#pragma once

#include "foundation/helpers/Guid.h"
#include "learning/encounters/EncounterRecords.h"

namespace ZestLib {

class LocalData;

/// SQLite errors pass on as SqlError.
struct EncounterStore {
    /// Whether TrackedActivity lists the activity (its ID text compared in lower case on both sides).
    static bool IsTracked(LocalData& data, const Guid& activityID);
    /// In one transaction: drops the student's rows of row.ActivityID in units below row.UnitNumber,
    /// then adds the row.
    static void Keep(LocalData& data, const LocalProgressRow& row);
};

} // namespace ZestLib
