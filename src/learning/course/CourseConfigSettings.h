// CourseConfigSettings: the build's demo class codes, which also name the demo courses.
#pragma once

#include <string>
#include <string_view>

namespace ZestLib {

/// Read from the build settings: "course": {"demoCourseName": "...", "demoChinaCourseName": "..."}.
struct CourseConfigSettings {
    /// The demo class code (four lower-case letters by convention); empty when not set.
    static std::string DemoCourseName();
    /// The China demo class code (two lower-case letters by convention); empty when not set.
    static std::string DemoChinaCourseName();

    /// Whether a class code typed at login is the demo class code, ignoring case; in the China region
    /// the China demo class code counts too. A code that is not set matches nothing.
    static bool IsDemoCourseByClassCode(std::string_view classCode);
    static bool IsOtherChinaDemoCourse() { return false; }
};

} // namespace ZestLib
