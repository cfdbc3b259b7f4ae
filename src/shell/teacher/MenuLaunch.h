// MenuLaunch: the scenes' answer to a grown-up menu's launch: the choice goes to the application context.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace Tessel::ReviewMode {
class ReviewMode;
}

namespace ZestLib {

class TeacherMenuManager;

/// Hands the launched activity and unit to the ApplicationContextManager under the menu's context name and
/// starts it from there; the trace line says what was launched.
class MenuLaunch : public engine::Behaviour {
public:
    engine::Ref<TeacherMenuManager> teacherMenu;
    engine::Ref<Tessel::ReviewMode::ReviewMode> reviewMode;

    void LaunchFromTeacherMenu();
    void LaunchFromReviewMode();
};

} // namespace ZestLib
