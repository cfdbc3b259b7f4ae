// libFuzzer target: any lab reply or command text, and any stored warp selection, is read or refused
// without crashing, throwing or hanging; a command that reads writes itself back to the same command.
#include "shell/lab/LabCommands.h"
#include "shell/lab/LabRecords.h"
#include "shell/warp/WarpActivity.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Command(const std::string& text) {
    const auto command = ZestLib::LabCommandJson::Read(text);
    if (!command) return;
    const auto again = ZestLib::LabCommandJson::Read(ZestLib::LabCommandJson::Write(*command));
    if (!again || again->GetCommandInfo() != command->GetCommandInfo() || again->TypeName() != command->TypeName())
        __builtin_trap(); // must round-trip
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Command(text);
    if (const auto reply = ZestLib::LabCommandRequest::Read(text); reply && reply->Command) Command(*reply->Command);
    if (const auto selection = ZestLib::WarpSelection::FromJson(text)) {
        const auto again = ZestLib::WarpSelection::FromJson(selection->ToJson());
        if (!again || again->ToJson() != selection->ToJson()) __builtin_trap();
    }
    return 0;
}
