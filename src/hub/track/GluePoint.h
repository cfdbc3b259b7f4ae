// GluePoint: marks where a track piece joins its neighbours.
#pragma once

#include "engine/core/Component.h"

class GluePoint : public engine::Behaviour {};
