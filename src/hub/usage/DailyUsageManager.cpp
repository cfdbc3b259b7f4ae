/*
 * Keeps the student's usage record for the day, counts finished activities into it and decides
 * from counts and limits whether the day is over. Start and each login change ask for the limits
 * and the stored record, whose replies arrive in callbacks. While a record is being read, new
 * counts wait in held counters, and EndRecordRead adds them to whichever record results. Counting
 * goes through EnsureToday first, so a record from an earlier day is replaced before it grows.
 * Update adds frame time to the same record in memory, and that time is stored with the next
 * persist.
 */
#include "hub/usage/DailyUsageManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/web/WebRequest.h"
#include "foundation/config/PreferencesHelper.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ResourceValue.h"
#include "learning/course/CourseSetup.h"
#include "learning/progress/ProgressManager.h"
#include "learning/service/ArtifactManager.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace ZestLib {

// Parsed on the first call and kept. The constant must be a valid GUID text, because the result is
// dereferenced directly.
Guid DailyUsageManager::ArtifactID() {
    static const Guid id = *Guid::Parse(kDailyUsageArtifact);
    return id;
}

void DailyUsageManager::Awake() {
    // Read once; afterwards SetIsSettingEnabled keeps the member and the stored value in step. A
    // stored number other than 1 means off.
    settingEnabled_ = engine::Preferences::GetInt(EnforceDailyUsageLimitsPref, 1) == 1;
    leftShiftMeetsUsage_ =
        engine::Platform::Facts().developerBuild && engine::Settings::Bool(kLeftShiftMeetsUsageSetting, false);
}

void DailyUsageManager::Start() {
    // Lets OnDestroy persist. A manager destroyed before Start holds only an empty record, which
    // must not replace the stored one.
    started_ = true;
    sessions_.Reset(StudentSessionManager::Instance());
    FetchUsageLimits();
    FetchDailyUsage();
    // The two fetches above serve a session that already exists; the handler serves the ones that
    // come later.
    if (auto* sessions = sessions_.Get()) {
        engine::Ref<DailyUsageManager> self(this);
        // The handler holds a Ref and tests it, instead of capturing this, because the event can
        // outlive the manager.
        loggedInChanged_ = sessions->LoggedInChanged.Add([self](const std::shared_ptr<StudentSession>& session) {
            if (auto* manager = self.Get()) {
                manager->FetchUsageLimits();
                manager->FetchDailyUsage(session);
            }
        });
    }
}

void DailyUsageManager::OnDestroy() {
    if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loggedInChanged_);
    // While the day's record is still being read there is nothing of ours to write over it; without a
    // student's session there is no student whose record it is.
    const auto* sessions = StudentSessionManager::Instance();
    const bool student = sessions && sessions->Session() && !StudentSessionManager::IsDemoSession();
    // Stores the time Update has added since the last persist, which would otherwise be lost.
    if (started_ && !readPending_ && student) PersistDailyUsage();
}

void DailyUsageManager::Update() {
    // Asked every frame until progress gives a unit other than -1. After that the unit changes
    // only when a regular activity is finished.
    if (currentUnit_ == -1) currentUnit_ = ProgressManager::GetCurrentUnit();
    const float dt = engine::Time::DeltaTime();
    // Two clocks run here: TimeSpentToday grows only while the activity timer runs,
    // UsageTimeSpentToday in every frame.
    if (timerRunning_) {
        usage_.AddTime(dt);
        timeSpentInCurrentActivity_ += dt;
    }
    usage_.UsageTimeSpentToday += dt;
    _isUsageMet = IsUsageMet();
}

void DailyUsageManager::SetIsSettingEnabled(bool enabled) {
    settingEnabled_ = enabled;
    engine::Preferences::SetInt(EnforceDailyUsageLimitsPref, enabled ? 1 : 0);
    PreferencesHelper::SaveNow();
}

