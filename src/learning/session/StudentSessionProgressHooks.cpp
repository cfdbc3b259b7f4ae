// The session manager's share of the progress rules: following completed activities, the skip pass and
// withdrawing a completion. The progress rules fill the first three in.
#include "learning/session/StudentSessionManager.h"

#include "learning/course/CourseExtensions.h"

#include <algorithm>

namespace ZestLib {

void StudentSessionManager::SubscribeToCompletions() {}

void StudentSessionManager::UnsubscribeFromCompletions() {}

void StudentSessionManager::SkipPassedActivities() {}

void StudentSessionManager::UncompleteActivity(const Guid& activityID, int unit) {
    if (!session_ || !session_->Progress) return;
    auto& activities = session_->Progress->Activities;
    auto it = std::find_if(activities.begin(), activities.end(), [&](const StudentSessionActivity& entry) {
        return CourseExtensions::ActivityMatchesAndCompleteOrSkipped(entry, activityID, unit);
    });
    if (it == activities.end()) return;
    activities.erase(it);
    Changed();
}

} // namespace ZestLib
