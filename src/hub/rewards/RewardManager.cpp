/*
 * Turns a JSON text resource into reward lists indexed by unit and marker, and works out from the
 * student's progress which of them are open. ReadConfig parses and checks the text, Initialize
 * stores the result in the static rewardConfig, and Refresh walks it to set each state and to fill
 * AllItem by group. A login change runs Refresh again, while a completed activity goes through
 * UnlockReward, which can open rewards but not close them. AllItem points at the same Reward
 * objects as the configuration, so a state set through one shows in the other. The queries call
 * EnsureInitialized first.
 */
#include "hub/rewards/RewardManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "foundation/toasts/ToastManager.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/ProgressManager.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/session/StudentSessionManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using ZestLib::Activity;
using ZestLib::ActivityIDUnit;
using ZestLib::Course;
using ZestLib::CourseExtensions;
using ZestLib::CourseManager;
using ZestLib::Guid;
using ZestLib::GuidUtility;
using ZestLib::ProgressActivities;
using ZestLib::ProgressManager;
using ZestLib::Section;
using ZestLib::StartedActivityManager;
using ZestLib::StudentSessionManager;
using ZestLib::StudentSessionProgress;
using ZestLib::ToastManager;
using ZestLib::Unit;

namespace {

/// A member of the wrong kind: the whole configuration is refused.
struct WrongMember : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The member when present and not null; the kind test throws for anything else.
const engine::Json* Member(const engine::Json& object, const char* name, bool (engine::Json::*kind)() const noexcept) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    // kind points to one of Json's own type tests, so this one helper serves text, numbers, flags
    // and arrays.
    if (!((*it).*kind)()) throw WrongMember(std::string("\"") + name + "\" has the wrong type");
    return &*it;
}

// Leaves out untouched when the member is absent or null, so the field keeps its default.
void ReadText(const engine::Json& object, const char* name, std::string& out) {
    if (const auto* j = Member(object, name, &engine::Json::is_string)) out = j->get<std::string>();
}

/// An array member; null or absent is empty.
const engine::Json* Array(const engine::Json& array, const char* what) {
    if (array.is_null()) return nullptr;
    if (!array.is_array()) throw WrongMember(std::string(what) + " is not an array");
    return &array;
}

std::shared_ptr<Reward> ReadReward(const engine::Json& j) {
    if (!j.is_object()) throw WrongMember("a reward is not an object");
    auto reward = std::make_shared<Reward>();
    // A fraction such as 2.5 is refused, not rounded.
    if (const auto* order = Member(j, "Order", &engine::Json::is_number_integer)) reward->Order = order->get<int>();
    ReadText(j, "Categary", reward->Categary);
    ReadText(j, "Group", reward->Group);
    ReadText(j, "Description", reward->Description);
    ReadText(j, "ItemID", reward->ItemID);
    if (const auto* unlocked = Member(j, "isUnlock", &engine::Json::is_boolean)) reward->isUnlock = unlocked->get<bool>();
    // Whatever ItemID the text gave is replaced here, because the lookups rely on the ID starting
    // with the group's first letter.
    reward->ItemID = reward->ComputedItemID();
    return reward;
}

// The casts matter: std::tolower is undefined for negative values other than EOF, and a plain char
// can be negative for bytes outside ASCII.
bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

