// ILaunchable: an item of the teacher menu or of review mode, and the texts it takes from the course.
#pragma once

#include "learning/course/CourseRecords.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

class ILaunchable {
public:
    virtual ~ILaunchable() = default;
    /// A course activity's ID as GUID text, or an address starting with "http".
    virtual const std::string& ActivityGuidOrURL() const = 0;
    virtual const std::string& Description1() const = 0;
    virtual const std::string& Description2() const = 0;
    /// A picture resource's name, or empty.
    virtual const std::string& ThumbnailName() const = 0;
    virtual int UnitNumber() const = 0;
};

/// The members both menus' items share, filled as both fill them.
struct LaunchableTexts {
    static constexpr const char* LessonPlanIcon = "LessonPlanIcon";

    std::string activityGuidOrURL;
    std::string description1;
    std::string description2;
    std::string thumbnailName;
    /// The activity's sub-head (review mode shows it); empty for a lesson plan.
    std::string subhead;
    int unitNumber = 0;

    /// An address starting with "http" is a lesson plan; any other text is an activity of the student
    /// course, described at unit level ("ActivityNotInUnit" when it or the unit is missing).
    static LaunchableTexts Make(std::string activityGuidOrURL, int unitNumber);
    static bool IsAddress(std::string_view text) { return text.starts_with("http"); }
    /// Only these are handed to the browser.
    static bool IsWebAddress(std::string_view text) {
        return text.starts_with("http://") || text.starts_with("https://");
    }
    /// A menu section named neither empty nor "--" lists the activity in that menu.
    static bool IsListed(const OptionalText& menuSection) {
        return menuSection && !menuSection->empty() && *menuSection != "--";
    }
    /// The activity with that ID text (any section) and its first unit numbered `unitNumber`; both null
    /// when either is missing.
    static std::pair<const Activity*, const Unit*> Find(const Course* course, const std::string& activityGuid,
                                                        int unitNumber);
};

/// A section of either menu: its name and its items in display order.
struct LaunchableSection {
    std::string Name;
    std::vector<std::shared_ptr<ILaunchable>> Activities;
    const std::vector<std::shared_ptr<ILaunchable>>& GetActivities() const { return Activities; }
};

} // namespace ZestLib
