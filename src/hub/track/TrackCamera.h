// TrackCamera: the camera whose height decides whether the road climbs or descends next.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

#include "engine/camera/Camera.h"

class TrackCamera : public ZestLib::ManagerBehaviour<TrackCamera> {
public:
    engine::Ref<engine::Camera> Camera;
};
