/*
 * Turns the lab channel's records to and from JSON: to_json builds the body that carries a
 * command, and Read checks a reply before handing on a LabCommandRequest.
 */
#include "shell/lab/LabRecords.h"

#include "learning/wire/WireJson.h"

namespace ZestLib {

void to_json(engine::Json& j, const LabCommandPostPoco& p) {
    j = engine::Json::object();
    j["LabCode"] = p.LabCode;
    j["Command"] = p.Command;
}

std::optional<LabCommandRequest> LabCommandRequest::Read(std::string_view text) {
    std::string error;
    const engine::Json j = engine::ParseOutsideJson(text, "lab command reply", &error);
    if (!j.is_object()) return std::nullopt;
    try {
        LabCommandRequest r;
        std::optional<std::string> lab;
        WireJson::Read(j, "LabCode", lab);
        WireJson::Read(j, "Command", r.Command);
        WireJson::Read(j, "CommandID", r.CommandID);
        // A LabCode left unset becomes the empty string, while Command stays optional and keeps
        // unset apart from empty.
        r.LabCode = lab.value_or(std::string());
        return r;
    } catch (const WireFormatError&) {
        return std::nullopt;
    }
}

} // namespace ZestLib
