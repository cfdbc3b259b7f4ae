// TrackPieceValue: holds one track piece, the piece a road starts with when it resumes at a building.
#pragma once

#include "hub/track/TrackPiece.h"

namespace InfiniteMap {

class TrackPieceValue : public engine::Behaviour {
public:
    engine::Ref<::InfiniteMap::TrackPiece> TrackPiece;
};

} // namespace InfiniteMap
