/*
 * Holds the student's list of activity units and keeps its head at the activity to play next. A
 * login takes the first sequence through ProgressManager; a completion reported by
 * StartedActivityManager removes the head, and an emptied list leads to the next sequence.
 * Skipping uses the same path: SkipEntry starts and completes an entry, and the completion event
 * comes back to HandleActivityCompleted, which shortens the list. Code that skips therefore works
 * on copies, since the list can change or be replaced under it. Stepping back rebuilds the list
 * from the course instead and withdraws the head's completion.
 */
#include "learning/progress/StudentActivitySequenceManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/ProgressManager.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/session/StudentSessionManager.h"

#include <algorithm>

namespace ZestLib {

namespace {

bool LoggedIn() {
    const auto* sessions = StudentSessionManager::Instance();
    return sessions && sessions->Session();
}

std::shared_ptr<ActivitySequence> ToList(std::optional<ActivitySequence> sequence) {
    return sequence ? std::make_shared<ActivitySequence>(std::move(*sequence)) : nullptr;
}

std::shared_ptr<ActivitySequence> Paired(const std::vector<const Activity*>& activities, int unit) {
    auto out = std::make_shared<ActivitySequence>();
    out->reserve(activities.size());
    for (const Activity* a : activities) out->emplace_back(a, unit);
    return out;
}

} // namespace

void StudentActivitySequenceManager::Awake() {
    // The session manager first: its completion upkeep must subscribe, and so run, before ours.
    sessions_.Reset(StudentSessionManager::Instance());
    activities_.Reset(StartedActivityManager::Instance());
    if (auto* sessions = sessions_.Get())
        loginConnection_ = sessions->LoggedInChanged.Add(this, [this](const auto& session) { HandleLoginChange(session != nullptr); });
    if (auto* activities = activities_.Get())
        completedConnection_ =
            activities->OnActivityCompleted.Add(this, [this](const ActivityIDUnit& activity) { HandleActivityCompleted(activity); });
    // A student who logged in before this subscription causes no further event, so the first
    // sequence is taken here.
    if (LoggedIn()) GoToNextActivitySequence();
}

void StudentActivitySequenceManager::OnDestroy() {
    if (auto* sessions = sessions_.Get()) sessions->LoggedInChanged.Remove(loginConnection_);
    if (auto* activities = activities_.Get()) activities->OnActivityCompleted.Remove(completedConnection_);
}

// Points into the live list: removing the head or replacing the list ends its validity, so copy
// the entry before completing it.
const ActivityUnit* StudentActivitySequenceManager::Head() const {
    return currentActivitySequence_ && !currentActivitySequence_->empty() ? &currentActivitySequence_->front() : nullptr;
}

const Activity* StudentActivitySequenceManager::CurrentActivity() const {
    const ActivityUnit* head = Head();
    return head ? head->Activity : nullptr;
}

const Unit* StudentActivitySequenceManager::CurrentUnit() const {
    const ActivityUnit* head = Head();
    return head ? head->Unit() : nullptr;
}

const Section* StudentActivitySequenceManager::CurrentSection() const { return ProgressManager::GetCurrentSection(); }

bool StudentActivitySequenceManager::IsCourseExhausted() const { return ProgressManager::HasFinishedCourse(); }

std::optional<std::string> StudentActivitySequenceManager::Info1() const {
    const ActivityUnit* head = Head();
    if (!head || !head->Activity) return std::nullopt;
    return CourseExtensions::GetDescription1(CourseManager::ActiveCourse(), head->Activity, head->UnitNumber);
}

std::optional<std::string> StudentActivitySequenceManager::Info2() const {
    const ActivityUnit* head = Head();
    if (!head || !head->Activity) return std::nullopt;
    return CourseExtensions::GetDescription2(CourseManager::ActiveCourse(), head->Activity, head->UnitNumber);
}

// For unit 3, code AB, section number 2, Sequence 1 and SubSequence 4 this gives "Unit 3 - AB
// 2.1.4"; a missing code becomes empty text and leaves both spaces.
std::optional<std::string> StudentActivitySequenceManager::NextActivityDescription() const {
    const ActivityUnit* head = Head();
    if (!head || !head->Activity || !head->Unit()) return std::nullopt;
    const Activity& a = *head->Activity;
    return "Unit " + std::to_string(head->UnitNumber) + " - " + a.InteractionCode.value_or(std::string()) + " " +
           std::to_string(CourseExtensions::SectionSequenceNumber(CourseManager::ActiveCourse(), a)) + "." +
           std::to_string(a.Sequence) + "." + std::to_string(a.SubSequence);
}

std::optional<std::string> StudentActivitySequenceManager::NextActivityThumbnail() const {
    const Course* course = CourseManager::ActiveCourse();
    const ActivityUnit* head = Head();
    if (!course || !head || !head->Activity) return std::nullopt;
    return CourseExtensions::GetThumbnailName(course, head->Activity, head->UnitNumber);
}

// Completing raises OnActivityCompleted, whose handler here takes the head off the list, so
// passing an entry that is not the head would cost the head its place.
bool StudentActivitySequenceManager::SkipEntry(const ActivityUnit& entry) {
    auto* activities = activities_.Get() ? activities_.Get() : StartedActivityManager::Instance();
    if (!activities || !entry.Activity) return false;
    auto context = ActivityContext::Create(*entry.Activity, entry.UnitNumber, StartedActivityContext::Skip);
    activities->ActivityStarted(context);
    // A refused start leaves another context (or none) running: completing it would skip the wrong activity.
    if (activities->CurrentContext() != context) return false;
    activities->ActivityCompleted();
    return true;
}

// Takes without skipping. The list is stored before the event, so handlers see the new one in
// CurrentActivitySequence, and a null result is announced too.
void StudentActivitySequenceManager::TakeNextSequence() {
    currentActivitySequence_ = GetNextActivitySequence();
    if (AdvancedToNextActivitySequence.Count() > 0) AdvancedToNextActivitySequence.Raise(currentActivitySequence_);
}

void StudentActivitySequenceManager::GoToNextActivitySequence() {
    // Over a copy: each completion takes the head off the live list, and the last one may replace it.
    if (currentActivitySequence_) {
        const ActivitySequence entries = *currentActivitySequence_;
        for (const ActivityUnit& entry : entries) SkipEntry(entry);
    }
    TakeNextSequence();
}

std::shared_ptr<ActivitySequence> StudentActivitySequenceManager::GetNextActivitySequence() const {
    if (auto* sessions = StudentSessionManager::Instance()) {
        // A session without progress gets one for unit 1 under the active course's code;
        // GetProgress matches on that code, so the queries below would otherwise find no progress.
        if (const auto session = sessions->Session(); session && !session->Progress) {
            StudentSessionProgress progress;
            progress.CourseCode = CourseManager::ActiveCourseCode();
            progress.UnitNumber = 1;
            session->Progress = std::move(progress);
        }
    }
    if (ProgressManager::HasFinishedCourse())
        return std::make_shared<ActivitySequence>(CourseExtensions::RandomStudentActivity(CourseManager::ActiveCourse()));
    return ToList(ProgressManager::NextActivitySequence());
}

void StudentActivitySequenceManager::HandleLoginChange(bool loggedIn) {
    // The sequence belongs to the session before: skipping its entries would mark them done in the new one.
    currentActivitySequence_ = nullptr;
    // A logout ends here, with a null sequence and no announcement.
    if (loggedIn) GoToNextActivitySequence();
}

void StudentActivitySequenceManager::HandleActivityCompleted(const ActivityIDUnit& activity) {
    const ActivityUnit* head = Head();
    if (!head) return;
    const Guid headID = head->Activity ? head->Activity->ID.ToGuid() : Guid{};
    // The unit counts as well as the ID: the same activity completed in unit 3 while the head is
    // in unit 2 is logged as a mismatch. The head is removed in either case.
    if (headID != activity.ActivityID || head->UnitNumber != activity.UnitNumber)
        engine::Debug::LogError("An activity was marked as completed (ID: " + activity.ActivityID.ToString() +
                                    ", Unit: " + std::to_string(activity.UnitNumber) + "), but it wasn't the current activity (ID: " +
                                    headID.ToString() + ", Unit: " + std::to_string(head->UnitNumber) +
                                    "), so something will probably be skipped or go wrong.",
                                Owner());
    currentActivitySequence_->erase(currentActivitySequence_->begin());
    CheckForEndOfCurrentSequence();
}

void StudentActivitySequenceManager::CheckForEndOfCurrentSequence() {
    if (currentActivitySequence_ && !currentActivitySequence_->empty()) {
        EventExtensions::SafeInvoke(currentActivitySequenceNotExhausted);
        return;
    }
    // The list is null or empty here, so the call has nothing to skip and just takes the next
    // sequence; this also ends the recursion when the last entry was skipped. The event follows,
    // so its handlers see the new sequence.
    GoToNextActivitySequence();
    EventExtensions::SafeInvoke(currentActivitySequenceExhausted);
}

void StudentActivitySequenceManager::GoToNextActivity() {
    if (const ActivityUnit* head = Head()) {
        // Copied, because the completion erases the list element that head points to.
        const ActivityUnit entry = *head;
        SkipEntry(entry);
    }
    // Skipping the last entry has already brought in the next sequence through the completion
    // handler; this covers a list that is still null or empty.
    if (!Head()) TakeNextSequence();
}

void StudentActivitySequenceManager::GoToPriorActivity() {
    const ActivityUnit* head = Head();
    // With no head there is no completion to withdraw, so the whole sequence before becomes
    // current, or null when none is found.
    if (!head || !head->Activity) {
        currentActivitySequence_ = GetPriorActivitySequence();
        return;
    }
    const Activity& current = *head->Activity;
    const int unit = head->UnitNumber;
    const Guid currentID = current.ID.ToGuid();

    // The head's sequence from the activity just before it on.
    std::vector<const Activity*> ordered;
    // A threshold one below the head keeps its predecessor: with SubSequence 1, 2, 3, 4 and the
    // head at 3 this collects 2, 3, 4; with the head at 1 it collects all four, starting with the
    // head.
    if (const Section* section = CourseExtensions::SectionByActivityID(CourseManager::ActiveCourse(), currentID))
        for (const auto& group : ProgressManager::SequenceGroups(*section, unit))
            if (group.front()->Sequence == current.Sequence)
                for (const Activity* a : group)
                    if (a->SubSequence >= current.SubSequence - 1) ordered.push_back(a);

    // Withdrawn in the queued write and in the session, and before GetPriorActivitySequence runs,
    // because that method reads the session's progress.
    ProgressManager::DeleteCompleteActivity(currentID, unit);
    if (auto* sessions = StudentSessionManager::Instance()) sessions->UncompleteActivity(currentID, unit);

    if (!ordered.empty() && ordered.front() != &current) {
        currentActivitySequence_ = Paired(ordered, unit);
        return;
    }
    // Nothing stands just before the head in its sequence: the last activity of the sequence before it.
    const auto prior = GetPriorActivitySequence();
    if (prior && !prior->empty()) {
        // Only the last entry is taken: from a prior sequence of 5, 6, 7 the list becomes 7, and
        // completing it leads to the next sequence.
        currentActivitySequence_ = std::make_shared<ActivitySequence>(ActivitySequence{prior->back()});
        return;
    }
    // The first activity of the course: the sequence starts again at the head.
    if (!ordered.empty()) currentActivitySequence_ = Paired(ordered, unit);
}

std::shared_ptr<ActivitySequence> StudentActivitySequenceManager::GetPriorActivitySequence() const {
    const Course* course = CourseManager::ActiveCourse();
    const StudentSessionProgress* progress = ProgressManager::GetProgress();
    if (!course || !progress) return nullptr;
    const int unit = ProgressManager::GetCurrentUnit();
    const Section* section = ProgressManager::GetCurrentSection();
    // Without a current section the search falls back to the unit before: current unit 4 asks for
    // the last sequence of unit 3.
    if (!section) return ToList(CourseExtensions::LastActivitySequenceForUnit(course, unit - 1));

    const auto groups = ProgressManager::SequenceGroups(*section, unit);
    // Walks back from the last group to the latest one that is fully done: with groups 1 and 2
    // done and 3 open, group 2 is returned whole.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        if (CourseExtensions::AllCompleteOrSkipped(*group, &progress->Activities, unit)) return Paired(*group, unit);

    const auto sections = CourseExtensions::StudentSections(course);
    int position = -1;
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i]->ID.ToString() == section->ID.ToString()) {
            position = static_cast<int>(i);
            break;
        }
    // No group of this section is done, so the section before is asked: position 2 passes 1, the
    // first section passes -1, and a section not found in the list passes -2.
    return ToList(CourseExtensions::LastActivitySequenceForSection(course, position - 1, unit));
}

