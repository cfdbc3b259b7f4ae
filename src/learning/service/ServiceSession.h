// ServiceSession: a manager kept for scenes and callers that name it; its writes go nowhere.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ZestLib::Internal {

/// Writes to the service go through the queue (CommunicationWriter); this one drops what it is given.
class ServiceSession : public ManagerBehaviour<ServiceSession> {
public:
    void Write(const nlohmann::json& /*item*/, const std::string& /*url*/, const std::string& /*method*/) {}
};

} // namespace ZestLib::Internal
