/*
 * Runs the road between lessons: the car drives for a random time, a building is added to the
 * track, the car pulls up, and a tap reports the choice. Update steps through this with
 * _currentBuilding, _waitingForCarToArriveAtBuilding and _atBuilding as its state. CreateBuilding
 * sets the first two, ArriveAtBuilding turns waiting into being there, and OnBuildingClicked ends
 * the stay. Awake prepares the templates that placements copy, so it has to run before Initialize,
 * whose Resume may already place a building. OnDestroy writes the record for a later visit.
 */
#include "hub/road/RoadMenuLogic.h"

#include "hub/car/CarControl.h"
#include "hub/road/RoadMenuResumeHelper.h"
#include "hub/road/ZoomCamera.h"
#include "hub/usage/DailyUsageManager.h"

#include "learning/progress/StudentActivitySequenceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSource.h"
#include "engine/storage/Settings.h"
#include "engine/tween/TweenRunner.h"

namespace InfiniteMap {
namespace {

// The upper end is left out of the draw, so the target is a whole number of seconds from 10 to 14.
constexpr int kShortestDrive = 10;
constexpr int kLongestDriveExclusive = 15;
constexpr float kMovingSpeed = 1;
constexpr float kMaxArrivalReach = 2.4f;

/// A template resource built under parent and switched off, as a template to copy; null (logged) when the
/// file or its component is missing.
template <class T>
T* InactiveTemplate(engine::World& world, const std::string& name, engine::SceneObject* parent, const engine::Object* context) {
    engine::SceneObject* built = engine::scene::InstantiateTemplate(world, name, parent);
    T* found = built ? built->GetComponent<T>() : nullptr;
    if (!found) {
        engine::Debug::LogError("The road template \"" + name + "\" was not found.", context);
        // An object that was built but lacks the component is removed, so it does not stay under
        // the parent.
        if (built) world.Destroy(built);
        return nullptr;
    }
    built->SetActive(false);
    return found;
}

bool HasTemplate(std::string_view name) { return engine::scene::ReadTemplateText(name).has_value(); }

} // namespace

void RoadMenuLogic::Awake() {
    sessions_.Reset(ZestLib::StudentSessionManager::Instance());
    // Placing a building with the space bar takes both a developer build and the setting.
    spacePlacesBuilding_ = engine::Platform::Facts().developerBuild && engine::Settings::Bool(kSpacePlacesBuildingSetting, false);
    // A template set in the scene wins; the resource is built only when there is none.
    if (!buildingTrackPieceTemplate && !buildingTrackPieceTemplateResource.empty())
        buildingTrackPieceTemplate.Reset(
            InactiveTemplate<BuildingLocationTrackPiece>(*GetWorld(), buildingTrackPieceTemplateResource, Owner(), this));
    // A name that fails is logged and left out, and the others still serve.
    for (const std::string& name : genericBuildingResources)
        if (Building* b = InactiveTemplate<Building>(*GetWorld(), name, Owner(), this)) genericBuildings.emplace_back(b);
}

// Null when there is no selector, no selection or no CarControl on the selected object, so callers
// have to test it.
CarControl* RoadMenuLogic::CurrentCar() const {
    const ZestLib::Selector* cars = Cars.Get();
    engine::Component* top = cars ? cars->TopSelection() : nullptr;
    return top ? top->Owner()->GetComponent<CarControl>() : nullptr;
}

void RoadMenuLogic::Initialize() {
    if (auto* helper = RoadMenuResumeHelper::Instance())
        if (const auto record = helper->GetResumeData()) Resume(*record);
    // Read after Resume, which may just have put the earlier visit's environment into the
    // parameter.
    _environmentName = EnvironmentParam && EnvironmentParam->value ? *EnvironmentParam->value : std::string();
    _targetTime = static_cast<float>(engine::Random::Range(kShortestDrive, kLongestDriveExclusive));
}

void RoadMenuLogic::Resume(const RoadMenuResumeData& record) {
    if (record.EnvironmentName && EnvironmentParam) EnvironmentParam->SetValue(*record.EnvironmentName);
    // An end-of-session building is not put back; only the environment is restored.
    if (!record.BuildingName || record.BuildingName->find(kEndOfSessionPrefix) != std::string::npos) return;
    const auto piece = BuildBuildingTrackPiece(*record.BuildingName);
    if (!piece) return;
    // The piece becomes the start of the road. It is not made _currentBuilding, so Update counts
    // driving time towards a new building as usual.
    if (FirstTrackPiece) FirstTrackPiece->TrackPiece.Reset(piece->TrackPiece);
    const engine::Transform* exit = piece->Building->Exit.Get();
    if (!exit || !Cars) return;
    const engine::Vector3 at = exit->Position();
    // Every car below the selector is moved, not just the selected one, so whichever is chosen
    // starts at the exit.
    for (const auto& child : Cars->Owner()->Children()) {
        const CarControl* car = child->GetComponent<CarControl>();
        if (!car || !car->leftEdge || !car->nadir) continue;
        engine::Transform* t = child->GetTransform();
        const engine::Vector3 p = t->Position();
        // Shifts the car so that its left edge meets the exit's x and its nadir the exit's y. With
        // the exit at x = 20, a car at 5 whose left edge is at 3 goes to 22.
        t->SetPosition({at.x + (p.x - car->leftEdge->Position().x), at.y + (p.y - car->nadir->Position().y), p.z});
    }
}

void RoadMenuLogic::CheckBeehiveAvailable() {
    // With false the car is not made to stop, so neither arrival nor hint follows. The building
    // still fills _currentBuilding, which keeps Update from placing a lesson building.
    if (BeehiveAvailableParam && BeehiveAvailableParam->value) CreateBuilding(std::string(kBeehiveBuilding), false);
}

void RoadMenuLogic::RefreshCurrentBuilding() {
    auto* sequences = ZestLib::StudentActivitySequenceManager::Instance();
    const std::optional<std::string> thumbnail = sequences ? sequences->NextActivityThumbnail() : std::nullopt;
    if (!thumbnail) return;
    // A standing building changes its picture at once. Otherwise the name waits in the parameter,
    // where CreateLessonBuilding reads it.
    if (Building* building = _currentBuilding.Get())
        building->Refresh(*thumbnail);
    else if (LessonNameParam)
        LessonNameParam->SetValue(*thumbnail);
}

// Goes from the exact name to the generic kinds and last to the placeholder. The result can be
// null, which BuildBuildingTrackPiece handles.
engine::SceneObject* RoadMenuLogic::MakeBuilding(const std::string& name, engine::SceneObject* parent) {
    engine::World& world = *GetWorld();
    if (HasTemplate(name)) return engine::scene::InstantiateTemplate(world, name, parent);
    if (name.find("EndOfSession") != std::string::npos) {
        if (HasTemplate(kGenericEndOfSession)) return engine::scene::InstantiateTemplate(world, kGenericEndOfSession, parent);
    } else {
        // References whose building is gone are dropped before the draw, so the random index meets
        // an existing one.
        std::vector<Building*> generics;
        for (const auto& ref : genericBuildings)
            if (Building* b = ref.Get()) generics.push_back(b);
        if (!generics.empty()) {
            Building* chosen = generics[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(generics.size())))];
            engine::SceneObject* copy = engine::Instantiate(chosen->Owner(), parent);
            // The templates from InactiveTemplate are switched off, so a copy of one has to be
            // switched on.
            copy->SetActive(true);
            return copy;
        }
    }
    engine::Debug::LogWarning("No building for \"" + name + "\": the placeholder building stands in.", this);
    if (HasTemplate(kPlaceholderBuilding)) return engine::scene::InstantiateTemplate(world, kPlaceholderBuilding, parent);
    return nullptr;
}

