// RoadMenuResumeHelper: the student's road resume record in the preference store.
#pragma once

#include "hub/road/RoadMenuResumeData.h"

#include "foundation/managers/ManagerBehaviour.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {
struct StudentSession;
}

namespace InfiniteMap {

class RoadMenuResumeHelper : public ZestLib::ManagerBehaviour<RoadMenuResumeHelper> {
public:
    static constexpr std::string_view kKeyPrefix = "RoadMenuResumeData";

    /// The prefix and the logged-in student's ID, or "0" without a student session.
    static std::string Key();
    static std::string KeyFor(const ZestLib::StudentSession* session);
    /// Stores the record's JSON under the key (and logs it).
    static void Write(const std::string& key, const RoadMenuResumeData& record);

    /// None when nothing is stored; a stored text that is not a record is logged and its key cleared.
    std::optional<RoadMenuResumeData> GetResumeData();
    void SetResumeData(const RoadMenuResumeData& record);
    void ClearData();
    /// The stored record (a new one without) with the thumbnail of the prior sequence's first entry.
    void SetToFinishingPreviousActivity();
    /// The same with the current activity and unit.
    void SetToFinishingCurrentActivity();

private:
    void SetBuildingName(std::optional<std::string> name);
};

} // namespace InfiniteMap
