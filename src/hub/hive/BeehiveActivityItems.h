// BeehiveActivityItems: the beehive's replay list: the fixed mini-games, played activities and books of
// earlier units.
#pragma once

#include "hub/hive/ActivityItem.h"

#include "engine/core/Component.h"
#include "learning/course/CourseRecords.h"
#include "learning/course/ProgressRecords.h"

#include <span>
#include <string>
#include <vector>

class BeehiveActivityItems : public engine::Behaviour {
public:
    /// Empty until the component starts.
    std::vector<ActivityItem> items;
    /// Interaction codes (exact text) never offered from the played activities.
    std::vector<std::string> filteredInteractionCodes;

    /// The list for a course, the session's progress (null: nothing played) and the current unit: the
    /// fixed games, then one entry per played interaction code (a random activity and unit up to the
    /// current unit), then one entry per book unit before the current one. Picks with engine::Random.
    static std::vector<ActivityItem> ReplayList(const ZestLib::Course* course,
                                                const ZestLib::ProgressActivities* progress, int currentUnit,
                                                std::span<const std::string> filteredCodes);

protected:
    /// Fills `items` from the active course, the logged-in session's progress and its current unit.
    void Start() override;
};
