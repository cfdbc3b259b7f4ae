// EncounterResults: the addresses of encounter results and the read-back of one activity unit's results.
#pragma once

#include "engine/core/Routine.h"
#include "foundation/helpers/Guid.h"
#include "learning/course/ProgressRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

struct EncounterResults {
    using ErrorCallback = std::function<void(const std::string&)>;
    using EncountersCallback = std::function<void(const std::vector<CompleteEncounter>&)>;

    /// Relative to the service's base address; {0} is the started activity's ID.
    static constexpr const char* ProgressUrl = "/started-activity/{0}/progress";
    /// Relative to the cloud address; {2} is "&result=" and the result, or nothing.
    static constexpr const char* ByActivityUnitUrl =
        "/encounter/progress/by-activity-unit?activityId={0}&unitNumber={1}{2}";

    static std::string ProgressPath(const Guid& startedActivityID);
    /// The result in its shortest decimal text (1 gives "1").
    static std::string ByActivityUnitPath(const Guid& activityID, int unitNumber, std::optional<float> result);

    /// Run by a behaviour (StartRoutine). Reads the results of an activity unit straight from the cloud
    /// service with the student's bearer token, whatever the offline mark, and calls onSuccess with them;
    /// a failed request, or a reply that is not an array of results, calls errorCallback with the error text.
    static engine::Routine InternalGetCompleteEncountersByActivityUnit(Guid activityID, int unitNumber,
                                                                      std::optional<float> result,
                                                                      ErrorCallback errorCallback,
                                                                      EncountersCallback onSuccess);
};

} // namespace ZestLib
