// WhiteGround and Road: mark the ground sprites and the road surfaces of a track piece for its dressing.
#pragma once

#include "engine/core/Component.h"

class WhiteGround : public engine::Behaviour {};
class Road : public engine::Behaviour {};
