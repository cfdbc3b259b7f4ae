// RoadMenuLogic: one visit of the road: after 10 to 14 s of driving it places the next lesson's building (or
// the end of the day's lessons), stops the car at it, zooms onto it, hints at a tap and reports the tap.
// The building last tapped is kept per student, so the next visit starts at it.
#pragma once

#include "hub/road/Building.h"
#include "hub/road/BuildingLocationTrackPiece.h"
#include "hub/road/BuildingTrackPiece.h"
#include "hub/road/FollowCameraWithBorder.h"
#include "hub/road/RoadMenuResumeData.h"
#include "hub/track/TrackManager.h"
#include "hub/track/TrackPieceValue.h"

#include "scripting/bindings/Binding.h"

#include "foundation/managers/ManagerBehaviour.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CarControl;

namespace ZestLib {
class StudentSessionManager;
}

namespace InfiniteMap {

class RoadMenuLogic : public ZestLib::ManagerBehaviour<RoadMenuLogic> {
public:
    static constexpr std::string_view kBeehiveBuilding = "BeehiveBuilding";
    static constexpr std::string_view kEndOfSessionPrefix = "EndOfSession_";
    static constexpr std::string_view kGenericEndOfSession = "EndOfSession_Generic";
    /// The pack's building for a name that has neither a building nor a generic one.
    static constexpr std::string_view kPlaceholderBuilding = "Building_Placeholder";
    /// Developer setting: holding space places the lesson building at once (developer builds only).
    static constexpr const char* kSpacePlacesBuildingSetting = "spaceKeyPlacesBuilding";
    static constexpr float kHintDelay = 5;
    static constexpr float kCameraMoveSeconds = 1;

    engine::Ref<ZestLib::StringValue> EnvironmentParam;
    engine::Ref<ZestLib::StringValue> LessonNameParam;
    engine::Ref<ZestLib::BoolValue> BeehiveAvailableParam;
    engine::Ref<ZestLib::BoolValue> BeehiveSelectedResult;
    /// The car objects; the current car is the one on its top selection.
    engine::Ref<ZestLib::Selector> Cars;
    engine::Ref<TrackManager> trackManager;
    /// Receives the building piece a resumed road begins with.
    engine::Ref<TrackPieceValue> FirstTrackPiece;
    engine::Ref<BuildingLocationTrackPiece> buildingTrackPieceTemplate;
    /// Used when no building of the requested name exists.
    std::vector<engine::Ref<Building>> genericBuildings;
    /// Template resources built as inactive children at Awake: the building piece (when the reference is
    /// unset) and further generic buildings.
    std::string buildingTrackPieceTemplateResource;
    std::vector<std::string> genericBuildingResources;
    engine::Ref<FollowCameraWithBorder> followCamera;
    engine::SceneEvent<> arrivedAtBuilding;
    engine::SceneEvent<> buildingClicked;

    /// Seconds driven towards the next building.
    float elapsedTime = 0;

    float TargetTime() const { return _targetTime; }
    bool IsWaitingForCar() const { return _waitingForCarToArriveAtBuilding; }
    bool IsAtBuilding() const { return _atBuilding; }
    float BuildingHintTimer() const { return _buildingHintTimer; }
    Building* CurrentBuilding() const { return _currentBuilding.Get(); }
    const std::optional<std::string>& ClickedBuildingName() const { return _clickedBuildingName; }
    const std::string& EnvironmentName() const { return _environmentName; }
    /// The CarControl of the Cars selector's top selection, or null.
    CarControl* CurrentCar() const;

    /// Starts a visit: resumes from the stored record and draws the driving time.
    void Initialize();
    /// Places the beehive building, without stopping the car, when it is offered.
    void CheckBeehiveAvailable();
    /// The sequence's next thumbnail onto the current building, else into LessonNameParam.
    void RefreshCurrentBuilding();

    /// A copy of the building piece under the track manager with the named building on it (a fallback
    /// building when the name has none); nullopt when not even the placeholder exists.
    std::optional<BuildingTrackPiece> BuildBuildingTrackPiece(const std::string& name);
    /// Joins the building's piece at the road's tail and makes it current; false when none was built.
    bool CreateBuilding(const std::string& name, bool stopTheCar);
    /// The lesson building, or the end-of-session one when the day's lessons are over.
    void CreateLessonBuilding();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Resume(const RoadMenuResumeData& record);
    void ArriveAtBuilding(CarControl& car, Building& building);
    void OnBuildingClicked(const std::string& name);
    /// The building template for the name, built under parent: its own resource, else the fallbacks.
    engine::SceneObject* MakeBuilding(const std::string& name, engine::SceneObject* parent);

    float _targetTime = 0;
    bool _waitingForCarToArriveAtBuilding = false;
    float _buildingHintTimer = 0;
    bool _atBuilding = false;
    engine::Ref<Building> _currentBuilding;
    float _detectRange = 0;
    std::optional<std::string> _clickedBuildingName;
    std::string _environmentName;
    engine::Ref<ZestLib::StudentSessionManager> sessions_;
    bool spacePlacesBuilding_ = false;
};

} // namespace InfiniteMap
