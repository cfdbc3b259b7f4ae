/*
 * Registers the building's spot and its road piece as fields reflection can reach.
 */
#include "hub/road/BuildingLocationTrackPiece.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(BuildingLocationTrackPiece) {
    using T = BuildingLocationTrackPiece;
    type.Base<engine::Behaviour>().Field("buildingLocation", &T::buildingLocation).Field("trackPiece", &T::trackPiece);
}