std::optional<BuildingTrackPiece> RoadMenuLogic::BuildBuildingTrackPiece(const std::string& name) {
    BuildingLocationTrackPiece* source = buildingTrackPieceTemplate.Get();
    TrackManager* track = trackManager.Get();
    if (!source || !track) {
        engine::Debug::LogError("The road menu needs its building piece template and its track manager.", this);
        return std::nullopt;
    }
    // Done on the template ahead of the copy, so the copy is taken from an initialised piece.
    if (TrackPiece* piece = source->trackPiece.Get()) piece->Initialize();
    engine::SceneObject* copy = engine::Instantiate(source->Owner(), track->Owner());
    // Active before the building goes on it, so the building wakes before it is set up.
    copy->SetActive(true);
    // Needs no null test: the copied object is the one that holds this component.
    auto* location = copy->GetComponent<BuildingLocationTrackPiece>();
    TrackPiece* piece = location->trackPiece.Get();
    engine::Transform* spot = location->buildingLocation.Get();
    // Without a spot the building hangs directly on the copied piece.
    engine::SceneObject* made = MakeBuilding(name, spot ? spot->Owner() : copy);
    Building* building = made ? made->GetComponent<Building>() : nullptr;
    if (!building || !piece) {
        engine::Debug::LogError("No building could be placed for \"" + name + "\".", this);
        GetWorld()->Destroy(copy);
        // Destroying the copy takes its children along, so the building is destroyed separately
        // only when it is not below the copy.
        if (made && !made->IsChildOf(copy)) GetWorld()->Destroy(made);
        return std::nullopt;
    }
    // Brings the glue point, not the building's own origin, to the spot: a glue point at (2, 1, 0)
    // puts the building at (-2, -1, 0).
    if (const engine::Transform* glue = building->LocationGluePoint.Get())
        made->GetTransform()->SetLocalPosition(-glue->LocalPosition());
    building->Initialize(name);
    // No cone where the car stops or, on a resumed road, stands.
    piece->allowRoadObstacles = false;
    return BuildingTrackPiece{building, piece};
}

