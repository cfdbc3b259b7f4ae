/*
 * Works out where the student stands in the active course from the session's progress entries, and
 * queues activity starts, completions and deletions for the cloud service. The position methods
 * build on each other: GetProgress checks that the progress belongs to the active course,
 * GetCurrentUnit walks the units from 1, and the section and next sequence follow from that unit.
 * Positions are computed anew on each call, so they follow changes to the session at once. The
 * Record and Delete methods only queue requests and do not touch the session's entries.
 */
#include "learning/progress/ProgressManager.h"

#include "foundation/region/RegionManager.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/ActivityContext.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/session/StudentSessionManager.h"

#include <algorithm>

namespace ZestLib {

namespace {

// The pointer is borrowed: it does not keep the session alive, so it must not be stored beyond the
// current call.
StudentSession* LoggedInSession() {
    auto* sessions = StudentSessionManager::Instance();
    return sessions ? sessions->Session().get() : nullptr;
}

const ProgressActivities* EntriesOf(const StudentSessionProgress* progress) { return progress ? &progress->Activities : nullptr; }

// An entry counts here whatever its result code, unlike in InAndCompleteOrSkipped, which asks for
// COM or SKP.
bool HasEntry(const ProgressActivities& entries, const Guid& activityID, int unitNumber) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const StudentSessionActivity& e) { return e.ActivityID == activityID && e.UnitNumber == unitNumber; });
}

/// Starts of these contexts count as sequence play; warped, reviewed, beehive and skipped ones do not.
bool IsSequencePlay(const std::string& context) { return context.empty() || context == "Sequence" || context == "Unknown"; }

template <class T>
void Queue(const T& body, const std::string& url, const std::string& method) {
    if (auto* writer = Internal::CommunicationWriter::Instance()) writer->Enqueue(body, url, method);
}

} // namespace

StudentSessionProgress* ProgressManager::GetProgress() {
    StudentSession* session = LoggedInSession();
    if (!session || !session->Progress) return nullptr;
    const std::string& code = session->Progress->CourseCode;
    // An empty code is refused outright, so it cannot match an equally empty active course code.
    if (code.empty() || code != CourseManager::ActiveCourseCode()) return nullptr;
    return &*session->Progress;
}

bool ProgressManager::AllActivitiesCompleteOrSkippedForUnit(int unitNumber) {
    const Course* course = CourseManager::ActiveCourse();
    const ProgressActivities* entries = EntriesOf(GetProgress());
    if (!course || !entries) return false;
    for (const Section* section : CourseExtensions::StudentSections(course))
        if (!CourseExtensions::AllActivitiesCompleteOrSkipped(*section, unitNumber, entries)) return false;
    return true;
}

int ProgressManager::GetCurrentUnit() {
    const Course* course = CourseManager::ActiveCourse();
    if (!course) return 1;
    // In a ten-unit course with everything done this ends at 11, where AnyActivities finds
    // nothing; with unit 3 unfinished it ends at 3, even if later units are done. Without progress
    // it stays at 1.
    int unit = 1;
    while (CourseExtensions::AnyActivities(course, unit) && AllActivitiesCompleteOrSkippedForUnit(unit)) ++unit;
    return unit;
}

int ProgressManager::GetLastUnit() {
    const auto units = CourseExtensions::GetUnitList(CourseManager::ActiveCourse());
    return units.empty() ? 0 : units.back();
}

bool ProgressManager::HasFinishedCourse() {
    const int last = GetLastUnit();
    // A finished ten-unit course gives 10 < 11. The first test keeps a course without units, where
    // 0 < 1 would hold, from counting as finished.
    return last > 0 && last < GetCurrentUnit();
}

const Section* ProgressManager::GetCurrentSection() {
    const Course* course = CourseManager::ActiveCourse();
    const StudentSessionProgress* progress = GetProgress();
    if (!course || !progress) return nullptr;
    return CourseExtensions::SectionForProgress(course, &progress->Activities, GetCurrentUnit());
}

bool ProgressManager::IsActivityComplete(const ActivityContext* activityContext) {
    const StudentSessionProgress* progress = GetProgress();
    if (!progress || !activityContext) return false;
    // The start record supplies the ID when no activity is set; the unit comes from the context in
    // both cases.
    const Guid id = activityContext->Activity() ? activityContext->Activity()->ID.ToGuid() : activityContext->StartedActivity().ActivityID;
    return CourseExtensions::InAndCompleteOrSkipped(progress->Activities, id, activityContext->UnitNumber());
}

std::optional<std::vector<ActivityUnit>> ProgressManager::NextActivitySequence() {
    const Section* section = GetCurrentSection();
    if (!section) return std::nullopt;
    const ProgressActivities* entries = EntriesOf(GetProgress());
    const int unit = GetCurrentUnit();
    auto done = [&](const Activity* a) { return entries && CourseExtensions::InAndCompleteOrSkipped(*entries, a->ID.ToGuid(), unit); };

    // The first group holding an unplayed activity gives its unplayed rest.
    for (auto& group : SequenceGroups(*section, unit)) {
        // In a group A, B, C with B done, the result is A and C. Later groups are not looked at
        // once a group has something left.
        std::erase_if(group, done);
        if (group.empty()) continue;
        std::vector<ActivityUnit> out;
        out.reserve(group.size());
        for (const Activity* a : group) out.emplace_back(a, unit);
        return out;
    }
    return std::nullopt;
}

