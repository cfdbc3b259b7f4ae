/*
 * Loads course texts from resources into three process-wide slots (student, demo, China demo),
 * each paired with a code, and picks a slot at every read by asking for the session kind. Loading
 * runs through GetBuildTimeCourse, which parses the text or queues a notice, and a slot changes
 * through Replace, or in bulk through Restore. Both move the outgoing course to a retired list, so
 * raw pointers handed out earlier stay usable. Demo codes are built from the student code, so that
 * code must be set before a demo course is loaded.
 */
#include "learning/course/CourseManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/resources/Resources.h"
#include "foundation/region/RegionManager.h"
#include "foundation/toasts/ToastManager.h"
#include "learning/course/CourseConfigSettings.h"
#include "learning/wire/WireText.h"

#include <vector>

namespace ZestLib {

namespace {

struct State {
    // A code is set even when its load fails, so it can name a course whose slot is null.
    std::string studentCode, demoCode, chinaDemoCode;
    std::shared_ptr<const Course> student, demo, chinaDemo;
    /// Courses replaced by a later load: queries may still hold pointers into them.
    std::vector<std::shared_ptr<const Course>> retired;
    bool holdNotices = false;
    std::vector<std::string> heldNotices;
};

State& S() {
    static State state;
    return state;
}

void Replace(std::shared_ptr<const Course>& slot, std::shared_ptr<const Course> next) {
    // Setting the same course again must not retire it. A null next still retires the old course
    // and leaves the slot empty.
    if (slot && slot != next) S().retired.push_back(std::move(slot));
    slot = std::move(next);
}

/// Loads "<code>" as a demo course named by its code; false when there is none.
bool LoadDemo(const std::string& code, std::shared_ptr<const Course>& slot) {
    auto course = CourseManager::GetBuildTimeCourse(code);
    if (course) {
        // The code is written while the course is still mutable, because the slot holds it as
        // const. It overrides any code in the text; the student course keeps the one it was read
        // with.
        course->Code = code;
        engine::Trace::Line("course loaded: " + code);
    }
    // Noted before the move below, which empties the pointer.
    const bool found = course != nullptr;
    // Done on failure too, so the previous demo course does not linger under a new code.
    Replace(slot, std::move(course));
    return found;
}

} // namespace

void CourseManager::Initialize(std::string_view courseCode) {
    State& s = S();
    s.studentCode = std::string(courseCode);
    auto student = GetBuildTimeCourse(courseCode);
    if (student)
        engine::Trace::Line("course loaded: " + s.studentCode);
    else
        engine::Debug::LogError("No student course found!");
    Replace(s.student, std::move(student));

    // Just the demo part is upper-cased: student code "abc" with demo name "demo" gives
    // "abc-DEMO".
    s.demoCode = s.studentCode + "-" + WireText::ToUpperInvariant(CourseConfigSettings::DemoCourseName());
    if (!LoadDemo(s.demoCode, s.demo)) engine::Debug::LogWarning("No demo course found!");

    // In other regions the China slot and code keep what they had, which is null and empty unless
    // a setter or Restore filled them.
    if (RegionManager::IsChinaVersion()) {
        s.chinaDemoCode = s.studentCode + "-" + WireText::ToUpperInvariant(CourseConfigSettings::DemoChinaCourseName());
        if (!LoadDemo(s.chinaDemoCode, s.chinaDemo)) engine::Debug::LogWarning("No ChinaDemoCourse found!");
    }
}

std::shared_ptr<Course> CourseManager::GetBuildTimeCourse(std::string_view courseCode) {
    const auto text = engine::Resources::LoadText(courseCode);
    if (!text) {
        Notify("No course found!");
        return nullptr;
    }
    try {
        return std::make_shared<Course>(ReadCourseText(*text, "course " + std::string(courseCode)));
    } catch (const std::exception& e) {
        // A read failure ends here and falls through to the same toast as a missing text, so
        // callers handle just one result, null.
        engine::Debug::LogError("The course " + std::string(courseCode) + " could not be read: " + e.what());
    }
    Notify("No course found!");
    return nullptr;
}

void CourseManager::InitializeDemoCourse(std::string_view demoName) {
    State& s = S();
    s.demoCode = s.studentCode + "-" + WireText::ToUpperInvariant(demoName);
    if (!LoadDemo(s.demoCode, s.demo)) engine::Debug::LogWarning("No demo course found!");
}

namespace {
SessionKind CurrentKind() {
    return CourseManager::sessionKindSource ? CourseManager::sessionKindSource() : SessionKind::Student;
}
} // namespace

const Course* CourseManager::ActiveCourse() {
    switch (CurrentKind()) {
    case SessionKind::Demo: return S().demo.get();
    case SessionKind::ChinaSaleDemo: return S().chinaDemo.get();
    // Leaves the switch for the return below, which therefore also serves any value outside the
    // enum.
    case SessionKind::Student: break;
    }
    return S().student.get();
}

std::string CourseManager::ActiveCourseCode() {
    switch (CurrentKind()) {
    case SessionKind::Demo: return S().demoCode;
    case SessionKind::ChinaSaleDemo: return S().chinaDemoCode;
    case SessionKind::Student: break;
    }
    return S().studentCode;
}

const std::string& CourseManager::StudentCourseCode() { return S().studentCode; }
// Changes the text alone: no course is loaded, and demo codes already built from the old student
// code stay as they are.
void CourseManager::SetStudentCourseCode(std::string code) { S().studentCode = std::move(code); }
const std::string& CourseManager::DemoCourseCode() { return S().demoCode; }
void CourseManager::SetDemoCourseCode(std::string code) { S().demoCode = std::move(code); }
const std::string& CourseManager::ChinaDemoCourseCode() { return S().chinaDemoCode; }
void CourseManager::SetChinaDemoCourseCode(std::string code) { S().chinaDemoCode = std::move(code); }
const Course* CourseManager::StudentCourse() { return S().student.get(); }
void CourseManager::SetStudentCourse(std::shared_ptr<const Course> course) { Replace(S().student, std::move(course)); }
const Course* CourseManager::DemoCourse() { return S().demo.get(); }
void CourseManager::SetDemoCourse(std::shared_ptr<const Course> course) { Replace(S().demo, std::move(course)); }
const Course* CourseManager::ChinaDemoCourse() { return S().chinaDemo.get(); }
void CourseManager::SetChinaDemoCourse(std::shared_ptr<const Course> course) { Replace(S().chinaDemo, std::move(course)); }

// Copies the state but shares the courses, so the snapshot itself keeps them alive.
CourseManager::Snapshot CourseManager::Capture() { return std::make_shared<const State>(S()); }

void CourseManager::Restore(const Snapshot& snapshot) {
    if (!snapshot) return;
    State& s = S();
    // Taken out first, since the assignment below overwrites the whole state, this list included.
    auto retired = std::move(s.retired);
    for (auto* course : {&s.student, &s.demo, &s.chinaDemo})
        if (*course) retired.push_back(std::move(*course));
    // The cast holds just for pointers made by Capture, because the snapshot type hides State.
    s = *static_cast<const State*>(snapshot.get());
    s.retired = std::move(retired); // holds the snapshot's retired courses too: the list only grows
}

void CourseManager::HoldNotices(bool hold) {
    State& s = S();
    s.holdNotices = hold;
    if (hold) return;
    // The flag is already off, so Notify shows these messages, oldest first, instead of queueing
    // them again.
    auto held = std::move(s.heldNotices);
    s.heldNotices.clear();
    for (auto& message : held) Notify(std::move(message));
}

void CourseManager::Notify(std::string message) {
    State& s = S();
    if (s.holdNotices) {
        s.heldNotices.push_back(std::move(message));
        return;
    }
    // Without a toast manager the message is dropped, not kept for later.
    if (auto* toasts = ToastManager::Instance()) toasts->CreateToast(std::move(message));
}

} // namespace ZestLib