// The first rule that applies decides, so the order matters: a demo session is judged by unit 1
// even when the setting is off.
bool DailyUsageManager::IsUsageMet() const {
    if (leftShiftMeetsUsage_ && engine::Input::GetKey(engine::KeyCode::LeftShift)) return true;
    if (StudentSessionManager::IsDemoSession()) return ProgressManager::AllActivitiesCompleteOrSkippedForUnit(1);
    if (!settingEnabled_) return false;
    // The accessor includes held counts: 3 in the record and 2 held meet a limit of 5 while the
    // read is still open.
    if (RegularModeActivitiesCompletedToday() >= dailyActivityLimit_) return true;
    // The limit's own unit is still allowed: with a limit of 3, unit 3 gives false and unit 4
    // true. An unknown unit, -1, is never past a positive limit.
    return unitLimit_ != 0 && unitLimit_ < currentUnit_;
}

std::string DailyUsageManager::LimitsUrl(int studentID) {
    return fmt::format("/student/{}/usage-limit/{}", engine::WebRequest::EscapeUrl(std::to_string(studentID)),
                       engine::WebRequest::EscapeUrl(CourseSetup::Code));
}

std::string DailyUsageManager::CurrentDailyUsageOfTimeText() const {
    // Fractions are cut off and a negative time shows as zero. Hours are not split off, so 6000
    // seconds give "100:00".
    const long long total = static_cast<long long>(std::max(0.0f, usage_.TimeSpentToday));
    return fmt::format(" Time played: {:02}:{:02}", total / 60, total % 60);
}

std::string DailyUsageManager::CurrentDailyUsageOfActivityText() const {
    return fmt::format(" Activities played: {}", RegularModeActivitiesCompletedToday());
}

void DailyUsageManager::StartTimer() {
    const auto* sessions = StudentSessionManager::Instance();
    // Returns before touching the timer, so one that is already running goes on.
    if (!sessions || !sessions->Session() || StudentSessionManager::IsDemoSession()) return;
    timerRunning_ = true;
    timeSpentInCurrentActivity_ = 0;
}

void DailyUsageManager::StopTimer() {
    timerRunning_ = false;
    // The activity's time is gone after this call, so a caller that needs it must read it first.
    // The day's total stays.
    timeSpentInCurrentActivity_ = 0;
}

void DailyUsageManager::IncreaseFinishedActivityCount(const TemplateValue* activity) {
    // Names must match exactly. An activity that is null or has no resource name is counted as a
    // regular one.
    if (activity && activity->resource &&
        std::find(std::begin(kUncountedActivities), std::end(kUncountedActivities), *activity->resource) !=
            std::end(kUncountedActivities))
        return;
    IncreaseFinishedActivityCount();
}

void DailyUsageManager::IncreaseFinishedActivityCount() {
    // Refreshed even when the count is held, so the unit limit applies at once.
    currentUnit_ = ProgressManager::GetCurrentUnit();
    // The reply replaces usage_, so a count added to it now would be lost. It waits in
    // heldRegular_ until EndRecordRead.
    if (readPending_) {
        ++heldRegular_;
        return;
    }
    CountRegular();
}

void DailyUsageManager::IncreaseFinshedReviewActivityCount() {
    if (readPending_) {
        ++heldReview_;
        return;
    }
    CountReview();
}

void DailyUsageManager::CountRegular() {
    // Must come before the increment: with 5 activities in yesterday's record, the first one today
    // has to give 1, not 6.
    EnsureToday();
    usage_.IncreaseFinishedActivityCount();
    PersistDailyUsage();
    Log("increase activity count");
}

void DailyUsageManager::CountReview() {
    EnsureToday();
    usage_.IncreaseFinishedReviewActivityCount();
    PersistDailyUsage();
    Log("increase review activity count");
}

void DailyUsageManager::EnsureToday() {
    if (!usage_.WasTrackingStartedToday()) ResetDailyUsage();
}

void DailyUsageManager::ResetDailyUsage() {
    engine::Debug::Log(std::string(LogPrefix) + "reset");
    // Taken before usage_ is replaced, since IsUsageMet reads the counts in it.
    const bool wasMet = IsUsageMet();
    usage_ = DailyUsage{};
    // Raised once the new record is in place, so handlers that ask IsUsageMet are answered from
    // the new day's counts.
    if (wasMet) EventExtensions::SafeInvoke(dailyUsageLockReleased);
    PersistDailyUsage();
}

