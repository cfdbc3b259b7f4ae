/*
 * Tells a state machine whether the app is in the teacher menu, or the reverse.
 */
#include "shell/teacher/TeacherMenuCondition.h"

#include "learning/progress/ApplicationContextManager.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

bool TeacherMenuCondition::InternalIsMet() {
    const ApplicationContextManager* context = ApplicationContextManager::Instance();
    // A missing context counts as outside the teacher menu, so convertNot then gives false !=
    // true, which is met.
    return (context && context->IsTeacherMenu()) != convertNot;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TeacherMenuCondition) {
    using T = ZestLib::TeacherMenuCondition;
    type.Base<ZestLib::ConditionBase>().Field("convertNot", &T::convertNot);
}
