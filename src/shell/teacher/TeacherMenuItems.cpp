/*
 * Builds an item's texts when it is made, and a unit's sections when they are first asked for.
 */
#include "shell/teacher/TeacherMenuItems.h"

#include "shell/teacher/TeacherMenuManager.h"

namespace Tessel::TeacherMenu {

Activity::Activity(std::string activityGuidOrURL, int unitNumber, int teacherMenuActivityOrder)
    : TeacherMenuActivityOrder(teacherMenuActivityOrder),
      t_(ZestLib::LaunchableTexts::Make(std::move(activityGuidOrURL), unitNumber)) {}

const std::vector<std::shared_ptr<Section>>& Unit::Sections() {
    // An empty list also counts as built, since the optional is tested and not the vector.
    if (!sections_) sections_ = ZestLib::TeacherMenuManager::GetSections(Number);
    return *sections_;
}

} // namespace Tessel::TeacherMenu
