/*
 * Looks up the demo class codes in the build settings at each call and compares a typed code with
 * them. A setting that is missing or not a string reads as empty.
 */
#include "learning/course/CourseConfigSettings.h"

#include "engine/storage/Settings.h"
#include "foundation/region/RegionManager.h"
#include "learning/wire/WireText.h"

namespace ZestLib {

namespace {

std::string CourseSetting(const char* key) {
    const auto& course = engine::Settings::Value("course");
    if (!course.is_object()) return {};
    auto it = course.find(key);
    return it != course.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Matches(std::string_view classCode, const std::string& demoCode) {
    // Without the empty check, an empty class code would match a code that is not set.
    return !demoCode.empty() && WireText::EqualsIgnoreCase(classCode, demoCode);
}

} // namespace

std::string CourseConfigSettings::DemoCourseName() { return CourseSetting("demoCourseName"); }
std::string CourseConfigSettings::DemoChinaCourseName() { return CourseSetting("demoChinaCourseName"); }

bool CourseConfigSettings::IsDemoCourseByClassCode(std::string_view classCode) {
    if (Matches(classCode, DemoCourseName())) return true;
    // Outside the China region this code is treated like an ordinary class code.
    return RegionManager::IsChinaVersion() && Matches(classCode, DemoChinaCourseName());
}

} // namespace ZestLib
