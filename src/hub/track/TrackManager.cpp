/*
 * The road is a chain linked through NextPiece from _headPiece to _tailPiece. Awake adds the
 * resource templates, and Initialize, which has to come after it to see them, sorts out the usable
 * ones and lays the first pieces. From then on Update removes the head once it is out of view and
 * joins a new piece at the tail. Until there is a head, Update does nothing.
 */
#include "hub/track/TrackManager.h"

#include "hub/track/TrackCamera.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"
#include "widgets/camera/FollowCameraTag.h"

namespace InfiniteMap {

namespace {
// Below 0 the next piece should climb and above 20 it should descend; from 0 to 20 any usable
// piece may come.
constexpr float kLowCamera = 0;
constexpr float kHighCamera = 20;
} // namespace

void TrackManager::Awake() {
    for (const std::string& name : trackPieceTemplateResources) {
        engine::SceneObject* built = engine::scene::InstantiateTemplate(*GetWorld(), name, Owner());
        TrackPiece* piece = built ? built->GetComponent<TrackPiece>() : nullptr;
        if (!piece) {
            engine::Debug::LogError("The track piece template \"" + name + "\" was not found.", this);
            // An object that was built but has no TrackPiece would otherwise stay behind as a
            // child.
            if (built) GetWorld()->Destroy(built);
            continue;
        }
        // A template is there to be copied, so it must not show up as part of the road.
        built->SetActive(false);
        trackPieceTemplates.emplace_back(piece);
    }
}

void TrackManager::Initialize() {
    if (trackPieceTemplates.empty()) {
        engine::Debug::LogError("No template track pieces can be found: " + ZestLib::TransformExtensions::GetFullPath(Owner()), this);
        return;
    }
    // Emptied first, so that calling Initialize again does not enter templates twice or leave
    // stale indices.
    usable_.clear();
    upwards_.clear();
    downwards_.clear();
    for (const auto& ref : trackPieceTemplates) {
        TrackPiece* t = ref.Get();
        if (!t) continue;
        // Templates that live under another parent keep their active state.
        if (t->Owner()->IsChildOf(Owner())) t->Owner()->SetActive(false);
        t->Initialize();
        // A piece with one glue point or none can never leave the view by its tail: the road would stop.
        if (t->GetGluePoints().size() < 2) {
            engine::Debug::LogError("The track piece template " + t->Owner()->Name() + " has fewer than two glue points and is left out.", t);
            continue;
        }
        // The position the template is about to take in usable_; skipped templates leave no gap,
        // so it can differ from the index in trackPieceTemplates.
        const int index = static_cast<int>(usable_.size());
        usable_.emplace_back(t);
        if (t->GetInclineType() == InclineType::Upwards) upwards_.push_back(index);
        if (t->GetInclineType() == InclineType::Downwards) downwards_.push_back(index);
    }

    TrackPiece* first = PreInstantiatedTrackPiece ? PreInstantiatedTrackPiece->TrackPiece.Get() : nullptr;
    if (!first) {
        TrackPiece* t = usable_.empty() ? nullptr : usable_.front().Get();
        if (!t) {
            engine::Debug::LogError("No template track pieces can be found: " + ZestLib::TransformExtensions::GetFullPath(Owner()), this);
            return;
        }
        engine::SceneObject* copy = engine::Instantiate(t->Owner());
        first = copy->GetComponent<TrackPiece>();
        // The road starts on this piece, so it is kept free of obstacles, like the second one
        // below.
        first->allowRoadObstacles = false;
    }

    // A repeated call replaces the old ends of the chain but spares the piece that is about to
    // start the new one.
    if (TrackPiece* tail = _tailPiece.Get(); tail && tail != first) GetWorld()->Destroy(tail->Owner());
    if (TrackPiece* head = _headPiece.Get(); head && head != first) GetWorld()->Destroy(head->Owner());

    _headPiece.Reset(first);
    engine::Transform* firstTransform = first->Owner()->GetTransform();
    // The first piece must stand in its final place before the next is attached, because attaching
    // measures from its tail point.
    firstTransform->SetPosition(Owner()->GetTransform()->Position());
    firstTransform->SetParent(Owner()->GetTransform(), true);

    TrackPiece* next = SpawnRandomTrackPiece(false);
    // If no second piece could be made, the first is head and tail at once.
    _tailPiece.Reset(next ? next : first);
    if (next) first->AttachToTail(next);
    first->Owner()->SetActive(true);
    if (next) next->Owner()->SetActive(true);
}

TrackPiece* TrackManager::SpawnRandomTrackPiece(bool spawnWithRoadObstacles) {
    if (usable_.empty()) {
        engine::Debug::LogError("No back up piece was found.", this);
        return nullptr;
    }
    const std::vector<int>* candidates = nullptr;
    // Without a track camera candidates stays null and the height plays no part in the draw.
    if (TrackCamera* holder = TrackCamera::Instance(); holder && holder->Camera) {
        const float y = holder->Camera->Owner()->GetTransform()->Position().y;
        if (y < kLowCamera) candidates = &upwards_;
        else if (y > kHighCamera) candidates = &downwards_;
    }
    int index;
    // An empty incline list falls back to all usable pieces: with the camera at 25 and no
    // descending template, the road still goes on.
    if (candidates && !candidates->empty())
        index = (*candidates)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates->size())))];
    else
        index = engine::Random::Range(0, static_cast<int>(usable_.size()));
    TrackPiece* t = usable_[static_cast<std::size_t>(index)].Get();
    // The reference was good at Initialize, but its template may have gone since.
    if (!t) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(t->Owner(), Owner());
    auto* piece = copy->GetComponent<TrackPiece>();
    // Decided on the copy: the template keeps its own choice for the pieces drawn after.
    piece->allowRoadObstacles = t->allowRoadObstacles && spawnWithRoadObstacles;
    copy->SetActive(true);
    return piece;
}

