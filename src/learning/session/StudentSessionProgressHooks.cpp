// Part of StudentSessionManager (StudentSessionManager.h): its share of the progress rules, following
// completed activities, the skip pass and withdrawing a completion. The progress rules fill the first three in.
#include "learning/session/StudentSessionManager.h"

#include "learning/course/CourseExtensions.h"
#include "learning/progress/ActivityUtility.h"
#include "learning/progress/ProgressManager.h"
#include "learning/progress/StartedActivityManager.h"

#include <algorithm>

namespace ZestLib {

void StudentSessionManager::SubscribeToCompletions() {
    auto* activities = StartedActivityManager::Instance();
    if (!activities) return;
    // The connection outlasts logins and logouts, so the handler reads session_ at the time of
    // each completion and ignores those that come with nobody logged in.
    completionConnection_ = activities->OnActivityCompleted.Add(this, [this](const ActivityIDUnit& activity) {
        if (!session_) return;
        StudentSessionActivity entry;
        entry.ActivityID = activity.ActivityID;
        entry.UnitNumber = activity.UnitNumber;
        entry.ResultCode = ActivityResultCode::COM;
        ActivityUtility::Complete(entry);
        // Each recorded completion also starts a session check, whose reply may expire the
        // session.
        RefreshSessionExpiration();
    });
}

void StudentSessionManager::UnsubscribeFromCompletions() {
    // The activity manager may already be gone at this point; then there is nothing to disconnect
    // from.
    if (auto* activities = StartedActivityManager::Existing()) activities->OnActivityCompleted.Remove(completionConnection_);
}

void StudentSessionManager::SkipPassedActivities() { ProgressManager::SkipUnCompleteActivitiesBeforeProgress(); }

void StudentSessionManager::UncompleteActivity(const Guid& activityID, int unit) {
    if (!session_ || !session_->Progress) return;
    auto& activities = session_->Progress->Activities;
    auto it = std::find_if(activities.begin(), activities.end(), [&](const StudentSessionActivity& entry) {
        return CourseExtensions::ActivityMatchesAndCompleteOrSkipped(entry, activityID, unit);
    });
    // Without a match nothing is saved and no event is raised.
    if (it == activities.end()) return;
    // Only the first matching entry goes. The record is shared, so holders of the session pointer
    // see the removal at once; Changed then saves it and raises SessionChanged, but not
    // LoggedInChanged.
    activities.erase(it);
    Changed();
}

} // namespace ZestLib
