// The pause service on a headless branch: what each kind freezes and restores, in order, and the faults
// it must survive (throwing steps, components gone while paused, no node).
#include "widgets/pause/PauseManager.h"

#include "foundation/commands/CommandSink.h"
#include "scripting/bindings/Binding.h"
#include "scripting/conditions/MediaConditions.h"
#include "scripting/statemachine/StateMachine.h"
#include "speech/capture/AudioCaptureBase.h"
#include "video/TesselVideoPlayer.h"
#include "video/VideoHelper.h"

#include "support/ScriptedMediaPlayer.h"
#include "support/TestWorld.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/microphone/FakeMicrophone.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using engine::AudioSource;
using engine::LogType;
using engine::PlayableDirector;
using engine::PlayState;
using ZestLib::CommandSink;
using ZestLib::PauseManager;
using ZestLib::StateMachine;

namespace {

// Each test puts components under one branch, pauses it through the service, and checks what
// stopped and what came back. Pause sets the time scale to 0 and stores a resume step for each
// component it stops; UnPause sets the scale to 1, runs the stored steps and empties the list.
// PendingResumes counts those steps, which makes it the measure of what a pause took hold of. The
// time scale is static engine state, so the tests that read it end with UnPause.
class Pausing : public ::testing::Test {
protected:
    // The world must be declared before the branch, whose initializer already creates an object in
    // it.
    testing_support::TestWorld w;
    engine::SceneObject* branch = w.Create("Branch");
    PauseManager* pause = nullptr;

    Pausing() {
        // The service sits on an object outside the branch that it pauses.
        pause = w.Create("Pause service")->AddComponent<PauseManager>();
        pause->nodeToPause = branch;
    }

