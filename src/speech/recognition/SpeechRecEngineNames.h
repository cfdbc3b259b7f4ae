// SpeechRecEngineNames: the names of the engines a build of this region uses.
#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

class SpeechRecEngineNames : public engine::Behaviour {
public:
    /// Built on first read from the region.
    const std::vector<std::string>& EngineNames();

private:
    std::optional<std::vector<std::string>> names_;
};

} // namespace ZestLib
