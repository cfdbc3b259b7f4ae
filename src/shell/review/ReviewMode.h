// ReviewMode: the student's screen for playing again the activities of the units already reached.
#pragma once

#include "shell/review/ReviewModeItems.h"

#include "learning/course/ProgressRecords.h"

#include "foundation/helpers/Guid.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Json.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Tessel::ReviewMode {

/// Review marks live in the session's progress entries ("MISSING" → "Ready" → "COM"); each change is saved
/// with the session at once, never in a demo session.
class ReviewMode : public engine::Behaviour {
public:
    static constexpr const char* Missing = "MISSING";
    static constexpr const char* Ready = "Ready";
    static constexpr const char* Played = "COM";
    static constexpr int kRowsAtBaseScale = 6;
    static const std::array<const char*, 24> Themes;

    engine::Ref<engine::Text> titleContent;
    std::vector<engine::Ref<SessionItem>> sessionItems;
    engine::Ref<engine::SceneObject> activityTemplate;
    engine::Ref<engine::SceneObject> unitContent;
    engine::Ref<engine::SceneObject> reviewUnitButtonTemplate;
    engine::Ref<engine::SceneObject> newIconStart;

    engine::SceneEvent<> activityLaunched;
    engine::SceneEvent<> onUnitClick;

    static inline std::optional<Unit> selectedUnit;
    std::vector<Unit> items;
    std::vector<engine::Ref<engine::SceneObject>> reviewUnitButtons;
    std::shared_ptr<ZestLib::ILaunchable> selectedActivity;
    ZestLib::Guid activityID;
    int unitNumber = 0;
    std::string currentInteractionCode;
    engine::Json currentArgs;

    static std::vector<Section> BuildSections(int unitNumber);
    void RefreshSession(const Unit& unit);
    void PlayFirstMissingAnimation(engine::SceneObject* StartPosition);
    void InitScrollBars();
    void ResetSelected() { selectedUnit.reset(); }
    void LaunchActivity();

    /// The buttons the last refresh found newly available.
    const std::vector<engine::Ref<engine::SceneObject>>& MissingActivities() const { return _missingActivities; }

protected:
    void Start() override;

private:
    void RefreshActivity(const std::vector<std::shared_ptr<ZestLib::ILaunchable>>& activities, engine::SceneObject* container);
    void ChooseUnit(const Unit& unit);
    /// The progress entry for the item's activity in that unit; null without one.
    ZestLib::StudentSessionActivity* Entry(const std::string& activityGuid, int unit) const;

    std::vector<engine::Ref<engine::SceneObject>> _missingActivities;
    /// The activity template's scale before any refresh scaled it.
    std::optional<engine::Vector3> baseScale_;
};

} // namespace Tessel::ReviewMode