bool RoadMenuLogic::CreateBuilding(const std::string& name, bool stopTheCar) {
    const auto placed = BuildBuildingTrackPiece(name);
    if (!placed) return false;
    // trackManager is known to be set here, because BuildBuildingTrackPiece returns nothing
    // without it.
    trackManager->AddTrackPiece(placed->TrackPiece);
    _currentBuilding.Reset(placed->Building);
    // The name is captured by value, since the tap comes long after this call has returned.
    placed->Building->onClick.Add(this, [this, name] { OnBuildingClicked(name); });
    _waitingForCarToArriveAtBuilding = stopTheCar;
    return true;
}

void RoadMenuLogic::CreateLessonBuilding() {
    const ZestLib::DailyUsageManager* usage = ZestLib::DailyUsageManager::Instance();
    const ZestLib::StudentActivitySequenceManager* sequences = ZestLib::StudentActivitySequenceManager::Instance();
    // Either a met daily usage or an exhausted course ends the session; a missing manager counts
    // as neither.
    const bool over = (usage && usage->IsUsageMet()) || (sequences && sequences->IsCourseExhausted());
    auto text = [](const engine::Ref<ZestLib::StringValue>& param) {
        return param && param->value ? *param->value : std::string();
    };
    // The prefix is also what Resume looks for when it leaves such a building out.
    const std::string name = over ? std::string(kEndOfSessionPrefix) + text(EnvironmentParam) : text(LessonNameParam);
    // Nothing could be placed: drive on and try again after another stretch.
    if (!CreateBuilding(name, true)) elapsedTime = 0;
}

void RoadMenuLogic::Update() {
    CarControl* car = CurrentCar();
    if (car && !_currentBuilding) {
        // Dragging counts as driving at any speed. Time spent standing does not count, so a car
        // left alone never brings up a building by the timer.
        const bool moving = car->currentSpeed > kMovingSpeed || car->accelerationState == "Drag";
        if (moving) elapsedTime += engine::Time::DeltaTime();
        if (elapsedTime > _targetTime || (spacePlacesBuilding_ && engine::Input::GetKey(engine::KeyCode::Space))) CreateLessonBuilding();
    }

    Building* building = _currentBuilding.Get();
    if (_waitingForCarToArriveAtBuilding && building && car && building->Entrance && car->rightEdge) {
        const float height = followCamera ? followCamera->distanceFromGround() : 0;
        // The higher the rig, the earlier the arrival: a height of 3 adds 1.5 to the range, while
        // a height of 6 would add 3 and is held at 2.4.
        const float reach = _detectRange + engine::Mathf::Clamp(0.5f * height, 0.0f, kMaxArrivalReach);
        // The gap is signed, so a car already past the entrance arrives as well.
        if (building->Entrance->Position().x - car->rightEdge->Position().x < reach) ArriveAtBuilding(*car, *building);
    }

    if (_atBuilding) {
        _buildingHintTimer += engine::Time::DeltaTime();
        // The timer is not reset here, so sparkles that have run out are started again for as long
        // as the car waits.
        if (building && _buildingHintTimer > kHintDelay && !building->IsHintShowing()) building->ShowHint();
    }
}

