// ActivityUtility: marking and unmarking an activity unit as done in the logged-in session's progress.
#pragma once

#include "foundation/helpers/Guid.h"
#include "learning/course/ProgressRecords.h"

namespace ZestLib {

struct ActivityUtility {
    /// Adds the entry unless the progress already holds that activity unit as COM or SKP, then saves the
    /// session and raises SessionChanged. A session without progress gets an empty one first. Nothing
    /// without a session. True when the entry was added.
    static bool Complete(const StudentSessionActivity& entry);
    /// Removes the first COM or SKP entry of that activity unit; saves and raises SessionChanged when one
    /// was removed.
    static void Uncomplete(const Guid& activityID, int unit);
};

} // namespace ZestLib