    AudioSource* Source(const char* name, bool play) {
        auto* source = w.Create(name, branch)->AddComponent<AudioSource>();
        // Looping keeps a source from running out during the steps, which would look the same as
        // being paused.
        source->loop = true;
        source->SetClip(engine::AudioClip::Create(name, 2000, 1, 1000));
        if (play) source->Play();
        return source;
    }
    // Sinks made with the same key share one command, and makeVisible decides whether this sink
    // asks for it to be shown.
    CommandSink* Sink(const char* key, bool makeVisible, engine::SceneObject* parent = nullptr) {
        auto* sink = w.Create(std::string("sink ") + key, parent ? parent : branch)->AddComponent<CommandSink>();
        sink->key = key;
        sink->makeVisible = makeVisible;
        sink->SetEnabled(false); // joins on enable, with its key set
        sink->SetEnabled(true);
        return sink;
    }
    PlayableDirector* Timeline(const char* name) {
        auto* director = w.Create(name, branch)->AddComponent<PlayableDirector>();
        // An asset without tracks is enough: its duration of 5 keeps the director playing through
        // the few frames a test runs.
        director->SetPlayableAsset(engine::TimelineAsset::FromJson(R"({"name": "t", "duration": 5, "tracks": []})"));
        director->Play();
        return director;
    }
};

TEST_F(Pausing, OnlyThePlayingSourcesArePausedAndOnlyThoseResume) {
    AudioSource* a = Source("a", true);
    AudioSource* stopped = Source("stopped", false);
    AudioSource* b = Source("b", true);
    w.Step();
    pause->Pause();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The stopped source adds no resume step. That is why UnPause cannot start a sound that was
    // silent before the pause.
    EXPECT_EQ(pause->PendingResumes(), 2);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    w.Step();
    pause->UnPause();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_EQ(pause->PendingResumes(), 0);
}

TEST_F(Pausing, AWithdrawnSinkHidesItsCommandSoTheNextSinkOfItStaysJoined) {
    CommandSink* shows = Sink("Wave", true);
    CommandSink* quiet = Sink("Wave", false);
    // The command is held here because the withdrawn sink returns null while paused, and the test
    // must show that the same command comes back.
    const auto command = shows->GetCommand();
    ASSERT_TRUE(command && command->IsVisible());
    pause->Pause();
    EXPECT_EQ(shows->GetCommand(), nullptr);
    EXPECT_EQ(quiet->GetCommand(), command);
    EXPECT_FALSE(command->IsVisible());
    // A sink is withdrawn only while its command is visible. Taking the first one out hides
    // "Wave", so the second no longer qualifies and one resume is stored, not two.
    EXPECT_EQ(pause->PendingResumes(), 1);
    pause->UnPause();
    EXPECT_EQ(shows->GetCommand(), command);
    EXPECT_TRUE(command->IsVisible());
    // Both sinks are joined again, and the returning one was not added twice.
    EXPECT_EQ(command->SinkCount(), 2u);
}

TEST_F(Pausing, TwoPausesAndOneUnPauseLeaveEverythingRunning) {
    AudioSource* sound = Source("sound", true);
    auto* machine = w.Create("machine", branch)->AddComponent<StateMachine>();
    auto* binding = w.Create("binding", branch)->AddComponent<ZestLib::Binding>();
    PlayableDirector* timeline = Timeline("timeline");
    w.Step();
    pause->Pause();
    // One resume each for the sound, the machine, the binding and the timeline.
    EXPECT_EQ(pause->PendingResumes(), 4);
    EXPECT_TRUE(machine->Paused());
    EXPECT_TRUE(binding->Paused());
    EXPECT_EQ(timeline->State(), PlayState::Paused);
    pause->Pause(); // the sound and the timeline no longer pass their tests; the machine and binding do
    // The second pause adds the machine and the binding again to the four already stored: 4 + 2 =
    // 6.
    EXPECT_EQ(pause->PendingResumes(), 6);
    // Pauses are not counted against each other: a single UnPause runs all six steps, so resuming
    // a machine or a binding twice in a row has to do no harm.
    pause->UnPause();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(pause->PendingResumes(), 0);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_FALSE(machine->Paused());
    EXPECT_FALSE(binding->Paused());
    EXPECT_EQ(timeline->State(), PlayState::Playing);
    pause->UnPause(); // without a pause: only the time scale
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Pausing, ADisabledMachineIsPausedAndOneOnAnInactiveObjectIsLeftAlone) {
    auto* disabled = w.Create("disabled", branch)->AddComponent<StateMachine>();
    // Here only the component is disabled and its object stays active, so the search of the branch
    // still finds it. Below, the parent object is made inactive, which hides the machine from that
    // search.
    disabled->SetEnabled(false);
    engine::SceneObject* hidden = w.Create("hidden", branch);
    auto* inactive = w.Create("machine", hidden)->AddComponent<StateMachine>();
    hidden->SetActive(false);
    // This machine is active but not under the branch, so only the disabled one accounts for the
    // single resume below.
    auto* outside = w.Create("outside")->AddComponent<StateMachine>();
    pause->Pause();
    EXPECT_TRUE(disabled->Paused());
    EXPECT_FALSE(inactive->Paused());
    EXPECT_FALSE(outside->Paused());
    EXPECT_EQ(pause->PendingResumes(), 1);
    pause->UnPause();
    EXPECT_FALSE(disabled->Paused());
}

TEST_F(Pausing, AThrowingStepIsLoggedItsResumeKeptAndTheOthersStillRun) {
    CommandSink* touchy = Sink("Touchy", true);
    CommandSink* calm = Sink("Calm", true);
    AudioSource* sound = Source("sound", true);
    // The command's state handlers run unguarded, so a throwing one fails the sink's withdrawal and return.
    touchy->GetCommand()->onStateChange.Add([] { throw std::runtime_error("state handler broke"); });
    // The handler was added after the sink had joined, so it first throws during the pause and not
    // while the scene is being set up.
    w.Step();
    pause->Pause();
    EXPECT_EQ(w.CountLog(LogType::Exception, "state handler broke"), 1);
    EXPECT_EQ(calm->GetCommand(), nullptr);
    // Both sinks and the sound are counted. The resume of the failing sink is stored even though
    // its withdrawal threw, so UnPause still tries to bring it back.
    EXPECT_EQ(pause->PendingResumes(), 3);
    pause->UnPause();
    // The return changes the command's state too and throws a second time. The log count is a
    // running total, hence 2.
    EXPECT_EQ(w.CountLog(LogType::Exception, "state handler broke"), 2);
    EXPECT_NE(calm->GetCommand(), nullptr);
    EXPECT_TRUE(sound->IsPlaying());
    // The list is emptied even when one of its steps fails, so nothing is left over for a later
    // UnPause.
    EXPECT_EQ(pause->PendingResumes(), 0);
}

TEST_F(Pausing, AComponentDestroyedWhilePausedIsSkippedWithALine) {
    AudioSource* gone = Source("gone", true);
    AudioSource* kept = Source("kept", true);
    auto* machine = w.Create("machine", branch)->AddComponent<StateMachine>();
    w.Step();
    pause->Pause();
    // The two losses differ: the sound goes with its whole object, the machine as a component
    // whose object remains. The step that follows lets both take effect before UnPause.
    w->Destroy(gone->Owner());
    w->Destroy(machine);
    w.Step();
    pause->UnPause();
    // One plain log line for each lost component, and no error, since losing something during a
    // pause is an expected case.
    EXPECT_EQ(w.CountLog(LogType::Log, "was destroyed while paused"), 2);
    EXPECT_EQ(w.CountLog(LogType::Error) + w.CountLog(LogType::Exception), 0);
    EXPECT_TRUE(kept->IsPlaying());
}

TEST_F(Pausing, WithoutANodeOnlyTheTimeStopsAndAnErrorSaysWhy) {
    AudioSource* sound = Source("sound", true);
    // The sound is under the old branch and goes on playing, which shows that the service has no
    // other place to search.
    pause->nodeToPause = nullptr;
    w.Step();
    pause->Pause();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(w.CountLog(LogType::Error, "nodeToPause"), 1);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(pause->PendingResumes(), 0);
    // UnPause must still restore the time scale although no resume was stored, or the world would
    // stay frozen.
    pause->UnPause();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Pausing, APlayingVideoAndARunningCaptureArePausedAndResumed) {
    // A scripted media player for the helper's clip, found in a content folder of the test's own.
    std::vector<testing_support::ScriptedMediaPlayer*> made;
    // The maker keeps a reference to the local list of players, through which the test later sets
    // the clip's time and reads the requests.
    w->Subsystem<Tessel::Tidbits::MediaPlayerMaker>().make = [&](engine::SceneObject& o) -> engine::MediaPlayerBase* {
        made.push_back(o.AddComponent<testing_support::ScriptedMediaPlayer>());
        return made.back();
    };
    const auto content = w.TempFolder() / "content";
    engine::Folders::SetContent(content);
    std::filesystem::create_directories(content / "Videos/MQ");
    // The file only has to exist where the helper looks for it. Its content is not a real video,
    // since the scripted player takes the place of a decoder.
    std::ofstream(content / "Videos/MQ/Song.mp4") << "clip";
    engine::SceneObject* screen = w.Create("Screen", branch);
    screen->AddComponent<engine::MeshFilter>();
    auto* video = w.Create("Lesson", branch)->AddComponent<Tessel::Tidbits::VideoHelper>();
    video->mesh = screen->AddComponent<engine::MeshRenderer>();
    video->videoName = "Song";
    video->autoPlay = true;

    auto mic = std::make_unique<engine::FakeMicrophone>();
    mic->SetSignal([](std::int64_t) { return 0.5f; });
    // The raw pointer is taken before the microphone is moved away. It stays usable until the
    // current microphone is replaced at the end of the test.
    engine::FakeMicrophone* fake = mic.get();
    engine::SetCurrentMicrophone(std::move(mic));
    auto* capture = w.Create("Capture", branch)->AddComponent<ZestLib::AudioCaptureBase>();
    capture->Begin();

    w.Step();
    // The pre-roll ends once the clip's time moves.
    for (double ms : {100.0, 200.0}) {
        made.back()->SetTime(ms);
        // The microphone is moved on by one frame for each step, so the capture receives sound at
        // the pace of the world.
        fake->AdvanceSeconds("", testing_support::TestWorld::kFrame);
        w.Step();
    }
    // Both must really be running first; otherwise the pause would find nothing to stop and the
    // checks after it would mean little.
    ASSERT_TRUE(video->IsPlaying());
    ASSERT_TRUE(capture->IsRunning());

    pause->Pause();
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_TRUE(capture->Paused());
    EXPECT_EQ(pause->PendingResumes(), 2);
    w.Step();
    pause->UnPause();
    // The results are read one step after UnPause, which gives the video and the capture a frame
    // to start again.
    w.Step();
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_FALSE(capture->Paused());
    // The last request shows that the resume reached the media player itself and did not just
    // change the helper's own state.
    EXPECT_EQ(made.back()->requests.back(), "Play");

    // The capture goes first, and at once, because the next line takes away the microphone it was
    // recording from.
    w->DestroyImmediate(capture->Owner());
    engine::SetCurrentMicrophone(nullptr);
}

} // namespace
