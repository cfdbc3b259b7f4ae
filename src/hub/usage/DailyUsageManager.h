// DailyUsageManager: the student's daily limits from the cloud service, the day's usage record, and whether the day's lessons are over.
#pragma once

#include "hub/usage/DailyUsage.h"

#include "engine/core/Event.h"
#include "foundation/helpers/Guid.h"
#include "foundation/managers/ManagerBehaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ZestLib {

struct StudentSession;
class StudentSessionManager;
class TemplateValue;

/// Counts completed activities per local day in the artifact kDailyUsageArtifact and answers IsUsageMet,
/// which ends the day's lessons. Limits are those of the last reply, 5 activities and no unit limit until
/// one arrives or when it is missing, unreadable or not positive.
///
/// Counts made while the day's record is being read are held and added to the record once the read
/// ends, so a count never writes over the server's record.
class DailyUsageManager : public ManagerBehaviour<DailyUsageManager> {
public:
    static constexpr int DEFAULT_DAILY_ACTIVITY_LIMIT = 5;
    static constexpr int DEFAULT_UNIT_LIMIT = 0;
    static constexpr std::string_view kDailyUsageArtifact = "8ec3913a-bf91-499f-82dd-f07d06f28f4a";
    static constexpr std::string_view UsageLimitEndpointFormat = "/student/{0}/usage-limit/{1}";
    static constexpr const char* EnforceDailyUsageLimitsPref = "EnforceDailyUsageLimits";
    /// Developer setting: holding the left shift key meets the usage (developer builds only; off unless set).
    static constexpr const char* kLeftShiftMeetsUsageSetting = "leftShiftMeetsDailyUsage";
    static constexpr std::string_view LogPrefix = "<color=blue>->DailyUsage: </color>";
    /// Activities that never count towards the limit, by template name.
    static constexpr std::string_view kUncountedActivities[] = {"RirorURaz", "ZestRide"};

    /// Raised when a new day's record replaces one whose limit was met.
    engine::SceneEvent<> dailyUsageLockReleased;
    /// IsUsageMet as of the last frame.
    bool _isUsageMet = false;

    static Guid ArtifactID();

    int DailyActivityLimit() const { return dailyActivityLimit_; }
    int UnitLimit() const { return unitLimit_; }

    /// The preference "EnforceDailyUsageLimits" is 1 (its default); setting it stores 1 or 0 and saves.
    bool IsSettingEnabled() const { return settingEnabled_; }
    void SetIsSettingEnabled(bool enabled);

    bool IsTimerRuning() const { return timerRunning_; }
    float TimeSpentInCurrentActivity() const { return timeSpentInCurrentActivity_; }
    void SetTimeSpentInCurrentActivity(float seconds) { timeSpentInCurrentActivity_ = seconds; }
    float TimeSpentToday() const { return usage_.TimeSpentToday; }
    float UsageTimeSpentToday() const { return usage_.UsageTimeSpentToday; }
    /// The record's counts with those held while it is being read.
    int RegularModeActivitiesCompletedToday() const { return usage_.RegularModeActivitiesCompletedToday + heldRegular_; }
    int ReviewModeActivitiesCompletedToday() const { return usage_.ReviewModeActivitiesCompletedToday + heldReview_; }
    /// The current unit as last counted; -1 until known.
    int CurrentUnit() const { return currentUnit_; }
    const DailyUsage& Usage() const { return usage_; }

    /// In order: the developer's left shift (see kLeftShiftMeetsUsageSetting); in a demo session, whether
    /// unit 1 is done; false when the setting is off; the regular count at the daily limit; the current
    /// unit past a unit limit.
    bool IsUsageMet() const;
    std::string UsageLimitEndpoint() const { return std::string(UsageLimitEndpointFormat); }
    /// " Time played: 62:05": whole minutes and seconds of TimeSpentToday, two digits at least.
    std::string CurrentDailyUsageOfTimeText() const;
    /// " Activities played: 3": the regular count.
    std::string CurrentDailyUsageOfActivityText() const;

    /// Only with a student session that is not a demo one: the timer runs from 0 for this activity.
    void StartTimer();
    void StopTimer();
    /// Nothing for the activities of kUncountedActivities; otherwise as the form without an argument.
    void IncreaseFinishedActivityCount(const TemplateValue* activity);
    /// One more regular activity today (a new record first when the day changed); persisted.
    void IncreaseFinishedActivityCount();
    /// One more review activity today; review activities never count towards the limit.
    void IncreaseFinshedReviewActivityCount();
    /// A new record in place of the current one (raising dailyUsageLockReleased when that one met the
    /// usage), persisted.
    virtual void ResetDailyUsage();
    /// With a student session: GET of the limits.
    void FetchUsageLimits();
    /// With a student session that is not a demo one: reads the day's record.
    void FetchDailyUsage(const std::shared_ptr<StudentSession>& session);
    /// For the current session.
    void FetchDailyUsage();
    /// Writes the record to its artifact (cache, and the server's queue in a student session).
    void PersistDailyUsage();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// "/student/{id}/usage-limit/K9-MWP": the build's course, whatever the student's.
    static std::string LimitsUrl(int studentID);
    void UseLimits(int daily, int unit);
    void OnLimitsReply(const std::string& text);
    void OnRecordRead(const std::string& text);
    /// Ends a read of the record (text: the record read, null after a failure): adds the counts held
    /// meanwhile and persists when there were any.
    void EndRecordRead(const std::string* text);
    /// A new record when the current one is not from today.
    void EnsureToday();
    void CountRegular();
    void CountReview();
    void Log(std::string_view what) const;

    int dailyActivityLimit_ = DEFAULT_DAILY_ACTIVITY_LIMIT;
    int unitLimit_ = DEFAULT_UNIT_LIMIT;
    bool settingEnabled_ = true;
    bool leftShiftMeetsUsage_ = false;
    float timeSpentInCurrentActivity_ = 0;
    int currentUnit_ = -1;
    bool timerRunning_ = false;
    DailyUsage usage_;
    int recordStudent_ = -1; // whose day usage_ is
    bool started_ = false;
    bool readPending_ = false;
    std::uint64_t read_ = 0; // only the latest read's reply counts
    int heldRegular_ = 0;
    int heldReview_ = 0;
    engine::Ref<StudentSessionManager> sessions_;
    engine::Connection loggedInChanged_;
};

} // namespace ZestLib