// Without a manager the answer is false.
bool StudentActivitySequenceManagerAccessor::IsCourseExhausted() const {
    const auto* manager = StudentActivitySequenceManager::Instance();
    return manager && manager->IsCourseExhausted();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::StudentActivitySequenceManager) {
    using M = ZestLib::StudentActivitySequenceManager;
    type.Base<engine::Behaviour>()
        .Field("currentActivitySequenceExhausted", &M::currentActivitySequenceExhausted)
        .Field("currentActivitySequenceNotExhausted", &M::currentActivitySequenceNotExhausted)
        .Property("IsCourseExhausted", &M::IsCourseExhausted)
        .Property("Info1", &M::Info1)
        .Property("Info2", &M::Info2)
        .Property("NextActivityDescription", &M::NextActivityDescription)
        .Property("NextActivityThumbnail", &M::NextActivityThumbnail)
        .Method("GoToNextActivitySequence", &M::GoToNextActivitySequence)
        .Method("GoToNextActivity", &M::GoToNextActivity)
        .Method("GoToPriorActivity", &M::GoToPriorActivity);
}

ZS_REFLECT(ZestLib::StudentActivitySequenceManagerAccessor) {
    using A = ZestLib::StudentActivitySequenceManagerAccessor;
    type.Base<engine::Behaviour>().Property("IsCourseExhausted", &A::IsCourseExhausted);
}
