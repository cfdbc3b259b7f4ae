// PauseManager: freezes one branch of the scene (the time scale and what runs regardless of it) and restores it.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace ZestLib {

/// Pause sets the time scale to 0, then walks `nodeToPause` and its active descendants (the node first,
/// depth first, disabled components included) once per kind, in this order, pausing what passes the
/// kind's test at that moment:
///   1 audio sources that play, 2 videos that play, 3 visible command sinks (withdrawn from their
///   command), 4 running captures, 5 every audio condition, 6 every state machine, 7 every binding,
///   8 timelines that play.
/// Each pause runs in a guard (an exception is logged) and leaves a resume action either way. UnPause sets
/// the time scale to 1 (not to what it was), runs the actions in order, each in a guard, and forgets them.
/// Pauses are not counted: a second Pause adds actions for what it finds still running (every condition,
/// machine and binding again) and one UnPause runs them all. Components that appear after a Pause are not
/// frozen; a resume action whose component has gone is skipped with a log line.
class PauseManager : public ManagerBehaviour<PauseManager> {
public:
    /// Root of the branch Pause freezes; set by the scene. Without it Pause logs an error and only stops time.
    engine::Ref<engine::SceneObject> nodeToPause;

    void Pause();
    void UnPause();
    /// Resume actions waiting for the next UnPause, in the order they run.
    int PendingResumes() const { return static_cast<int>(pauseTasks_.size()); }

    /// One row of the kind table.
    struct Kind;

private:
    struct ResumeTask {
        engine::Ref<engine::Component> component;
        const Kind* kind = nullptr;
        std::string path; // for the line when the component has gone
    };
    std::vector<ResumeTask> pauseTasks_;
    std::vector<engine::Ref<engine::Component>> found_; // one kind's components, reused
};

} // namespace ZestLib
