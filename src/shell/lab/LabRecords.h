// The lab channel's records on the wire, and the command last read.
#pragma once

#include "shell/lab/LabCommands.h"

#include "engine/reflect/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

/// Body of POST "/lab/command".
struct LabCommandPostPoco {
    std::string LabCode;
    /// The command's JSON text.
    std::string Command;
};
void to_json(engine::Json& j, const LabCommandPostPoco& p);

/// Reply of GET "/lab/{0}/command".
struct LabCommandRequest {
    std::string LabCode;
    std::optional<std::string> Command;
    std::int32_t CommandID = 0;

    /// None for text that is not such an object, or holds a member of the wrong kind.
    static std::optional<LabCommandRequest> Read(std::string_view text);
};

struct DeserializedCommandRequest {
    std::string LabCode;
    std::shared_ptr<LabCommandBase> Command;
    std::int32_t CommandID = 0;
    /// The warp it commanded has been completed on this device.
    bool Fulfilled = false;
};

} // namespace ZestLib
