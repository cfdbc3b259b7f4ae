// GetMicPermission: asks for the microphone when it starts, without waiting for the answer.
#pragma once

#include "engine/core/Component.h"

class GetMicPermission : public engine::Behaviour {
protected:
    void Start() override;
};