/// Whether the marker's rewards of unit u are earned by the progress.
bool MarkerReached(const ProgressActivities& progress, const Course* course, const std::vector<const Activity*>& courseOrder,
                   const Guid& marker, int unit) {
    // The direct case. The rest deals with markers that this unit does not play, and judges them
    // by what comes later in the course.
    if (CourseExtensions::InAndCompleteOrSkipped(progress, marker, unit)) return true;
    const Activity* activity = CourseExtensions::GetActivity(course, marker);
    if (!activity) return false;
    // Compared by address, since courseOrder holds pointers to the course's own activities. One
    // that is not in the student's sections has no place to look onward from and counts as not
    // reached.
    const auto at = std::find(courseOrder.begin(), courseOrder.end(), activity);
    if (at == courseOrder.end()) return false;
    // A marker played in that unit is reached only by playing it.
    if (std::any_of(activity->Units.begin(), activity->Units.end(), [unit](const Unit& u) { return u.Number == unit; })) return false;
    // Nothing follows the last activity that could show the student got past it, so its rewards
    // are open.
    if (at + 1 == courseOrder.end()) return true;
    // Any later activity finished or skipped in this unit proves the marker was passed. In the
    // order A, B, C, with B not played in unit 2, finishing C in unit 2 opens B's rewards of that
    // unit.
    return std::any_of(at, courseOrder.end(),
                       [&](const Activity* a) { return CourseExtensions::InAndCompleteOrSkipped(progress, a->ID, unit); });
}

} // namespace

// All or nothing: an error thrown at any depth lands in one of the two catches, which log it and
// fall through to the empty result, so a half-read configuration never gets out.
std::optional<RewardManager::RewardConfig> RewardManager::ReadConfig(std::string_view text) {
    std::string error;
    const auto json = engine::ParseOutsideJson(text, kResourceName, &error);
    if (json.is_discarded()) {
        engine::Debug::LogError("The reward configuration is unreadable: " + error);
        return std::nullopt;
    }
    try {
        if (!json.is_object()) throw WrongMember("the configuration is not an object");
        RewardConfig config;
        ReadText(json, "Description", config.Description);
        // Read ahead of "Config", because the number of markers limits how many lists each unit
        // may keep.
        if (const auto* markers = Member(json, "ActivityMarkers", &engine::Json::is_array))
            for (const auto& marker : *markers) {
                const auto id = marker.is_string() ? GuidUtility::TryParse(marker.get<std::string>()) : std::nullopt;
                // Skipping a bad marker would shift the later ones, and marker m would no longer
                // match list m of a unit.
                if (!id) throw WrongMember("a marker is not a GUID text");
                config.ActivityMarkers.push_back(*id);
            }
        bool dropped = false;
        if (const auto* units = Member(json, "Config", &engine::Json::is_array))
            for (const auto& unit : *units) {
                // Added before the null test, so a null unit still takes up its index and the
                // units after it keep their numbers.
                auto& lists = config.Config.emplace_back();
                const auto* unitArray = Array(unit, "a unit of \"Config\"");
                if (!unitArray) continue;
                for (const auto& list : *unitArray) {
                    std::vector<std::shared_ptr<Reward>> kept;
                    // A null list leaves kept empty, yet it is still stored below, so the lists
                    // after it stay with their own markers.
                    if (const auto* rewards = Array(list, "a marker's list"))
                        for (const auto& item : *rewards) {
                            auto reward = ReadReward(item);
                            if (reward->Group.empty()) {
                                engine::Debug::LogWarning("A reward without a group is left out (order " +
                                                          std::to_string(reward->Order) + ", \"" + reward->Description + "\")");
                                continue;
                            }
                            kept.push_back(std::move(reward));
                        }
                    // With 3 markers, the fourth and later lists of a unit are dropped. Their
                    // rewards have been read by then, so a wrong member in them still refuses the
                    // whole text.
                    if (lists.size() == config.ActivityMarkers.size()) {
                        dropped = true;
                        continue;
                    }
                    // Recorded only for lists that are kept and in the order Refresh walks them,
                    // which lets Refresh find each state with a running counter.
                    for (const auto& reward : kept) config.configuredStates.push_back(reward->isUnlock);
                    lists.push_back(std::move(kept));
                }
            }
        if (dropped)
            engine::Debug::LogWarning("The reward configuration lists more rewards than there are markers (" +
                                      std::to_string(config.ActivityMarkers.size()) + "); the extra lists are ignored");
        return config;
    } catch (const WrongMember& e) {
        engine::Debug::LogError(std::string("The reward configuration is refused: ") + e.what());
    } catch (const engine::Json::exception& e) {
        engine::Debug::LogError(std::string("The reward configuration is refused: ") + e.what());
    }
    return std::nullopt;
}

