// PreloadedArtifacts: tells the scene's bindings when the car and avatar records have both been read.
#pragma once

#include "engine/core/Component.h"

class PreloadedArtifacts : public engine::Behaviour {
public:
    bool RequiredDataReceived() const;
};
