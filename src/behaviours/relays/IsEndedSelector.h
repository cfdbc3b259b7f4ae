// IsEndedSelector: a flag for conditions and bindings that nothing sets, so it reads false.
#pragma once

#include "engine/core/Component.h"

class IsEndedSelector : public engine::Behaviour {
public:
    bool IsEnded() const { return isEnded_; }

private:
    bool isEnded_ = false;
};
