// StudentSession: the student login record, with the student's place in the course and finished activity units.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"
#include "learning/course/ProgressRecords.h"
#include "learning/wire/WireTime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct StudentSessionProgress {
    std::string CourseCode;
    /// The student's current position.
    std::optional<Guid> ActivityID;
    std::optional<int> UnitNumber;
    /// The activity units the student has finished.
    std::vector<StudentSessionActivity> Activities;
};

/// The reply of the student login and of the session check. In a demo session Token is the demo class
/// code that was entered and StudentID is 0.
struct StudentSession {
    /// The bearer token of every server call. Never logged.
    std::optional<std::string> Token;
    Guid SessionID;
    bool StayLoggedIn = false;
    UtcTime Expiration{};
    int StudentID = 0;
    std::string StudentName;
    std::optional<StudentSessionProgress> Progress;
};

// JSON forms, members in the order above; absent optionals are null. Reading throws WireFormatError
// (std::invalid_argument) on a member of the wrong kind and nlohmann's errors on text that is not JSON.
void to_json(engine::Json& j, const StudentSessionProgress& p);
void from_json(const engine::Json& j, StudentSessionProgress& p);
void to_json(engine::Json& j, const StudentSession& s);
void from_json(const engine::Json& j, StudentSession& s);

/// The session a reply holds: null for JSON null and for text that does not read as a session. A fault
/// is logged as a warning naming `what`, never quoting the text, which holds the token.
std::shared_ptr<StudentSession> ParseStudentSession(std::string_view text, std::string_view what);

} // namespace ZestLib
