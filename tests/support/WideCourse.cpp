/*
 * Loads two course files from the source tree and installs them in CourseManager as the student
 * course and the demo course, each together with its code. A file that cannot be opened throws,
 * which fails the calling test at once.
 */
#include "support/WideCourse.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

std::shared_ptr<const ZestLib::Course> Read(const std::string& code) {
    const std::string file = ZS_SOURCE_DIR "/tests/content/WideCourse/" + code + ".json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    auto course = std::make_shared<ZestLib::Course>(ZestLib::ReadCourseText(text, file));
    // The code comes from the file name whatever the JSON says, so the course agrees with the code
    // UseWideCourses sets beside it.
    course->Code = code;
    return course;
}

} // namespace

void UseWideCourses() {
    ZestLib::CourseManager::SetStudentCourseCode("K9-MWP");
    ZestLib::CourseManager::SetStudentCourse(Read("K9-MWP"));
    ZestLib::CourseManager::SetDemoCourseCode("K9-MWP-DEMO");
    ZestLib::CourseManager::SetDemoCourse(Read("K9-MWP-DEMO"));
}

} // namespace testing_support
