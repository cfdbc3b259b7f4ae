/*
 * Registers the holder and exposes its camera reference.
 */
#include "hub/track/TrackCamera.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(TrackCamera) { type.Base<engine::Behaviour>().Field("Camera", &TrackCamera::Camera); }
