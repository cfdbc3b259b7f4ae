// FlagFocus: a marker that scenes look for; it does nothing itself.
#pragma once

#include "engine/core/Component.h"

class FlagFocus : public engine::Behaviour {};
