// ActivityContext: the running course activity, its unit and its start record.
#pragma once

#include "foundation/helpers/Guid.h"
#include "learning/course/CourseRecords.h"
#include "learning/progress/StartedActivity.h"

#include <memory>

namespace ZestLib {

/// The activity points into the active course, which lives for the rest of the process.
class ActivityContext {
public:
    const ZestLib::Activity* Activity() const { return activity_; }
    void SetActivity(const ZestLib::Activity* activity) { activity_ = activity; }
    int UnitNumber() const { return unitNumber_; }
    void SetUnitNumber(int unitNumber) { unitNumber_ = unitNumber; }
    const ZestLib::StartedActivity& StartedActivity() const { return startedActivity_; }
    void SetStartedActivity(const ZestLib::StartedActivity& startedActivity) { startedActivity_ = startedActivity; }

    /// The activity of that ID in any section of the active course; null when there is none.
    static std::shared_ptr<ActivityContext> Create(const Guid& activityID, int unitNumber, StartedActivityContext startedContext);
    /// A new start record: a new random ID, now in UTC, the activity's ID, the unit and the context.
    static std::shared_ptr<ActivityContext> Create(const ZestLib::Activity& activity, int unitNumber,
                                                   StartedActivityContext startedContext);

private:
    const ZestLib::Activity* activity_ = nullptr;
    int unitNumber_ = 0;
    ZestLib::StartedActivity startedActivity_;
};

} // namespace ZestLib
