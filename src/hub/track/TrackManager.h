// TrackManager: keeps the endless road a short chain of pieces, exchanging the leftmost for a new random one
// at the right once it has left the view.
#pragma once

#include "hub/track/TrackPiece.h"
#include "hub/track/TrackPieceValue.h"

#include <string>
#include <vector>

namespace InfiniteMap {

class TrackManager : public engine::Behaviour {
public:
    /// When it holds a piece, the chain starts with it.
    engine::Ref<TrackPieceValue> PreInstantiatedTrackPiece;
    /// The pieces drawn from; the first also starts the chain without a pre-instantiated piece.
    std::vector<engine::Ref<TrackPiece>> trackPieceTemplates;
    /// Template resources built as (inactive) children of this object and added to the templates, so
    /// pieces kept as files serve like pieces of the scene.
    std::vector<std::string> trackPieceTemplateResources;

    TrackPiece* TailPiece() const { return _tailPiece.Get(); }
    TrackPiece* HeadPiece() const { return _headPiece.Get(); }

    /// Builds the start chain: the first piece and one random piece without obstacles.
    void Initialize();
    /// Joins piece at the tail (it becomes a child of this object and the new tail).
    void AddTrackPiece(TrackPiece* piece);
    /// Joins a new random piece, obstacles allowed.
    void AddRandomTrackPiece();
    /// A new active copy of a random template under this object, or null without templates.
    TrackPiece* SpawnRandomTrackPiece(bool spawnWithRoadObstacles);

    void Awake() override;
    void Update() override;

private:
    engine::Ref<TrackPiece> _headPiece, _tailPiece;
    // Indices into usable_ by incline, made once at Initialize so a draw needs no search.
    std::vector<engine::Ref<TrackPiece>> usable_;
    std::vector<int> upwards_, downwards_;
    bool warnedNoCamera_ = false;
};

} // namespace InfiniteMap
