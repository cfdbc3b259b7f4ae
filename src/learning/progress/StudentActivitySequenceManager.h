// StudentActivitySequenceManager: the logged-in student's current activity sequence, advanced as activities complete.
#pragma once

#include "engine/core/Event.h"
#include "foundation/managers/ManagerBehaviour.h"
#include "learning/course/ActivityUnit.h"
#include "learning/progress/ILocationContext.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

class StudentSessionManager;
class StartedActivityManager;

/// A sequence of activity units; its first entry (the head) is the activity to play next.
using ActivitySequence = std::vector<ActivityUnit>;

class StudentActivitySequenceManager : public ManagerBehaviour<StudentActivitySequenceManager>, public ILocationContext {
public:
    /// After the last entry of the current sequence completed and the next sequence was taken.
    engine::SceneEvent<> currentActivitySequenceExhausted;
    /// After an entry completed while entries remain.
    engine::SceneEvent<> currentActivitySequenceNotExhausted;
    /// With the new sequence whenever the next sequence is taken: the manager's own list, which shrinks
    /// as entries complete (null when there is none).
    engine::Event<const std::shared_ptr<const ActivitySequence>&> AdvancedToNextActivitySequence;

    void Awake() override;
    void OnDestroy() override;

    /// The current sequence; null until a student session exists.
    std::shared_ptr<const ActivitySequence> CurrentActivitySequence() const { return currentActivitySequence_; }

    /// The head's activity and unit; null when the sequence is null or empty (or the activity lacks the unit).
    const Activity* CurrentActivity() const;
    const Unit* CurrentUnit() const;
    const Section* CurrentSection() const;
    bool IsCourseExhausted() const;
    std::optional<std::string> Info1() const override;
    std::optional<std::string> Info2() const override;
    /// "Unit {unit} - {interaction code} {section number}.{Sequence}.{SubSequence}" of the head.
    std::optional<std::string> NextActivityDescription() const;
    std::optional<std::string> NextActivityThumbnail() const;

    /// Skips what remains of the current sequence and takes (and announces) the next one.
    void GoToNextActivitySequence();
    /// The sequence that comes next: a random activity once the course is finished.
    std::shared_ptr<ActivitySequence> GetNextActivitySequence() const;
    void CheckForEndOfCurrentSequence();
    /// Skips the head.
    void GoToNextActivity();
    /// Steps back to the activity before the head, withdrawing the head's completion.
    void GoToPriorActivity();
    /// The sequence before the current point; null when there is none.
    std::shared_ptr<ActivitySequence> GetPriorActivitySequence() const;

private:
    void HandleLoginChange(bool loggedIn);
    void HandleActivityCompleted(const ActivityIDUnit& activity);
    /// Starts the entry with the context Skip and completes it at once; false when the start was refused.
    bool SkipEntry(const ActivityUnit& entry);
    void TakeNextSequence();
    const ActivityUnit* Head() const;

    std::shared_ptr<ActivitySequence> currentActivitySequence_;
    engine::Ref<StudentSessionManager> sessions_;
    engine::Ref<StartedActivityManager> activities_;
    engine::Connection loginConnection_, completedConnection_;
};

/// The sequence manager's IsCourseExhausted, for bindings.
class StudentActivitySequenceManagerAccessor : public engine::Behaviour {
public:
    bool IsCourseExhausted() const;
};

} // namespace ZestLib
