/*
 * Builds the context of a starting activity: the lookup by ID ends in the overload that takes the
 * activity, which makes the start record.
 */
#include "learning/progress/ActivityContext.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"

namespace ZestLib {

std::shared_ptr<ActivityContext> ActivityContext::Create(const Guid& activityID, int unitNumber,
                                                         StartedActivityContext startedContext) {
    const ZestLib::Activity* activity = CourseExtensions::GetActivity(CourseManager::ActiveCourse(), activityID);
    if (!activity) return nullptr;
    return Create(*activity, unitNumber, startedContext);
}

std::shared_ptr<ActivityContext> ActivityContext::Create(const ZestLib::Activity& activity, int unitNumber,
                                                         StartedActivityContext startedContext) {
    auto context = std::make_shared<ActivityContext>();
    context->activity_ = &activity;
    context->unitNumber_ = unitNumber;
    // Filled by position, so the order must match the fields of StartedActivity. The unit goes
    // into both context and record; a later SetUnitNumber changes only the context.
    context->startedActivity_ = {GuidUtility::NewGuid(), activity.ID.ToGuid(), unitNumber, WireTime::Now(), startedContext};
    return context;
}

} // namespace ZestLib
