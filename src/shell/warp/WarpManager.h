// WarpManager: the warp menu's model: every target by interaction code, its course instances and their
// units, the selection, and the request to launch it.
#pragma once

#include "shell/warp/WarpActivity.h"

#include "foundation/helpers/Guid.h"
#include "foundation/managers/ManagerBehaviour.h"

#include "engine/core/Event.h"
#include "engine/reflect/Value.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct Unit;

struct GuidLess {
    bool operator()(const Guid& a, const Guid& b) const { return a.bytes < b.bytes; }
};

/// The scene binds its lists and texts to the members and its buttons to the operations, and answers
/// onWarpRequested by launching the selection; nothing here opens a scene.
class WarpManager : public ManagerBehaviour<WarpManager> {
public:
    static constexpr const char* LastWarpSelectionPref = "LastWarpSelection";
    static constexpr const char* WarpLimiterFile = "WarpLimiter.txt";
    /// The screens that are no course activity, always in the menu.
    static constexpr std::array<std::string_view, 9> FixedEntries{
        "RadiVeDurid", "InfiniteMap", "RudId", "SurfingZize", "VaduverEzuvuvo",
        "Beehive",     "ReviewMode",  "PictureTime", "Level3EndCelebration"};

    engine::SceneEvent<> onSelectionChanged;
    engine::SceneEvent<> onWarpRequested;

    std::map<Guid, std::string, GuidLess> CourseLocations;
    std::map<Guid, std::string, GuidLess> InstanceDescriptions;

    std::shared_ptr<WarpActivity> selectedActivity;
    /// The empty GUID while no instance is selected.
    Guid selectedActivityID;
    /// Points into the student course, which lives for the rest of the process.
    const Unit* selectedUnit = nullptr;

    void Awake() override;
    void Update() override;

    const std::vector<std::shared_ptr<WarpActivity>>& Activities() const { return activities_; }
    /// The selected entry's own list; null before the first selection.
    const std::vector<Guid>* ActivityInstances() const { return selectedActivity ? &selectedActivity->InstanceIDs : nullptr; }
    /// Sorted by number; none until an instance is selected.
    const std::optional<std::vector<const Unit*>>& Units() const { return units_; }
    void SetUnits(std::optional<std::vector<const Unit*>> units);

    /// The lists as the scene's list templates read them; remade only when they change.
    const engine::reflect::Value& ActivitiesValue() const { return activitiesValue_; }
    const engine::reflect::Value& ActivityInstancesValue() const { return instancesValue_; }
    const engine::reflect::Value& UnitsValue() const { return unitsValue_; }

    bool nonCourseActivity() const;
    bool IsSelectionValid() const;
    /// Made again at every change of the selection, so a text bound to it costs nothing per frame.
    const std::string& SelectionSummary() const { return summary_; }
    std::string GetInstanceDescription(const Guid& activityID) const;
    bool IsInstanceSelected(const Guid& activityID) const { return activityID == selectedActivityID; }

    /// The entry, instance or unit a list row stands for: given a row object, the override source of the
    /// first binding on it or below it; given anything else (a list element), that value itself.
    void ActivitySelected(const engine::reflect::Value& selected);
    void ActivityInstanceSelected(const engine::reflect::Value& selected);
    void UnitSelected(const engine::reflect::Value& selected);

    void SelectActivity(std::shared_ptr<WarpActivity> entry);
    void SelectInstance(const Guid& activityID);
    /// The instance and its unit (none when the activity lacks it); onSelectionChanged three times. An ID
    /// that no entry holds leaves the selection empty and is logged.
    void SetWarpSelection(const Guid& activityID, int unitNumber);
    /// Stores the selection under LastWarpSelection and raises onWarpRequested; an instance without a unit
    /// does nothing.
    void WarpRequested();
    void WarpTo(const Guid& activityID, int unitNumber);

    void LoadActivities();
    void LoadLastSelection();
    /// Developer builds only: the entries named by the lines of WarpLimiter.txt in the data folder.
    void ApplyWarpLimiter();

private:
    void AddActivityToMenu(const std::string& interactionCode, const std::optional<Guid>& activityID,
                           const std::string& courseLocation);
    void ClearSelection();
    std::string ComposeSummary() const;
    /// The summary made again, then onSelectionChanged.
    void SelectionChanged();
    void RefreshUnitsValue();
    void RefreshActivitiesValue();

    std::vector<std::shared_ptr<WarpActivity>> activities_;
    std::optional<std::vector<const Unit*>> units_;
    engine::reflect::Value activitiesValue_;
    engine::reflect::Value unitsValue_;
    engine::reflect::Value instancesValue_;
    std::string summary_;
};

/// True when the description is present and, blanks removed, not the interaction code in any case.
bool IsHelpfulDescription(const std::optional<std::string>& description, std::string_view interactionCode);

} // namespace ZestLib
