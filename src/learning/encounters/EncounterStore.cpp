/*
 * Works on the database the caller passes in, with each value bound as a named parameter and not
 * written into the SQL text.
 */
#include "learning/encounters/EncounterStore.h"

#include "learning/service/LocalData.h"

namespace ZestLib {

bool EncounterStore::IsTracked(LocalData& data, const Guid& activityID) {
    // The list comes from database scripts, which may spell a GUID in capitals.
    return data.Exists("select 1 from TrackedActivity where lower(ActivityID) = :ActivityID",
                       {{"ActivityID", activityID}});
}

void EncounterStore::Keep(LocalData& data, const LocalProgressRow& row) {
    // Only lower units go: a row for unit 3 removes units 1 and 2 and leaves earlier results of
    // unit 3. A failed insert also undoes the delete.
    data.ExecuteInTransaction(
        "delete from Progress where UnitNumber < :UnitNumber and StudentID = :StudentID and ActivityID = :ActivityID;\n"
        "insert into Progress (ID, ActivityID, UnitNumber, StudentID, CompletedAt, EncounterID, Result)\n"
        "values (:ID, :ActivityID, :UnitNumber, :StudentID, :CompletedAt, :EncounterID, :Result);",
        row.ToParams());
}

} // namespace ZestLib
