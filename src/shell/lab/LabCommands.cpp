/*
 * Turns lab commands into JSON text and back, with the "$type" entry deciding the class. Write
 * picks the fields by dynamic cast; Read parses the text, cuts out the class name and lets Build
 * make and fill the matching object. A command without fields of its own is written as its type
 * alone.
 */
#include "shell/lab/LabCommands.h"

#include "learning/wire/WireJson.h"

#include "foundation/extensions/StringExtensions.h"

#include "engine/reflect/Json.h"

#include <optional>

namespace ZestLib {

std::string WarpCommand::GetCommandInfo() const {
    return "Launch " + StringExtensions::AddSpacing(ActivityName) + " , Unit " + std::to_string(UnitNumber);
}

std::string LabCommandJson::Write(const LabCommandBase& command) {
    engine::Json j;
    // A logout gives "ZestLib.LogoutCommand, ZestSchool.Shell"; Read looks only at the part before
    // the comma, so the module name is not checked.
    j["$type"] = std::string(command.TypeName()) + ", " + std::string(kModuleName);
    if (const auto* c = dynamic_cast<const ChangeClassCodeCommand*>(&command)) {
        j["NewClassCode"] = c->NewClassCode;
    } else if (const auto* w = dynamic_cast<const WarpCommand*>(&command)) {
        j["ActivityName"] = w->ActivityName;
        j["ActivityID"] = w->ActivityID.ToString();
        j["UnitNumber"] = w->UnitNumber;
    } else if (const auto* p = dynamic_cast<const PauseDevicesCommand*>(&command)) {
        j["Pause"] = p->Pause;
    }
    return j.dump();
}

namespace {

std::string TextField(const engine::Json& j, std::string_view name) {
    // Reading into an optional lets a null text through, and it then becomes an empty string.
    std::optional<std::string> v;
    WireJson::Read(j, name, v);
    return v.value_or(std::string());
}

std::shared_ptr<LabCommandBase> Build(const engine::Json& j, std::string_view type) {
    if (type == ChangeClassCodeCommand::kTypeName) {
        auto c = std::make_shared<ChangeClassCodeCommand>();
        c->NewClassCode = TextField(j, "NewClassCode");
        return c;
    }
    if (type == WarpCommand::kTypeName) {
        auto w = std::make_shared<WarpCommand>();
        w->ActivityName = TextField(j, "ActivityName");
        // A failed parse does not reject the command, unlike a WireFormatError from the other
        // reads, which Read turns into a null result.
        StringExtensions::TryParseGuid(TextField(j, "ActivityID"), w->ActivityID);
        WireJson::Read(j, "UnitNumber", w->UnitNumber);
        return w;
    }
    if (type == LogoutCommand::kTypeName) return std::make_shared<LogoutCommand>();
    if (type == PauseDevicesCommand::kTypeName) {
        auto p = std::make_shared<PauseDevicesCommand>();
        WireJson::Read(j, "Pause", p->Pause);
        return p;
    }
    if (type == NoOpCommand::kTypeName) return std::make_shared<NoOpCommand>();
    return nullptr;
}

} // namespace

std::shared_ptr<LabCommandBase> LabCommandJson::Read(std::string_view text) {
    std::string error;
    const engine::Json j = engine::ParseOutsideJson(text, "lab command", &error);
    if (!j.is_object()) return nullptr;
    const auto type = j.find("$type");
    if (type == j.end() || !type->is_string()) return nullptr;
    const std::string& full = type->get_ref<const std::string&>();
    // Without a comma, find gives npos and substr keeps the whole text, so a bare class name works
    // as well. The view points into j, which lives until Build has returned.
    const std::string_view name = std::string_view(full).substr(0, full.find(','));
    try {
        return Build(j, name);
    } catch (const WireFormatError&) {
        return nullptr;
    }
}

} // namespace ZestLib
