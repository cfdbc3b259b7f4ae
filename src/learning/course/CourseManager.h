// CourseManager: holds the build's student course and the demo courses, and picks the one for the session.
#pragma once

#include "learning/course/CourseRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ZestLib {

/// The kind of the current student session, as far as the choice of course cares.
enum class SessionKind { Student, Demo, ChinaSaleDemo };

/// Static and main-thread only. Courses are loaded once, before the first scene, and never changed; the
/// pointers handed out stay valid for the rest of the process, also after Initialize runs again (a
/// replaced course is kept, not freed). A course that is missing or cannot be read stays null and the
/// app runs on without it.
class CourseManager {
public:
    /// Loads the student course named `courseCode`, then the demo course "<code>-<DEMO CLASS CODE>", then
    /// (China region only) the China demo course. Each failure is logged and the next course still loads.
    static void Initialize(std::string_view courseCode);
    /// The course in the text resource named `courseCode`; null when it is missing (with the toast
    /// "No course found!") or cannot be read (logged, with the same toast).
    static std::shared_ptr<Course> GetBuildTimeCourse(std::string_view courseCode);
    /// Loads "<student code>-<DEMONAME>" as the demo course, named by that code.
    static void InitializeDemoCourse(std::string_view demoName);

    /// Decided at every read from the kind of session: the student course in a student session, the
    /// demo course in a demo session, the China demo course in a China sales demo session.
    static const Course* ActiveCourse();
    static std::string ActiveCourseCode();

    static const std::string& StudentCourseCode();
    static void SetStudentCourseCode(std::string code);
    static const std::string& DemoCourseCode();
    static void SetDemoCourseCode(std::string code);
    static const std::string& ChinaDemoCourseCode();
    static void SetChinaDemoCourseCode(std::string code);
    static const Course* StudentCourse();
    static void SetStudentCourse(std::shared_ptr<const Course> course);
    static const Course* DemoCourse();
    static void SetDemoCourse(std::shared_ptr<const Course> course);
    static const Course* ChinaDemoCourse();
    static void SetChinaDemoCourse(std::shared_ptr<const Course> course);

    /// Filled by the session code: the kind of the current student session. While empty every read
    /// sees a student session.
    static inline std::function<SessionKind()> sessionKindSource;

    /// While held, the notices of a load wait and are shown when released: a notice shown before the
    /// first scene would go with the objects that the scene change removes.
    static void HoldNotices(bool hold);

    /// The codes, courses and held notices as they stand; Restore puts them back (test worlds do) and
    /// keeps the courses it replaces, as a load does.
    using Snapshot = std::shared_ptr<const void>;
    static Snapshot Capture();
    static void Restore(const Snapshot& snapshot);

private:
    static void Notify(std::string message);
};

} // namespace ZestLib
