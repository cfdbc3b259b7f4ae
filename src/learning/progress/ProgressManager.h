// ProgressManager: where the student stands in the active course, the next sequence, the skip pass, activity records.
#pragma once

#include "foundation/helpers/Guid.h"
#include "learning/course/ActivityUnit.h"
#include "learning/course/CourseRecords.h"
#include "learning/course/ProgressRecords.h"
#include "learning/progress/StartedActivity.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

struct StudentSessionProgress;
class ActivityContext;

/// Static and main-thread only; keeps no state. Every query reads the logged-in student session and
/// CourseManager::ActiveCourse at the moment of the call.
struct ProgressManager {
    /// The logged-in session's progress when its course code is set and equals the active course's code;
    /// else null (also without a session).
    static StudentSessionProgress* GetProgress();
    /// The first unit, counting up from 1, that some student section uses and whose activities are not
    /// all completed or skipped; 1 without an active course.
    static int GetCurrentUnit();
    /// False without an active course or progress; else every student activity of the unit is done in it.
    static bool AllActivitiesCompleteOrSkippedForUnit(int unitNumber);
    /// The highest unit number over all sections; 0 without an active course or units.
    static int GetLastUnit();
    static bool HasFinishedCourse();
    /// The first student section with activities of the current unit not all done; null without an
    /// active course or progress.
    static const Section* GetCurrentSection();
    static bool IsActivityComplete(const ActivityContext* activityContext);
    /// The unplayed rest, by SubSequence, of the first unfinished Sequence group of the current section
    /// and unit; nullopt without a current section.
    static std::optional<std::vector<ActivityUnit>> NextActivitySequence();
    /// The section's activities of the unit grouped by Sequence: groups in the order each value first
    /// occurs in the list, each group's activities by SubSequence (ties in list order).
    static std::vector<std::vector<const Activity*>> SequenceGroups(const Section& section, int unit);
    /// Marks SKP every activity unit without an entry that lies behind the furthest point reached in
    /// sequence play; saves the session when it appended anything.
    static void SkipUnCompleteActivitiesBeforeProgress();

    /// Queues the started-activity write; nothing in a demo session or for a Skip start.
    static void RecordActivityStarted(const StartedActivity& startedActivity);
    /// Queues the completed-activity write; nothing in a demo session or for a Skip start.
    static void RecordCompleteActivity(const StartedActivity& startedActivity, ActivityResultCode resultCode,
                                       std::optional<float> rating);
    /// Queues the write that withdraws the completion of an activity unit; nothing in a demo session.
    static void DeleteCompleteActivity(const Guid& activityId, int unitNumber);

    static std::string PostStartedActivityUrl();
    /// The completed-activity address of one start.
    static std::string CompletedActivityUrl(const Guid& startedActivityID);
    static std::string DeleteStartedActivityUrl(const Guid& activityId, int unitNumber);

    /// Queues one answered encounter of the running activity. Defined with the encounter results.
    static void Log(const Guid& encounterID, float result);
};

} // namespace ZestLib
