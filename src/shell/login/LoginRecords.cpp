/*
 * Turns the class and student login records into JSON and back. Each reader first insists on an
 * object, resets its record to defaults and then fills it member by member, so an exception midway
 * leaves the record partly filled. The replies share ReadStudents for their lists, while the two
 * request bodies have writers alone.
 */
#include "shell/login/LoginRecords.h"

#include "learning/wire/WireFields.h"
#include "learning/wire/WireJson.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

namespace {

void RequireObject(const engine::Json& j, const char* what) {
    if (!j.is_object()) WireJson::ThrowWrongKind(what, j, "an object");
}

// Without a value for "Students", out is left alone; that means an empty list, because both
// callers have just reset their record.
void ReadStudents(const engine::Json& j, std::vector<StudentHeader>& out) {
    const engine::Json* list = WireJson::ValueOf(j, "Students");
    if (!list) return;
    if (!list->is_array()) WireJson::ThrowWrongKind("Students", *list, "a list");
    // Converts element by element through from_json for StudentHeader, so one entry that is not an
    // object rejects the whole list.
    out = list->get<std::vector<StudentHeader>>();
}

} // namespace

void to_json(engine::Json& j, const StudentHeader& s) {
    j = engine::Json{
        {"ID", s.ID}, {"Name", s.Name}, {"IsExpired", s.IsExpired}, {"HasPassCode", s.HasPassCode}};
}

void from_json(const engine::Json& j, StudentHeader& s) {
    RequireObject(j, "StudentHeader");
    // Clears what a reused record held, so old values cannot mix with the new reply.
    s = {};
    WireJson::Read(j, "ID", s.ID);
    WireFields::ReadText(j, "Name", s.Name);
    WireJson::Read(j, "IsExpired", s.IsExpired);
    WireJson::Read(j, "HasPassCode", s.HasPassCode);
}

void to_json(engine::Json& j, const ClassHeader& c) {
    j = engine::Json::object();
    j["ID"] = c.ID;
    j["Description"] = c.Description;
    j["StartingOn"] = WireTime::FormatUtc(c.StartingOn);
    // An empty optional is written as an explicit null; the key itself stays in the object.
    j["Ending"] = c.Ending ? engine::Json(WireTime::FormatUtc(*c.Ending)) : engine::Json(nullptr);
    j["CourseCode"] = c.CourseCode ? engine::Json(*c.CourseCode) : engine::Json(nullptr);
    j["TeacherName"] = c.TeacherName;
    j["Students"] = c.Students;
}

void from_json(const engine::Json& j, ClassHeader& c) {
    RequireObject(j, "ClassHeader");
    c = {};
    WireJson::Read(j, "ID", c.ID);
    WireFields::ReadText(j, "Description", c.Description);
    WireFields::ReadTime(j, "StartingOn", c.StartingOn);
    // Tested first so that a missing end leaves the optional empty; reading regardless would store
    // a default time and lose "open-ended".
    if (WireJson::ValueOf(j, "Ending")) {
        UtcTime ending{};
        WireFields::ReadTime(j, "Ending", ending);
        c.Ending = ending;
    }
    WireJson::Read(j, "CourseCode", c.CourseCode);
    WireFields::ReadText(j, "TeacherName", c.TeacherName);
    ReadStudents(j, c.Students);
}

void to_json(engine::Json& j, const ParentStudentsHeader& p) {
    j = engine::Json::object();
    j["Description"] = p.Description;
    j["Students"] = p.Students;
}

void from_json(const engine::Json& j, ParentStudentsHeader& p) {
    RequireObject(j, "ParentStudentsHeader");
    p = {};
    WireFields::ReadText(j, "Description", p.Description);
    ReadStudents(j, p.Students);
}

void to_json(engine::Json& j, const ClassSessionRequest& r) {
    j = engine::Json{
        {"StudentID", r.StudentID}, {"CourseCode", r.CourseCode}, {"StudentPassCode", r.StudentPassCode}};
}

void to_json(engine::Json& j, const StudentUpdatePassCode& r) {
    j = engine::Json{{"StudentID", r.StudentID}, {"PassCode", r.PassCode}};
}

} // namespace ZestLib

// Names the fields separately from the JSON functions, so a new member has to be added in both
// places.
ZS_REFLECT(ZestLib::StudentHeader) {
    using S = ZestLib::StudentHeader;
    type.Field("ID", &S::ID)
        .Field("Name", &S::Name)
        .Field("IsExpired", &S::IsExpired)
        .Field("HasPassCode", &S::HasPassCode);
}