// The states are worked out before the events are connected, so a completion is applied to a
// filled AllItem. The two managers are remembered so that OnDestroy can disconnect from the same
// objects.
void RewardManager::Start() {
    EnsureInitialized();
    sessions_.Reset(StudentSessionManager::Instance());
    activities_.Reset(StartedActivityManager::Instance());
    // Unlocks belong to the student: the next one starts from their own progress.
    if (auto* sessions = sessions_.Get()) loginConnection_ = sessions->LoggedInChanged.Add(this, [this](const auto&) { Refresh(); });
    if (auto* activities = activities_.Get())
        completedConnection_ = activities->OnActivityCompleted.Add(this, [this](const ActivityIDUnit& done) { UnlockReward(done); });
}

// Both handlers capture this, so they have to come off before the manager goes.
void RewardManager::OnDestroy() {
    if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loginConnection_);
    if (auto* activities = activities_.Get()) activities->OnActivityCompleted.Remove(completedConnection_);
}

void RewardManager::EnsureInitialized() {
    if (!initialized_) Initialize();
}

void RewardManager::Initialize() {
    // Set before the work, so a failed read is not repeated by every query, and a call that comes
    // back through EnsureInitialized meanwhile returns at once.
    initialized_ = true;
    const auto text = engine::Resources::LoadText(kResourceName);
    // Assigned on failure too: the member is static, and a configuration from an earlier manager
    // must not linger.
    rewardConfig = text ? ReadConfig(*text) : std::nullopt;
    if (!rewardConfig)
        if (auto* toasts = ToastManager::Instance()) toasts->CreateToast(std::string(kMissingToast));
    Refresh();
}

// The name must match exactly, case included. The pointer leads into AllItem, so it holds only
// until another group is added.
std::vector<std::shared_ptr<Reward>>* RewardManager::Group(std::string_view name) {
    for (auto& [group, items] : AllItem)
        if (group == name) return &items;
    return nullptr;
}

// Computes every state anew, so unlike UnlockReward it can also close a reward, as a change of
// student requires.
void RewardManager::Refresh() {
    if (!rewardConfig || rewardConfig->Config.empty()) return;
    const RewardConfig& config = *rewardConfig;
    const StudentSessionProgress* progress = ProgressManager::GetProgress();
    const Course* course = CourseManager::StudentCourse();
    std::vector<const Activity*> courseOrder;
    for (const Section* section : CourseExtensions::StudentSections(course))
        for (const Activity& activity : section->Activities) courseOrder.push_back(&activity);

    // Index into configuredStates, counted across all units. If unit 0 has lists of 2 and 1
    // rewards, the first reward of unit 1 has index 3.
    std::size_t configured = 0;
    for (std::size_t u = 0; u < config.Config.size(); ++u)
        for (std::size_t m = 0; m < config.Config[u].size(); ++m) {
            // Indexing the markers with m stays in range because ReadConfig keeps no more lists
            // per unit than there are markers.
            const bool reached = u == 0 || (progress && MarkerReached(progress->Activities, course, courseOrder,
                                                                      config.ActivityMarkers[m], static_cast<int>(u)));
            for (const auto& reward : config.Config[u][m]) {
                auto* items = Group(reward->Group);
                if (!items) items = &AllItem.emplace_back(reward->Group, std::vector<std::shared_ptr<Reward>>{}).second;
                // Without progress the configured flag decides for the units after 0; with
                // progress it is ignored. The flag comes from configuredStates because isUnlock
                // itself was overwritten by earlier runs.
                reward->isUnlock = reached || (!progress && config.configuredStates[configured]);
                ++configured;
                reward->ItemID = reward->ComputedItemID();
                // Compares the pointers, not the IDs, so a repeated Refresh does not list the same
                // object twice.
                if (std::find(items->begin(), items->end(), reward) == items->end()) items->push_back(reward);
            }
        }
}

