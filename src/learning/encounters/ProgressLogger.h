// ProgressLogger: logs an encounter result from a GUID value and a success flag of the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZestLib {

class BoolValue;
class GuidValue;

class ProgressLogger : public engine::Behaviour {
public:
    engine::Ref<GuidValue> encounterId;
    engine::Ref<BoolValue> successValue;

    /// With both values set: the encounter's result, 1 on success, else 0; otherwise nothing.
    void Log();
};

} // namespace ZestLib
