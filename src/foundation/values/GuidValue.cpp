/*
 * Turns JSON into a held GUID and back, and decides whether that GUID is acceptable. Loading
 * passes over bad text without an error here: it leaves the empty GUID, which IsValid later
 * rejects only if the value is required. The required flag is neither loaded nor saved here, so a
 * load leaves it as it was.
 */
#include "foundation/values/GuidValue.h"

#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Guid.h"
#include "foundation/values/MediaIssues.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void GuidValue::LoadInternal(const Json& token, bool) {
    // Cleared first, so a token without scalar text, or with text that does not parse, cannot
    // leave the previous GUID in place.
    value = StringyGuid{};
    if (auto text = ValueJson::ScalarText(token))
        if (auto guid = GuidUtility::TryParse(*text)) value = StringyGuid(*guid);
}

Json GuidValue::Save() const {
    Json out;
    to_json(out, value);
    return out;
}

bool GuidValue::IsValid(const std::string& context) {
    if (IsValidGuid() || !isRequired_) return true;
    engine::Debug::LogError("Invalid Guid (" + Owner()->Name() + ": " + value.ToString() + ") at " + context + ". " +
                                TransformExtensions::GetFullPath(Owner()),
                            this);
    MediaIssues::Instance().AddItem(MediaProblem("Invalid Guid", Owner()->Name(), MediaIssueSeverity::Critical), context);
    return false;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::GuidValue) {
    using ZestLib::GuidValue;
    type.Base<ZestLib::ValueBase>()
        .Field("value", &GuidValue::value)
        .Property("IsRequired", &GuidValue::IsRequired, &GuidValue::SetIsRequired)
        .Method("SetValue", &GuidValue::SetValue)
        .Method("Clear", &GuidValue::Clear)
        .Method("IsValidGuid", &GuidValue::IsValidGuid);
}
