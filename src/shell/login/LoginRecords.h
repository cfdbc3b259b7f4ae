// The records of the class and student login exchange: what the service replies and what the app sends.
#pragma once

#include "learning/wire/WireTime.h"

#include "engine/reflect/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

/// One student of a class or of a parent's list.
struct StudentHeader {
    int ID = 0;
    std::string Name;
    /// Carried, not acted on.
    bool IsExpired = false;
    bool HasPassCode = false;
    bool operator==(const StudentHeader&) const = default;
};

/// The reply of the class lookup.
struct ClassHeader {
    int ID = 0;
    std::string Description;
    UtcTime StartingOn{};
    /// None: open-ended.
    std::optional<UtcTime> Ending;
    std::optional<std::string> CourseCode;
    std::string TeacherName;
    std::vector<StudentHeader> Students;
};

/// The reply of the parent's student list.
struct ParentStudentsHeader {
    std::string Description;
    std::vector<StudentHeader> Students;
};

/// The body of the student login; the pass code is never logged.
struct ClassSessionRequest {
    int StudentID = 0;
    std::string CourseCode = "K9-MWP";
    std::string StudentPassCode;
};

/// The body of the pass-code change; the pass code is never logged.
struct StudentUpdatePassCode {
    int StudentID = 0;
    std::string PassCode;
};

// Readers match member names ignoring case and throw WireFormatError on a member of the wrong kind;
// writers keep the member order above.
void to_json(engine::Json& j, const StudentHeader& s);
void from_json(const engine::Json& j, StudentHeader& s);
void to_json(engine::Json& j, const ClassHeader& c);
void from_json(const engine::Json& j, ClassHeader& c);
void to_json(engine::Json& j, const ParentStudentsHeader& p);
void from_json(const engine::Json& j, ParentStudentsHeader& p);
void to_json(engine::Json& j, const ClassSessionRequest& r);
void to_json(engine::Json& j, const StudentUpdatePassCode& r);

} // namespace ZestLib
