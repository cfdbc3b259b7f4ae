/*
 * Registers the names of both progress enums and maps the progress records to and from JSON. Each
 * record reader first resets its target and then fills in the members, so reading into a used
 * object leaves no old values behind. An enum value that cannot be read ends the whole read with
 * an exception, by which time the target has already been reset and may be partly filled.
 */
#include "learning/course/ProgressRecords.h"

#include "engine/reflect/Reflect.h"
#include "learning/wire/WireEnum.h"
#include "learning/wire/WireFields.h"
#include "learning/wire/WireJson.h"

ZS_REFLECT(ZestLib::ActivityResultCode) {
    using C = ZestLib::ActivityResultCode;
    type.Enum("COM", C::COM).Enum("SKP", C::SKP);
}

ZS_REFLECT(ZestLib::StartedActivityContext) {
    using C = ZestLib::StartedActivityContext;
    type.Enum("Unknown", C::Unknown)
        .Enum("Skip", C::Skip)
        .Enum("Warp", C::Warp)
        .Enum("Beehive", C::Beehive)
        .Enum("Review", C::Review)
        .Enum("Sequence", C::Sequence);
}

namespace ZestLib {

namespace {

// Shared by the enum readers and the record readers; `what` only words the error. `out` is
// assigned after the check, so a failed read leaves it as it was.
template <class T>
void ReadEnum(const engine::Json& j, T& out, const char* what) {
    const auto v = WireEnum<T>::Read(j);
    if (!v) throw WireFormatError(std::string("not a ") + what + ": " + j.dump());
    out = *v;
}

} // namespace

void to_json(engine::Json& j, ActivityResultCode code) { j = WireEnum<ActivityResultCode>::ToName(code); }
void from_json(const engine::Json& j, ActivityResultCode& code) { ReadEnum(j, code, "result code"); }
void to_json(engine::Json& j, StartedActivityContext context) { j = WireEnum<StartedActivityContext>::ToName(context); }
void from_json(const engine::Json& j, StartedActivityContext& context) { ReadEnum(j, context, "start context"); }

void to_json(engine::Json& j, const CompleteEncounter& e) {
    j = engine::Json::object();
    j["Result"] = e.Result;
    j["EncounterID"] = e.EncounterID.ToString();
}

void from_json(const engine::Json& j, CompleteEncounter& e) {
    e = {};
    WireJson::Read(j, "Result", e.Result);
    WireJson::Read(j, "EncounterID", e.EncounterID);
}

void to_json(engine::Json& j, const CompletedActivity& c) {
    j = engine::Json::object();
    j["CompletedAt"] = WireTime::FormatUtc(c.CompletedAt);
    j["ResultCode"] = c.ResultCode;
    j["Rating"] = c.Rating ? engine::Json(*c.Rating) : engine::Json(nullptr);
}

void from_json(const engine::Json& j, CompletedActivity& c) {
    c = {};
    WireFields::ReadTime(j, "CompletedAt", c.CompletedAt);
    // When ValueOf gives no value, the default from the reset stands and the code reads as COM.
    if (const auto* code = WireJson::ValueOf(j, "ResultCode")) ReadEnum(*code, c.ResultCode, "result code");
    WireJson::Read(j, "Rating", c.Rating);
}

void to_json(engine::Json& j, const StudentSessionActivity& a) {
    j = engine::Json::object();
    j["ActivityID"] = a.ActivityID.ToString();
    j["UnitNumber"] = a.UnitNumber;
    j["StartedActivityID"] = WireFields::GuidOrNull(a.StartedActivityID);
    j["StartedActivityContext"] = WireFields::TextOrNull(a.StartedActivityContext);
    // Goes out as a number here, whereas CompletedActivity writes the name: SKP is 1 in this
    // record and "SKP" in that one.
    j["ResultCode"] = a.ResultCode ? WireEnum<ActivityResultCode>::ToNumber(*a.ResultCode) : engine::Json(nullptr);
    j["SubResultCode"] = WireFields::TextOrNull(a.SubResultCode);
}

void from_json(const engine::Json& j, StudentSessionActivity& a) {
    a = {};
    WireJson::Read(j, "ActivityID", a.ActivityID);
    WireJson::Read(j, "UnitNumber", a.UnitNumber);
    WireFields::ReadOptional(j, "StartedActivityID", a.StartedActivityID);
    WireFields::ReadText(j, "StartedActivityContext", a.StartedActivityContext);
    // Read into a local because ReadEnum fills a plain enum, not an optional. Without a value the
    // field stays empty, which means the unit has not ended.
    if (const auto* code = WireJson::ValueOf(j, "ResultCode")) {
        ActivityResultCode read{};
        ReadEnum(*code, read, "result code");
        a.ResultCode = read;
    }
    WireFields::ReadText(j, "SubResultCode", a.SubResultCode);
}

} // namespace ZestLib
