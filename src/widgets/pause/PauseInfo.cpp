/*
 * Gives the pause overlay's unit number as text, asking the teacher-menu hook first and the
 * student's activity sequence otherwise; the hook is one static pointer shared by every PauseInfo.
 */
#include "widgets/pause/PauseInfo.h"

#include "learning/course/CourseRecords.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"

#include "engine/reflect/Reflect.h"

namespace {
PauseInfo::TeacherMenuUnitHook teacherMenuUnit = nullptr;
} // namespace

void PauseInfo::SetTeacherMenuUnitHook(TeacherMenuUnitHook hook) { teacherMenuUnit = hook; }
PauseInfo::TeacherMenuUnitHook PauseInfo::GetTeacherMenuUnitHook() { return teacherMenuUnit; }

std::string PauseInfo::Unit() const {
    using namespace ZestLib;
    // A set hook is not enough: the context must also exist and report the teacher menu. Otherwise
    // control drops through to the student's sequence, where a missing manager or unit gives empty
    // text.
    if (teacherMenuUnit) {
        const ApplicationContextManager* context = ApplicationContextManager::Instance();
        if (context && context->IsTeacherMenu()) {
            const std::optional<int> selected = teacherMenuUnit();
            return selected ? std::to_string(*selected) : std::string();
        }
    }
    const StudentActivitySequenceManager* sequence = StudentActivitySequenceManager::Instance();
    const ZestLib::Unit* unit = sequence ? sequence->CurrentUnit() : nullptr;
    return unit ? std::to_string(unit->Number) : std::string();
}

ZS_REFLECT(PauseInfo) {
    type.Base<engine::Behaviour>().Property("Unit", &PauseInfo::Unit);
}
