/*
 * Stops time and pauses the components under one scene node, then resumes the ones it paused. A
 * static table describes each kind of component by four functions; Pause goes through it row by
 * row and appends a task for each component it pauses. Those tasks are what links the two calls:
 * UnPause takes the list and applies each task's resume function without searching the scene
 * again.
 */
#include "widgets/pause/PauseManager.h"

#include "foundation/commands/CommandSink.h"
#include "scripting/bindings/Binding.h"
#include "scripting/conditions/MediaConditions.h"
#include "scripting/statemachine/StateMachine.h"
#include "speech/capture/AudioCaptureBase.h"
#include "video/VideoHelper.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <array>

namespace ZestLib {

// The functions take a plain Component, so rows for unrelated classes fit in one array. test,
// pause and resume cast it back, and so must be given components gathered by the same row's
// collect.
struct PauseManager::Kind {
    const char* name;
    void (*collect)(const engine::SceneObject& node, std::vector<engine::Ref<engine::Component>>& out);
    bool (*test)(engine::Component& c);
    void (*pause)(engine::Component& c);
    void (*resume)(engine::Component& c);
};

namespace {

// Appends to out without clearing it, so the caller has to empty it between kinds.
template <class T>
void Collect(const engine::SceneObject& node, std::vector<engine::Ref<engine::Component>>& out) {
    std::vector<T*> typed;
    node.GetComponentsInChildren(typed);
    for (T* t : typed) out.emplace_back(t);
}

template <class T>
T& As(engine::Component& c) {
    return static_cast<T&>(c); // the collection gathered only T
}

using engine::AudioSource;
using engine::Component;
using engine::PlayableDirector;
using Tessel::Tidbits::VideoHelper;

// Row order matters, because a row's test runs after the earlier rows have paused their
// components. Where the test just returns true, repeated pauses queue the component again: two
// bindings and two Pause calls leave four binding tasks. Tasks keep pointers to these rows, which
// stay valid because the array has static storage.
const std::array<PauseManager::Kind, 8> kKinds = {{
    {"audio source", &Collect<AudioSource>, [](Component& c) { return As<AudioSource>(c).IsPlaying(); },
     [](Component& c) { As<AudioSource>(c).Pause(); }, [](Component& c) { As<AudioSource>(c).UnPause(); }},
    {"video", &Collect<VideoHelper>, [](Component& c) { return As<VideoHelper>(c).IsPlaying(); },
     [](Component& c) { As<VideoHelper>(c).Pause(true); }, [](Component& c) { As<VideoHelper>(c).Pause(false); }},
    {"command sink", &Collect<CommandSinkBase>, [](Component& c) { return As<CommandSinkBase>(c).IsVisible(); },
     [](Component& c) { As<CommandSinkBase>(c).RemoveSink(); }, [](Component& c) { As<CommandSinkBase>(c).AddSink(); }},
    {"audio capture", &Collect<AudioCaptureBase>, [](Component& c) { return As<AudioCaptureBase>(c).IsRunning(); },
     [](Component& c) { As<AudioCaptureBase>(c).SetPaused(true); }, [](Component& c) { As<AudioCaptureBase>(c).SetPaused(false); }},
    {"audio condition", &Collect<AudioCondition>, [](Component&) { return true; },
     [](Component& c) { As<AudioCondition>(c).SetPaused(true); }, [](Component& c) { As<AudioCondition>(c).SetPaused(false); }},
    {"state machine", &Collect<StateMachine>, [](Component&) { return true; },
     [](Component& c) { As<StateMachine>(c).SetPaused(true); }, [](Component& c) { As<StateMachine>(c).SetPaused(false); }},
    {"binding", &Collect<BindingBase>, [](Component&) { return true; },
     [](Component& c) { As<BindingBase>(c).SetPaused(true); }, [](Component& c) { As<BindingBase>(c).SetPaused(false); }},
    {"timeline", &Collect<PlayableDirector>, [](Component& c) { return As<PlayableDirector>(c).State() == engine::PlayState::Playing; },
     [](Component& c) { As<PlayableDirector>(c).Pause(); }, [](Component& c) { As<PlayableDirector>(c).Play(); }},
}};

} // namespace

void PauseManager::Pause() {
    engine::Time::SetTimeScale(0);
    const engine::SceneObject* node = nodeToPause.Get();
    if (!node) {
        engine::Debug::LogError("PauseManager has no nodeToPause: only the time scale was set to 0.", this);
        return;
    }
    for (const Kind& kind : kKinds) {
        // Without this, components of the previous kind would still be in the list and the next
        // row's casts would treat them as the wrong type.
        found_.clear();
        kind.collect(*node, found_);
        for (const auto& ref : found_) {
            // An earlier pause may have destroyed a component outright.
            engine::Component* c = ref.Get();
            if (!c) continue;
            // The test sees what the components before it did (a withdrawn sink hides its command).
            if (!kind.test(*c)) continue;
            engine::Guarded(c, [&] { kind.pause(*c); });
            pauseTasks_.push_back({ref, &kind, c->LogPath()});
        }
    }
    found_.clear();
}

void PauseManager::UnPause() {
    engine::Time::SetTimeScale(1);
    // Taken out first: a resume action that pauses again starts a list of its own.
    std::vector<ResumeTask> tasks;
    // The swap empties pauseTasks_ before the first resume runs, so a nested Pause can append
    // without disturbing this loop. A second UnPause in a row finds no tasks and only sets the
    // time scale again.
    tasks.swap(pauseTasks_);
    for (const ResumeTask& task : tasks) {
        engine::Component* c = task.component.Get();
        if (!c) {
            engine::Debug::Log(std::string("PauseManager: the ") + task.kind->name + " paused on " + task.path +
                                   " was destroyed while paused; it is not resumed.",
                               this);
            continue;
        }
        // The component's state is not tested again: it is resumed even if something else stopped
        // it during the pause.
        engine::Guarded(c, [&] { task.kind->resume(*c); });
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::PauseManager) {
    using T = ZestLib::PauseManager;
    type.Base<engine::Behaviour>()
        .Field("nodeToPause", &T::nodeToPause)
        .Property("PendingResumes", &T::PendingResumes)
        .Method("Pause", &T::Pause)
        .Method("UnPause", &T::UnPause);
}
