// RewardManager: which reward items the student has unlocked, from the reward configuration and progress.
#pragma once

#include "engine/core/Event.h"
#include "foundation/helpers/Guid.h"
#include "foundation/managers/ManagerBehaviour.h"
#include "hub/rewards/Reward.h"
#include "learning/course/ActivityUnit.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZestLib {
class StudentSessionManager;
class StartedActivityManager;
} // namespace ZestLib

/// Rewards by group, groups in the order the configuration first names them.
using RewardGroups = std::vector<std::pair<std::string, std::vector<std::shared_ptr<Reward>>>>;

/// The configuration comes from the text resource "Reward"; the unlocked states are worked out from the
/// student's progress when the manager starts and at every login change, and follow completions.
class RewardManager : public ZestLib::ManagerBehaviour<RewardManager> {
public:
    static constexpr std::string_view kResourceName = "Reward";
    static constexpr std::string_view kMissingToast = "No Reward Json found!";
    /// Positions 0 to kDemoUnlocked - 1 of each group count as unlocked in a demo session.
    static constexpr std::size_t kDemoUnlocked = 6;

    struct RewardConfig {
        std::string Description;
        /// Marker activities in course order; marker m is the m-th.
        std::vector<ZestLib::Guid> ActivityMarkers;
        /// [u][m]: the rewards of marker m in unit u; unit 0 is open from the start. No unit holds more
        /// lists than there are markers (the rest are dropped when read).
        std::vector<std::vector<std::vector<std::shared_ptr<Reward>>>> Config;
        /// The "isUnlock" each reward was configured with, in the order of Config walked u, m, list.
        std::vector<bool> configuredStates;
    };

    /// Read once per manager start; none when the resource is missing or malformed.
    static inline std::optional<RewardConfig> rewardConfig;

    /// The configuration in the text; none (with the reason logged) when the text is not JSON or a member
    /// has the wrong type. Rewards without a group are left out with a warning.
    static std::optional<RewardConfig> ReadConfig(std::string_view text);

    void Start() override;
    void OnDestroy() override;

    /// Reads the configuration (the toast when there is none), then Refresh.
    void Initialize();
    /// Sets every configured reward's state from the current progress and fills AllItem.
    void Refresh();
    /// Opens the rewards of the completed marker and of the earlier markers of its unit.
    void UnlockReward(const ZestLib::ActivityIDUnit& context);

    /// No value when the ID's group letter matches no group, or the group has no such item.
    std::optional<bool> IsUnlocked(std::string_view itemID);
    /// Empty when the group is missing.
    std::vector<std::shared_ptr<Reward>> GetUnlockedItemByGroup(std::string_view groupName);
    const RewardGroups& GetAllRewardItems();

    RewardGroups AllItem;

private:
    /// Queries made before this manager's Start (a helper starting first) initialise it then.
    void EnsureInitialized();
    std::vector<std::shared_ptr<Reward>>* Group(std::string_view name);

    bool initialized_ = false;
    engine::Ref<ZestLib::StudentSessionManager> sessions_;
    engine::Ref<ZestLib::StartedActivityManager> activities_;
    engine::Connection loginConnection_;
    engine::Connection completedConnection_;
};

