// CourseSetup and CourseCodeAccessor: the build's course code, and the load of the courses when the app starts.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace ZestLib {

struct CourseSetup {
    /// The course this build carries.
    static constexpr const char* Code = "K9-MWP";
    /// Runs once when the app loads, before the first scene: loads the courses. Its notices appear once
    /// the first scene has loaded.
    static void SetupCourse();
};

/// Gives bindings the build's course code.
class CourseCodeAccessor : public engine::Behaviour {
public:
    std::string CourseCode() const { return CourseSetup::Code; }
};

} // namespace ZestLib
