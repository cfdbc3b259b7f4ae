/*
 * Builds a menu item's texts from an activity ID or address and a unit number, looking the
 * activity up in the course. Make returns texts even when the activity is missing, while Find
 * returns the records themselves.
 */
#include "shell/teacher/ILaunchable.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"

namespace ZestLib {

LaunchableTexts LaunchableTexts::Make(std::string activityGuidOrURL, int unitNumber) {
    LaunchableTexts t;
    t.unitNumber = unitNumber;
    if (IsAddress(activityGuidOrURL)) {
        t.description2 = "Lesson Plan";
        t.thumbnailName = LessonPlanIcon;
    } else {
        const Course* course = CourseManager::StudentCourse();
        // Text that is not a GUID becomes a default Guid instead of an error; if the lookup then
        // finds nothing, the helpers below receive a null activity.
        const Guid id = GuidUtility::TryParse(activityGuidOrURL).value_or(Guid{});
        const Activity* activity = CourseExtensions::GetActivityAnySection(course, id);
        if (activity && activity->ActivitySubHead) t.subhead = *activity->ActivitySubHead;
        t.description2 = CourseExtensions::GetDescription2(course, activity, unitNumber);
        t.description1 = CourseExtensions::GetDescription1(course, activity, unitNumber);
        t.thumbnailName = CourseExtensions::GetThumbnailName(course, activity, unitNumber);
    }
    // Moved last, because the address test and the GUID parse above still read it.
    t.activityGuidOrURL = std::move(activityGuidOrURL);
    return t;
}

std::pair<const Activity*, const Unit*> LaunchableTexts::Find(const Course* course, const std::string& activityGuid,
                                                              int unitNumber) {
    const Activity* activity =
        CourseExtensions::GetActivityAnySection(course, GuidUtility::TryParse(activityGuid).value_or(Guid{}));
    // An activity without the wanted unit also falls through to two nulls, so a caller need test
    // only one pointer.
    if (activity)
        for (const auto& unit : activity->Units)
            if (unit.Number == unitNumber) return {activity, &unit};
    return {nullptr, nullptr};
}

} // namespace ZestLib
