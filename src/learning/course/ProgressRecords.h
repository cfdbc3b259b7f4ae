// Records that travel with progress: result codes, start contexts, answered encounters, completed activities.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"
#include "learning/wire/WireTime.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

/// How an activity unit ended. Travels in JSON as its name ("COM", "SKP").
enum class ActivityResultCode { COM = 0, SKP = 1 };

/// Why an activity was started. Travels in JSON as its name ("Warp").
enum class StartedActivityContext { Unknown = 0, Skip = 1, Warp = 2, Beehive = 3, Review = 4, Sequence = 5 };

/// One answered encounter: Result 1 for a correct answer, 0 for a wrong one.
struct CompleteEncounter {
    float Result = 0;
    Guid EncounterID;
};

/// The body of a completed-activity write. A null Rating is written as JSON null.
struct CompletedActivity {
    UtcTime CompletedAt{};
    ActivityResultCode ResultCode = ActivityResultCode::COM;
    std::optional<float> Rating;
};

/// One entry of a student's progress: an activity unit and how it ended (none while it has not).
/// The session records own the list; the course queries only read it.
struct StudentSessionActivity {
    Guid ActivityID;
    int UnitNumber = 0;
    std::optional<ActivityResultCode> ResultCode;
    // Added after the first three so that {activity, unit, result} initialisers keep their meaning; the
    // JSON form puts them in their travelling order.
    std::optional<Guid> StartedActivityID{};
    /// The name of the start context ("Sequence", "Unknown"); empty when not known.
    std::string StartedActivityContext{};
    std::string SubResultCode{};
};

/// A student's progress entries, as the course queries read them.
using ProgressActivities = std::vector<StudentSessionActivity>;

// JSON forms. Reading throws std::invalid_argument on a value of the wrong kind.
void to_json(engine::Json& j, ActivityResultCode code);
void from_json(const engine::Json& j, ActivityResultCode& code);
void to_json(engine::Json& j, StartedActivityContext context);
void from_json(const engine::Json& j, StartedActivityContext& context);
void to_json(engine::Json& j, const CompleteEncounter& e);
void from_json(const engine::Json& j, CompleteEncounter& e);
void to_json(engine::Json& j, const CompletedActivity& c);
void from_json(const engine::Json& j, CompletedActivity& c);
/// ResultCode is written as its number and read from the number or the name; empty texts as null.
void to_json(engine::Json& j, const StudentSessionActivity& a);
void from_json(const engine::Json& j, StudentSessionActivity& a);

} // namespace ZestLib
