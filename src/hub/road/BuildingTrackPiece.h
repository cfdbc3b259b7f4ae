// BuildingTrackPiece: a placed building and the road piece it stands on.
#pragma once

#include "hub/road/Building.h"
#include "hub/track/TrackPiece.h"

namespace InfiniteMap {

struct BuildingTrackPiece {
    ::Building* Building = nullptr;
    InfiniteMap::TrackPiece* TrackPiece = nullptr;
};

} // namespace InfiniteMap
