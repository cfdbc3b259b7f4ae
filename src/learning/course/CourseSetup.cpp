/*
 * Registers two start-up hooks: one holds the course notices and loads the build's course before
 * the first scene, the other releases the notices once that scene has loaded.
 */
#include "learning/course/CourseSetup.h"

#include "engine/reflect/Reflect.h"
#include "foundation/config/RuntimeInitializers.h"
#include "learning/course/CourseManager.h"

namespace ZestLib {

void CourseSetup::SetupCourse() {
    // Held before Initialize, so that a notice raised during the load waits for the AfterSceneLoad
    // hook.
    CourseManager::HoldNotices(true);
    CourseManager::Initialize(Code);
}

namespace {
const RuntimeInitializer kCourseSetup{InitializePhase::BeforeSceneLoad, "CourseSetup.SetupCourse", &CourseSetup::SetupCourse};
const RuntimeInitializer kCourseNotices{InitializePhase::AfterSceneLoad, "CourseSetup.ShowNotices",
                                        [] { CourseManager::HoldNotices(false); }};
} // namespace

} // namespace ZestLib

ZS_REFLECT(ZestLib::CourseCodeAccessor) {
    type.Base<engine::Behaviour>().Property("CourseCode", &ZestLib::CourseCodeAccessor::CourseCode);
}
