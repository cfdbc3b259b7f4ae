// BroadcastMessageHelper: calls a method by name on every component of this object and its active children.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Messages.h"

#include <string>

class BroadcastMessageHelper : public engine::Behaviour {
public:
    engine::SendMessageOptions options = engine::SendMessageOptions::RequireReceiver;
    void BroadcastMessageWithOptions(std::string methodName);
};