void TrackManager::AddTrackPiece(TrackPiece* piece) {
    if (!piece) return;
    // Keeps the world position while changing the parent; AttachToTail then moves the piece into
    // place.
    piece->Owner()->GetTransform()->SetParent(Owner()->GetTransform(), true);
    if (TrackPiece* tail = _tailPiece.Get()) tail->AttachToTail(piece);
    _tailPiece.Reset(piece);
    // The first piece added to an empty chain becomes its head as well as its tail.
    if (!_headPiece) _headPiece.Reset(piece);
}

void TrackManager::AddRandomTrackPiece() { AddTrackPiece(SpawnRandomTrackPiece(true)); }

void TrackManager::Update() {
    TrackPiece* head = _headPiece.Get();
    if (!head) return;
    if (!FollowCameraTag::Camera()) {
        // Warns once, not in every frame.
        if (!warnedNoCamera_) engine::Debug::LogWarning("The road does not scroll: no camera is tagged as the follow camera.", this);
        warnedNoCamera_ = true;
        return;
    }
    if (!head->OutOfView()) return;
    // The link has to be read before the head is destroyed, since it is the way to the rest of the
    // chain.
    _headPiece = head->NextPiece;
    GetWorld()->Destroy(head->Owner());
    // One piece goes and one comes, so the chain keeps its length as long as a new piece can be
    // made. At most one piece is exchanged per update.
    AddRandomTrackPiece();
}

} // namespace InfiniteMap

ZS_REFLECT(InfiniteMap::TrackManager) {
    using T = InfiniteMap::TrackManager;
    type.Base<engine::Behaviour>()
        .Field("PreInstantiatedTrackPiece", &T::PreInstantiatedTrackPiece)
        .Field("trackPieceTemplates", &T::trackPieceTemplates)
        .Field("trackPieceTemplateResources", &T::trackPieceTemplateResources)
        .Property("TailPiece", &T::TailPiece)
        .Method("Initialize", &T::Initialize)
        .Method("AddTrackPiece", static_cast<void (T::*)(InfiniteMap::TrackPiece*)>(&T::AddTrackPiece))
        .Method("AddRandomTrackPiece", &T::AddRandomTrackPiece)
        .Method("SpawnRandomTrackPiece", &T::SpawnRandomTrackPiece);
}