void DailyUsageManager::PersistDailyUsage() {
    // Without an artifact manager nothing is written and the record lives only in memory.
    if (auto* artifacts = ArtifactManager::Instance()) artifacts->Set(ArtifactID(), usage_.ToJsonText());
    Log("persist");
}

void DailyUsageManager::Log(std::string_view what) const {
    engine::Debug::Log(std::string(LogPrefix) + std::string(what) + "\n" + usage_.ToJsonText());
}

// Takes the values as they are. Callers must pass a positive daily limit and a unit limit of 0 or
// more, because a daily limit of 0 would be met at once.
void DailyUsageManager::UseLimits(int daily, int unit) {
    dailyActivityLimit_ = daily;
    unitLimit_ = unit;
}

void DailyUsageManager::FetchUsageLimits() {
    const auto* sessions = StudentSessionManager::Instance();
    // A demo session has no account to ask for and its usage rule reads no limits.
    if (!sessions || !sessions->Session() || StudentSessionManager::IsDemoSession()) return;
    engine::Ref<DailyUsageManager> self(this);
    // The limits in force stay until an answer comes. A failure puts the defaults in their place,
    // so limits fetched for an earlier student do not carry over.
    ServiceManager::Read(
        LimitsUrl(sessions->Session()->StudentID),
        [self](const std::string& text) {
            if (auto* manager = self.Get()) manager->OnLimitsReply(text);
        },
        [self](const std::string&) {
            if (!self.Get()) return;
            engine::Debug::LogError("Failed to fetch usage limits, reverting to defaults.");
            self.Get()->UseLimits(DEFAULT_DAILY_ACTIVITY_LIMIT, DEFAULT_UNIT_LIMIT);
        },
        true);
}

void DailyUsageManager::OnLimitsReply(const std::string& text) {
    // An empty reply leaves both limits at 0 and so ends in the defaults below.
    UsageLimits limits;
    if (!text.empty()) {
        try {
            limits = UsageLimits::Parse(text);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Failed to fetch usage limits, reverting to defaults.\n") + e.what());
            UseLimits(DEFAULT_DAILY_ACTIVITY_LIMIT, DEFAULT_UNIT_LIMIT);
            return;
        }
    }
    // A limit of 0 or below would end every session at once: it means none was set.
    if (limits.DailyActivityLimit <= 0) {
        engine::Debug::Log("No usage limits explicitly set, using defaults.");
        UseLimits(DEFAULT_DAILY_ACTIVITY_LIMIT, DEFAULT_UNIT_LIMIT);
        return;
    }
    engine::Debug::Log("Received usage limits: " + text);
    // A negative unit limit becomes 0, which means none: a reply of 8 and -1 gives 8 activities
    // and no unit limit.
    UseLimits(limits.DailyActivityLimit, std::max(0, limits.UnitLimit));
}

void DailyUsageManager::FetchDailyUsage(const std::shared_ptr<StudentSession>& session) {
    if (!session || StudentSessionManager::IsDemoSession()) return;
    auto* artifacts = ArtifactManager::Instance();
    if (!artifacts) return;
    // Another student's day is not this one's.
    if (session->StudentID != recordStudent_) {
        // Cleared before the read begins, so the earlier student's counts are not judged as this
        // one's meanwhile. A new login of the same student keeps the record.
        usage_ = DailyUsage{};
        recordStudent_ = session->StudentID;
    }
    // Numbers the reads so that a late reply can be recognized. If a login starts read 2 while
    // read 1 is open, the reply to 1 is dropped and only the reply to 2 ends the pending state.
    const std::uint64_t read = ++read_;
    // Set before Get is called, so that a callback running inside that call would still be the one
    // to clear it.
    readPending_ = true;
    engine::Ref<DailyUsageManager> self(this);
    artifacts->Get(
        ArtifactID(),
        [self, read](const std::string& text) {
            auto* manager = self.Get();
            if (!manager || manager->read_ != read) return;
            manager->EndRecordRead(&text);
        },
        [self, read](const std::string& error) {
            auto* manager = self.Get();
            if (!manager || manager->read_ != read) return;
            engine::Debug::LogError(error);
            // Null stands for a failed read: the record in memory stays and the held counts are
            // added to it.
            manager->EndRecordRead(nullptr);
        });
}

