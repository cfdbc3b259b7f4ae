// WormHolesInitializer: a marker with no fields or behaviour.
#pragma once

#include "engine/core/Component.h"

class WormHolesInitializer : public engine::Behaviour {};