std::vector<std::vector<const Activity*>> ProgressManager::SequenceGroups(const Section& section, int unit) {
    std::vector<std::vector<const Activity*>> groups;
    for (const Activity* a : CourseExtensions::ActivitiesForUnit(section, unit)) {
        // Groups keep the order in which their Sequence first appears, not numeric order: 2, 1, 2
        // gives the group of 2 first. A group starts with one member, so front() is valid.
        auto group = std::find_if(groups.begin(), groups.end(), [a](const auto& g) { return g.front()->Sequence == a->Sequence; });
        if (group == groups.end())
            groups.push_back({a});
        else
            group->push_back(a);
    }
    // The sort is stable, so activities with equal SubSequence stay in the order ActivitiesForUnit
    // gave.
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(), [](const Activity* x, const Activity* y) { return x->SubSequence < y->SubSequence; });
    return groups;
}

void ProgressManager::SkipUnCompleteActivitiesBeforeProgress() {
    StudentSessionProgress* progress = GetProgress();
    if (!progress) return;
    ProgressActivities& entries = progress->Activities;
    const Course* course = CourseManager::ActiveCourse();

    // Stays 0 when no entry counts, and then no unit numbered 1 or more lies behind it.
    int furthestUnit = 0;
    for (const auto& e : entries)
        if (IsSequencePlay(e.StartedActivityContext)) furthestUnit = std::max(furthestUnit, e.UnitNumber);

    // Puts the activities of all student sections in one row, so that an index compares positions
    // across sections.
    std::vector<const Activity*> all;
    for (const Section* section : CourseExtensions::StudentSections(course))
        for (const auto& a : section->Activities) all.push_back(&a);

    std::size_t furthestPosition = 0;
    for (const auto& e : entries) {
        if (e.UnitNumber != furthestUnit) continue;
        const Activity* activity = CourseExtensions::GetActivity(course, e.ActivityID);
        const auto at = std::find(all.begin(), all.end(), activity);
        if (activity && at != all.end()) furthestPosition = std::max(furthestPosition, static_cast<std::size_t>(at - all.begin()));
    }

    bool appended = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Guid id = all[i]->ID.ToGuid();
        for (const auto& unit : all[i]->Units) {
            // With furthest unit 3 and position 5, unit 2 of the activity at index 8 is behind,
            // and so is unit 3 at index 4, but not unit 3 at index 5.
            const bool behind = unit.Number < furthestUnit || (unit.Number == furthestUnit && i < furthestPosition);
            if (!behind || HasEntry(entries, id, unit.Number)) continue;
            StudentSessionActivity skipped;
            skipped.ActivityID = id;
            skipped.UnitNumber = unit.Number;
            skipped.ResultCode = ActivityResultCode::SKP;
            // HasEntry reads this growing list, so a unit added here is not added twice. The push
            // may reallocate, so no reference to an entry may be held across it.
            entries.push_back(std::move(skipped));
            appended = true;
        }
    }
    if (appended)
        if (auto* sessions = StudentSessionManager::Instance()) sessions->Changed();
}

void ProgressManager::RecordActivityStarted(const StartedActivity& startedActivity) {
    // RecordCompleteActivity makes the same test, so starts and completions are held back alike.
    if (StudentSessionManager::IsDemoSession() || startedActivity.Context == StartedActivityContext::Skip) return;
    Queue(startedActivity, PostStartedActivityUrl(), "POST");
}

void ProgressManager::RecordCompleteActivity(const StartedActivity& startedActivity, ActivityResultCode resultCode,
                                             std::optional<float> rating) {
    if (StudentSessionManager::IsDemoSession() || startedActivity.Context == StartedActivityContext::Skip) return;
    Queue(CompletedActivity{WireTime::Now(), resultCode, rating}, CompletedActivityUrl(startedActivity.ID), "POST");
}

void ProgressManager::DeleteCompleteActivity(const Guid& activityId, int unitNumber) {
    if (StudentSessionManager::IsDemoSession()) return;
    Queue(std::string("{}"), DeleteStartedActivityUrl(activityId, unitNumber), "DELETE");
}

std::string ProgressManager::PostStartedActivityUrl() { return RegionManager::CloudUrl() + "/started-activity"; }

std::string ProgressManager::CompletedActivityUrl(const Guid& startedActivityID) {
    return PostStartedActivityUrl() + "/" + startedActivityID.ToString() + "/completed";
}

std::string ProgressManager::DeleteStartedActivityUrl(const Guid& activityId, int unitNumber) {
    // The default Guid only fills the ID's place in the path; the query names the activity and the
    // unit, ending in "&unit=3" for unit 3.
    return CompletedActivityUrl(Guid{}) + "?activityId=" + activityId.ToString() + "&unit=" + std::to_string(unitNumber);
}

} // namespace ZestLib