void DailyUsageManager::FetchDailyUsage() {
    const auto* sessions = StudentSessionManager::Instance();
    FetchDailyUsage(sessions ? sessions->Session() : nullptr);
}

void DailyUsageManager::OnRecordRead(const std::string& text) {
    engine::Debug::Log(std::string(LogPrefix) + "fetching artifact\n" + text);
    // An empty text means no stored record, and the one in memory is kept.
    if (!text.empty()) {
        try {
            usage_ = DailyUsage::Parse(text);
        } catch (const std::exception& e) {
            // The text is handed over before a new record can be persisted under the same artifact
            // ID.
            ArtifactManager::SetAsideUnreadable(ArtifactID(), text, e.what());
            usage_ = DailyUsage{};
        }
    }
    // A stored record from an earlier day is replaced here. If its counts met the limit, this also
    // raises dailyUsageLockReleased.
    EnsureToday();
}

void DailyUsageManager::EndRecordRead(const std::string* text) {
    readPending_ = false;
    // Taken first, so the record read is judged on its own counts.
    const int regular = std::exchange(heldRegular_, 0);
    const int review = std::exchange(heldReview_, 0);
    if (text) OnRecordRead(*text);
    // With nothing held, the record just read is not written back.
    if (regular == 0 && review == 0) return;
    // Needed after a failed read, when the record in memory may be from an earlier day.
    EnsureToday();
    // Adds all held counts in one step with a single write: 3 in the record and 2 held are stored
    // as 5.
    usage_.RegularModeActivitiesCompletedToday += regular;
    usage_.ReviewModeActivitiesCompletedToday += review;
    PersistDailyUsage();
    Log(regular > 0 ? "increase activity count" : "increase review activity count");
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DailyUsageManager) {
    using M = ZestLib::DailyUsageManager;
    // IncreaseFinishedActivityCount is registered twice under one name, so a cast has to pick each
    // overload. Of the two FetchDailyUsage forms only the one without arguments is registered.
    type.Base<engine::Behaviour>()
        .Field("dailyUsageLockReleased", &M::dailyUsageLockReleased)
        .Field("_isUsageMet", &M::_isUsageMet)
        .Property("DailyActivityLimit", &M::DailyActivityLimit)
        .Property("UnitLimit", &M::UnitLimit)
        .Property("IsSettingEnabled", &M::IsSettingEnabled, &M::SetIsSettingEnabled)
        .Property("IsTimerRuning", &M::IsTimerRuning)
        .Property("TimeSpentInCurrentActivity", &M::TimeSpentInCurrentActivity, &M::SetTimeSpentInCurrentActivity)
        .Property("TimeSpentToday", &M::TimeSpentToday)
        .Property("UsageTimeSpentToday", &M::UsageTimeSpentToday)
        .Property("RegularModeActivitiesCompletedToday", &M::RegularModeActivitiesCompletedToday)
        .Property("ReviewModeActivitiesCompletedToday", &M::ReviewModeActivitiesCompletedToday)
        .Property("IsUsageMet", &M::IsUsageMet)
        .Property("UsageLimitEndpoint", &M::UsageLimitEndpoint)
        .Property("CurrentDailyUsageOfTimeText", &M::CurrentDailyUsageOfTimeText)
        .Property("CurrentDailyUsageOfActivityText", &M::CurrentDailyUsageOfActivityText)
        .Method("SetIsSettingEnabled", &M::SetIsSettingEnabled)
        .Method("StartTimer", &M::StartTimer)
        .Method("StopTimer", &M::StopTimer)
        .Method("IncreaseFinishedActivityCount", static_cast<void (M::*)()>(&M::IncreaseFinishedActivityCount))
        .Method("IncreaseFinishedActivityCount",
                static_cast<void (M::*)(const ZestLib::TemplateValue*)>(&M::IncreaseFinishedActivityCount))
        .Method("IncreaseFinshedReviewActivityCount", &M::IncreaseFinshedReviewActivityCount)
        .Method("ResetDailyUsage", &M::ResetDailyUsage)
        .Method("FetchUsageLimits", &M::FetchUsageLimits)
        .Method("FetchDailyUsage", static_cast<void (M::*)()>(&M::FetchDailyUsage))
        .Method("PersistDailyUsage", &M::PersistDailyUsage);
}
