// TeacherMenuManager: the teacher menu's three columns (units, sections, items) and the launch of an item.
#pragma once

#include "shell/teacher/TeacherMenuItems.h"

#include "foundation/helpers/Guid.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

/// The selection and the column positions are kept for the whole run, so the menu reopens where the
/// teacher left it. Columns reuse their children and only deactivate the extra ones.
class TeacherMenuManager : public engine::Behaviour {
public:
    static constexpr const char* CourseCode = "K9-MWP";
    static constexpr const char* ComingSoon = "ComingSoon_Splash";
    static constexpr const char* SplashPath = "TeacherMenuLessonUI/SplashScreen";
    static constexpr int LessonPlanOrder = 10;

    engine::Ref<engine::SceneObject> ActivityScroll;
    engine::Ref<engine::SceneObject> unitContent;
    engine::Ref<engine::SceneObject> sectionContent;
    engine::Ref<engine::SceneObject> activityContent;
    engine::Ref<engine::SceneObject> unitButtonTemplete;
    engine::Ref<engine::SceneObject> sectionButtonTemplete;
    engine::Ref<engine::SceneObject> activityButtonTemplete;

    engine::SceneEvent<> activityLaunched;

    std::shared_ptr<ILaunchable> selectedActivity;
    engine::Ref<engine::SceneObject> lastSelectedUnitGO;
    engine::Ref<engine::SceneObject> lastselectedSectionGO;
    std::string lastselectedSectionName;
    std::string currentInteractionCode;
    std::string currentArgs;

    static inline std::shared_ptr<Tessel::TeacherMenu::Unit> selectedUnit;
    static inline std::shared_ptr<Tessel::TeacherMenu::Section> selectedSection;
    static inline float lastUnitPosition = 0;
    static inline float lastSectionPosition = 0;
    /// Forgets the selection and positions (a new run).
    static void ResetSelection();

    /// The zero GUID for a lesson plan or no item.
    Guid ActivityID() const;
    int UnitNumber() const;

    static std::vector<std::shared_ptr<Tessel::TeacherMenu::Section>> GetSections(int unitNumber);
    static std::string LessonPlanURL(int unitNumber);

    void InitUnitContent(const std::vector<std::shared_ptr<Tessel::TeacherMenu::Unit>>& unitList);
    void OnClickUnitButtton(engine::SceneObject* button, const std::shared_ptr<Tessel::TeacherMenu::Unit>& unit);
    void RefreshSectionMenu(const std::vector<std::shared_ptr<Tessel::TeacherMenu::Section>>& sectionList);
    void OnClickSectionButton(engine::SceneObject* button,
                              const std::shared_ptr<Tessel::TeacherMenu::Section>& section);
    void RefreshActivityContent(const std::vector<std::shared_ptr<ILaunchable>>& activityList);
    void LaunchActivity();

    /// The units made when the menu started.
    const std::vector<std::shared_ptr<Tessel::TeacherMenu::Unit>>& Units() const { return units_; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<std::shared_ptr<Tessel::TeacherMenu::Unit>> units_;
};

} // namespace ZestLib
