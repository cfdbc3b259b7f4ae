/*
 * Gives a warp menu entry its display name and turns the remembered selection into JSON text and
 * back. FromJson reads the same member names that ToJson writes, so the two must change together.
 */
#include "shell/warp/WarpActivity.h"

#include "learning/wire/WireJson.h"

#include "foundation/extensions/StringExtensions.h"

#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"


namespace ZestLib {

std::string WarpActivity::DisplayName() const {
    return StringExtensions::AddSpacing(InteractionCode);
}

std::string WarpSelection::ToJson() const {
    engine::Json j;
    j["InteractionCode"] = InteractionCode;
    j["ActivityID"] = ActivityID.ToString();
    j["UnitNumber"] = UnitNumber;
    return j.dump();
}

std::optional<WarpSelection> WarpSelection::FromJson(std::string_view text) {
    std::string error;
    const engine::Json j = engine::ParseOutsideJson(text, "LastWarpSelection", &error);
    if (!j.is_object()) return std::nullopt;
    // A member that raises WireFormatError rejects the whole selection, so no half-filled one is
    // returned.
    try {
        WarpSelection s;
        std::optional<std::string> code, id;
        WireJson::Read(j, "InteractionCode", code);
        WireJson::Read(j, "ActivityID", id);
        WireJson::Read(j, "UnitNumber", s.UnitNumber);
        s.InteractionCode = code.value_or(std::string());
        // A missing or empty ID keeps the default GUID, which suits an entry without course
        // instances. Text that is not a GUID makes the whole selection unreadable.
        if (id && !id->empty()) {
            const auto parsed = GuidUtility::TryParse(*id);
            if (!parsed) return std::nullopt;
            s.ActivityID = *parsed;
        }
        return s;
    } catch (const WireFormatError&) {
        return std::nullopt;
    }
}


} // namespace ZestLib

ZS_REFLECT(ZestLib::WarpActivity) {
    using T = ZestLib::WarpActivity;
    type.Field("InteractionCode", &T::InteractionCode)
        .Property("InstanceIDs", [](T& t) { return t.InstanceIDs; })
        .Property("DisplayName", [](T& t) { return t.DisplayName(); });
}
