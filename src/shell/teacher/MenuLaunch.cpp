/*
 * Carries a grown-up menu's choice into the application context, where the launched screen can
 * find it. Both public methods read the selection from their own menu and hand it to one shared
 * helper, which pushes the context name, sets the activity and unit, and asks for a start record
 * unless the context is the teacher menu. A menu reference that resolves to nothing makes the
 * launch do nothing.
 */
#include "shell/teacher/MenuLaunch.h"

#include "shell/review/ReviewMode.h"
#include "shell/teacher/TeacherMenuManager.h"

#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StartedActivityManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

namespace {

void Launch(const Guid& activityID, int unitNumber, std::string_view context, const std::string& interactionCode) {
    ApplicationContextManager* app = ApplicationContextManager::Instance();
    // Pushed first, because the IsTeacherMenu test at the end has to see the context of this
    // launch.
    app->PushContext(std::string(context));
    app->SetActivityID(activityID);
    app->SetUnitNumber(unitNumber);
    engine::Trace::Line("launch: " + interactionCode + " unit " + std::to_string(unitNumber) + " (" +
                        std::string(context) + ")");
    // In the teacher menu an activity runs without a start record, so there is nothing to start here.
    if (!app->IsTeacherMenu()) StartedActivityManager::Instance()->StartActivityFromApplicationContext();
}

} // namespace

void MenuLaunch::LaunchFromTeacherMenu() {
    // TeacherMenuManager::LaunchActivity fills currentInteractionCode just before it raises
    // activityLaunched; called earlier, this would pass on the previous code or an empty one.
    if (const TeacherMenuManager* menu = teacherMenu.Get())
        Launch(menu->ActivityID(), menu->UnitNumber(), ApplicationContextManager::TeacherMenu, menu->currentInteractionCode);
}

void MenuLaunch::LaunchFromReviewMode() {
    if (const Tessel::ReviewMode::ReviewMode* review = reviewMode.Get())
        Launch(review->activityID, review->unitNumber, ApplicationContextManager::ReviewMode,
               review->currentInteractionCode);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::MenuLaunch) {
    using T = ZestLib::MenuLaunch;
    type.Base<engine::Behaviour>()
        .Field("teacherMenu", &T::teacherMenu)
        .Field("reviewMode", &T::reviewMode)
        .Method("LaunchFromTeacherMenu", &T::LaunchFromTeacherMenu)
        .Method("LaunchFromReviewMode", &T::LaunchFromReviewMode);
}
