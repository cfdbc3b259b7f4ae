/*
 * Edits the progress of the current session in memory and leaves saving and notifying to
 * StudentSessionManager.
 */
#include "learning/progress/ActivityUtility.h"

#include "learning/course/CourseExtensions.h"
#include "learning/session/StudentSessionManager.h"

namespace ZestLib {

bool ActivityUtility::Complete(const StudentSessionActivity& entry) {
    auto* sessions = StudentSessionManager::Instance();
    const auto session = sessions ? sessions->Session() : nullptr;
    if (!session) return false;
    if (!session->Progress) session->Progress = StudentSessionProgress{};
    auto& entries = session->Progress->Activities;
    // Only COM or SKP blocks the addition, so an entry with another result stays beside the new
    // one.
    if (CourseExtensions::InAndCompleteOrSkipped(entries, entry.ActivityID, entry.UnitNumber)) return false;
    entries.push_back(entry);
    // Comes after the push, so the saved session includes the new entry.
    sessions->Changed();
    return true;
}

void ActivityUtility::Uncomplete(const Guid& activityID, int unit) {
    if (auto* sessions = StudentSessionManager::Instance()) sessions->UncompleteActivity(activityID, unit);
}

} // namespace ZestLib