void RewardManager::UnlockReward(const ActivityIDUnit& context) {
    EnsureInitialized();
    if (!rewardConfig) return;
    const RewardConfig& config = *rewardConfig;
    if (context.UnitNumber < 0 || static_cast<std::size_t>(context.UnitNumber) >= config.Config.size()) return;
    const auto& lists = config.Config[static_cast<std::size_t>(context.UnitNumber)];
    const auto marker = std::find(config.ActivityMarkers.begin(), config.ActivityMarkers.end(), context.ActivityID);
    const auto m = static_cast<std::size_t>(marker - config.ActivityMarkers.begin());
    // Two cases end here: the activity is no marker at all, or the unit has too few lists, such as
    // marker index 4 in a unit with 3 lists.
    if (marker == config.ActivityMarkers.end() || m >= lists.size()) {
        engine::Debug::Log(context.ActivityID.ToString() + "can not be unlocked");
        return;
    }
    // Testing before decrementing lets the unsigned k stop after 0. For m = 2 the lists visited
    // are 2, 1 and 0.
    for (std::size_t k = m + 1; k-- > 0;)
        for (const auto& configured : lists[k]) {
            auto* items = Group(configured->Group);
            if (!items) continue;
            const auto found = std::find_if(items->begin(), items->end(), [&](const auto& r) { return r->ItemID == configured->ItemID; });
            // Rewards already open are passed over, so the log names just the newly opened ones.
            if (found == items->end() || (*found)->isUnlock) continue;
            (*found)->isUnlock = true;
            engine::Debug::Log((*found)->ItemID + "was  unlocked");
        }
}

// The first letter picks the group regardless of case, but then the whole ID must match exactly:
// "c3" finds the group "Car", fails to match "C3" and gives no value.
std::optional<bool> RewardManager::IsUnlocked(std::string_view itemID) {
    EnsureInitialized();
    // An empty ID goes straight to the end, since front() on an empty view is undefined.
    const auto group = itemID.empty() ? AllItem.end() : std::find_if(AllItem.begin(), AllItem.end(), [&](const auto& g) {
        return !g.first.empty() && SameLetter(g.first.front(), itemID.front());
    });
    if (group == AllItem.end()) {
        engine::Debug::Log("group name error :" + std::string(itemID));
        return std::nullopt;
    }
    const auto& items = group->second;
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& r) { return r->ItemID == itemID; });
    if (found == items.end()) return std::nullopt;
    // Counts the position in the group's list, not Order: position 5 is open in a demo session,
    // while position 6 goes by its own state.
    if (StudentSessionManager::IsDemoSession() && static_cast<std::size_t>(found - items.begin()) < kDemoUnlocked) return true;
    return (*found)->isUnlock;
}

// Goes by isUnlock alone. The result shares the Reward objects, so later changes of state show
// through it.
std::vector<std::shared_ptr<Reward>> RewardManager::GetUnlockedItemByGroup(std::string_view groupName) {
    EnsureInitialized();
    std::vector<std::shared_ptr<Reward>> out;
    if (const auto* items = Group(groupName))
        std::copy_if(items->begin(), items->end(), std::back_inserter(out), [](const auto& r) { return r->isUnlock; });
    return out;
}

// Hands out the live list, not a copy, so a later Refresh or unlock shows in it.
const RewardGroups& RewardManager::GetAllRewardItems() {
    EnsureInitialized();
    return AllItem;
}


ZS_REFLECT(RewardManager) {
    using M = RewardManager;
    type.Base<engine::Behaviour>().Method("Initialize", &M::Initialize).Method("Refresh", &M::Refresh);
}
