/*
 * Converts the session records to and from JSON, one member at a time. Reading first resets the
 * record, then fills in what the JSON holds, so absent or null members keep their defaults and a
 * member of the wrong kind throws. ParseStudentSession is the entry for raw text: it goes through
 * SessionStore, which turns those exceptions into a logged warning and no session.
 */
#include "learning/session/StudentSession.h"

#include "learning/session/SessionStore.h"
#include "learning/wire/WireFields.h"

namespace ZestLib {

void to_json(engine::Json& j, const StudentSessionProgress& p) {
    j = engine::Json::object();
    j["CourseCode"] = p.CourseCode;
    j["ActivityID"] = WireFields::GuidOrNull(p.ActivityID);
    j["UnitNumber"] = p.UnitNumber ? engine::Json(*p.UnitNumber) : engine::Json(nullptr);
    j["Activities"] = p.Activities;
}

void from_json(const engine::Json& j, StudentSessionProgress& p) {
    // Without the reset, members missing from the JSON would keep values from the record's earlier
    // use, and Activities would grow with each read.
    p = {};
    WireFields::ReadText(j, "CourseCode", p.CourseCode);
    WireFields::ReadOptional(j, "ActivityID", p.ActivityID);
    WireFields::ReadOptional(j, "UnitNumber", p.UnitNumber);
    if (const auto* list = WireJson::ValueOf(j, "Activities")) {
        if (!list->is_array()) WireJson::ThrowWrongKind("Activities", *list, "a list");
        p.Activities.reserve(list->size());
        for (const auto& entry : *list) {
            if (!entry.is_object()) WireJson::ThrowWrongKind("Activities", entry, "a list of objects");
            p.Activities.push_back(entry.get<StudentSessionActivity>());
        }
    }
}

void to_json(engine::Json& j, const StudentSession& s) {
    j = engine::Json::object();
    // The token is written out in full, so this JSON must not be logged; SessionStore::Save seals
    // the text before storing it.
    j["Token"] = s.Token ? engine::Json(*s.Token) : engine::Json(nullptr);
    j["SessionID"] = s.SessionID.ToString();
    j["StayLoggedIn"] = s.StayLoggedIn;
    j["Expiration"] = WireTime::FormatUtc(s.Expiration);
    j["StudentID"] = s.StudentID;
    j["StudentName"] = s.StudentName;
    j["Progress"] = s.Progress ? engine::Json(*s.Progress) : engine::Json(nullptr);
}

void from_json(const engine::Json& j, StudentSession& s) {
    // Only the outer kind is required. An empty object still reads as a session, with no token,
    // student 0 and a default Expiration.
    if (!j.is_object()) WireJson::ThrowWrongKind("StudentSession", j, "an object");
    s = {};
    WireJson::Read(j, "Token", s.Token);
    WireJson::Read(j, "SessionID", s.SessionID);
    WireJson::Read(j, "StayLoggedIn", s.StayLoggedIn);
    WireFields::ReadTime(j, "Expiration", s.Expiration);
    WireJson::Read(j, "StudentID", s.StudentID);
    WireFields::ReadText(j, "StudentName", s.StudentName);
    // Absent or null Progress stays nullopt, so code that edits the progress has to test for it,
    // as UncompleteActivity does.
    if (const auto* progress = WireJson::ValueOf(j, "Progress")) {
        if (!progress->is_object()) WireJson::ThrowWrongKind("Progress", *progress, "an object");
        s.Progress = progress->get<StudentSessionProgress>();
    }
}

std::shared_ptr<StudentSession> ParseStudentSession(std::string_view text, std::string_view what) {
    auto session = SessionStore::Parse<StudentSession>(text, what);
    return session ? std::make_shared<StudentSession>(std::move(*session)) : nullptr;
}

} // namespace ZestLib
