/*
 * Registers the component's single field with reflection, after the fields of its base.
 */
#include "hub/track/TrackPieceValue.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(InfiniteMap::TrackPieceValue) {
    type.Base<engine::Behaviour>().Field("TrackPiece", &InfiniteMap::TrackPieceValue::TrackPiece);
}