void RoadMenuLogic::ArriveAtBuilding(CarControl& car, Building& building) {
    engine::Debug::Log("enter a building", this);
    car._overrideDestination = building.Entrance;
    arrivedAtBuilding.Invoke();
    building.HandleCarArrival(car.Owner());
    // Cleared so that Update does not run the arrival again on the next frame.
    _waitingForCarToArriveAtBuilding = false;
    _atBuilding = true;
    _buildingHintTimer = 0;
    FollowCameraWithBorder* rig = followCamera.Get();
    // The arrival is complete without a rig; only the camera's part is skipped.
    if (!rig) return;
    if (ZoomCamera* zoom = rig->GetComponentInChildren<ZoomCamera>()) {
        // Disabled before the level is set, so that the building's zoom is the one that stands.
        if (auto* binding = zoom->GetComponent<ZestLib::Binding>()) binding->SetEnabled(false);
        zoom->targetLevel = building.cameraZoomLevel;
    }
    // The rig stops following, since moving it would also shift the camera below it during the
    // tween.
    rig->SetEnabled(false);
    if (engine::Camera* camera = rig->GetComponentInChildren<engine::Camera>()) {
        engine::SceneObject* moved = camera->Owner();
        const engine::Vector3 to = building.Owner()->GetTransform()->Position();
        // x and y go to the building, while z stays the camera's own, so its depth does not
        // change.
        engine::TweenRunner::Of(*GetWorld()).Move(moved, {to.x, to.y, moved->GetTransform()->Position().z}, kCameraMoveSeconds);
    }
}

void RoadMenuLogic::OnBuildingClicked(const std::string& name) {
    _clickedBuildingName = name;
    // Ends the hint timing in Update. _currentBuilding stays set, so no further building is placed
    // after the tap.
    _atBuilding = false;
    // Set before buildingClicked is invoked, so its listeners find the result in place.
    if (BeehiveSelectedResult) BeehiveSelectedResult->SetValue(name == kBeehiveBuilding);
    engine::Trace::Line("buildingClicked: " + name);
    buildingClicked.Invoke();
}

// The record goes under a key made from the session, so without a session nothing is written.
void RoadMenuLogic::OnDestroy() {
    const ZestLib::StudentSessionManager* sessions = sessions_.Get();
    const auto session = sessions ? sessions->Session() : nullptr;
    if (!session) return;
    // A visit that never started knows no environment: null, so the next one keeps its own.
    std::optional<std::string> environment;
    if (!_environmentName.empty()) environment = _environmentName;
    RoadMenuResumeHelper::Write(RoadMenuResumeHelper::KeyFor(session.get()), RoadMenuResumeData{environment, _clickedBuildingName});
}

} // namespace InfiniteMap

ZS_REFLECT(InfiniteMap::RoadMenuLogic) {
    using T = InfiniteMap::RoadMenuLogic;
    type.Base<engine::Behaviour>()
        .Field("EnvironmentParam", &T::EnvironmentParam)
        .Field("LessonNameParam", &T::LessonNameParam)
        .Field("BeehiveAvailableParam", &T::BeehiveAvailableParam)
        .Field("BeehiveSelectedResult", &T::BeehiveSelectedResult)
        .Field("Cars", &T::Cars)
        .Field("trackManager", &T::trackManager)
        .Field("FirstTrackPiece", &T::FirstTrackPiece)
        .Field("buildingTrackPieceTemplate", &T::buildingTrackPieceTemplate)
        .Field("genericBuildings", &T::genericBuildings)
        .Field("buildingTrackPieceTemplateResource", &T::buildingTrackPieceTemplateResource)
        .Field("genericBuildingResources", &T::genericBuildingResources)
        .Field("followCamera", &T::followCamera)
        .Field("arrivedAtBuilding", &T::arrivedAtBuilding)
        .Field("buildingClicked", &T::buildingClicked)
        .Field("elapsedTime", &T::elapsedTime)
        .Property("TargetTime", &T::TargetTime)
        .Property("IsAtBuilding", &T::IsAtBuilding)
        .Property("CurrentBuilding", &T::CurrentBuilding)
        .Method("Initialize", &T::Initialize)
        .Method("CheckBeehiveAvailable", &T::CheckBeehiveAvailable)
        .Method("RefreshCurrentBuilding", &T::RefreshCurrentBuilding);
}
