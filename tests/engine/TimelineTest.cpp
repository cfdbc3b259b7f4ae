/*
 * Plays timelines in a test world and checks which signals fire, which animator state runs and
 * where the director's clock stands. JSON text becomes a TimelineAsset, whose tracks are bound to
 * a SignalReceiver and an Animator or left to fall back on the director's own object. After Play,
 * the world's steps move the director on, and listeners record signal names in firing order. The
 * last tests cover parsing an asset and loading a director, animator and audio source from a scene
 * file.
 */
#include "support/TestWorld.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/animation/SignalReceiver.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Two tracks share the name "Signal Track" so that binding by name has to reach both. The clip
// covers 0.25 to 0.75 s, and "Late" at 0.75 belongs between "Mid" and "End" although its track
// comes last.
constexpr const char* kTimeline = R"({
  "name": "FlyIn", "duration": 1.0,
  "tracks": [
    {"name": "Signal Track", "type": "Signal", "signals": [{"time": 0, "name": "Start"}, {"time": 0.5, "name": "Mid"},
                                                         {"time": 1.0, "name": "End"}]},
    {"name": "Animation Track", "type": "Animation", "clips": [{"start": 0.25, "duration": 0.5, "state": "Fly"}]},
    {"name": "Signal Track", "type": "Signal", "signals": [{"time": 0.75, "name": "Late"}]}
  ]
})";

// Members are initialised in the order they are declared, so the world must come first, then the
// objects, then their components. The receiver sits on the parent and not beside the director, so
// a signal track without a binding finds no receiver on the director's object. The listeners
// capture this, so a Fixture must stay where it was built.
struct Fixture {
    TestWorld w;
    std::shared_ptr<const TimelineAsset> asset = TimelineAsset::FromJson(kTimeline);
    SceneObject* stage = w.Create("stage");
    SceneObject* actor = w.Create("actor", stage);
    SignalReceiver* receiver = stage->AddComponent<SignalReceiver>();
    Animator* animator = actor->AddComponent<Animator>();
    PlayableDirector* director = actor->AddComponent<PlayableDirector>();
    std::vector<std::string> fired;
    int stops = 0;

    Fixture() {
        for (const char* s : {"Start", "Mid", "End", "Late"})
            receiver->Reaction(s).AddListener([this, s] { fired.emplace_back(s); });
        animator->SetRuntimeAnimatorController(
            AnimatorController::FromJson(R"({"states": [{"name": "Idle"}, {"name": "Fly", "length": 0.5}]})"));
        director->Stopped.Add([this](PlayableDirector*) { ++stops; });
        director->SetPlayableAsset(asset);
        // The names are looked up in the asset set just before, and the result is the number of
        // tracks bound.
        EXPECT_EQ(director->BindTracks("Signal Track", receiver), 2);
        EXPECT_EQ(director->BindTracks("Animation Track", animator), 1);
    }
};

TEST(Timeline, SignalsFireOnceEachAndNoneStopsAtTheEnd) {
    Fixture f;
    f.director->extrapolationMode = DirectorWrapMode::None;
    f.director->Play();
    EXPECT_EQ(f.director->State(), PlayState::Playing);
    // Passes the signals at 0 and 0.5 and enters the clip that starts at 0.25.
    f.w.Steps(30, 0.02); // 0.6 s
    EXPECT_EQ(f.fired, (std::vector<std::string>{"Start", "Mid"}));
    EXPECT_TRUE(f.animator->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
    EXPECT_NEAR(f.director->Time(), 0.6, 1e-6);

    // Runs on to 1.2 s in total. The signal placed exactly at the duration must fire before the
    // stop puts the time back to 0.
    f.w.Steps(30, 0.02);
    EXPECT_EQ(f.fired, (std::vector<std::string>{"Start", "Mid", "Late", "End"}));
    EXPECT_EQ(f.director->State(), PlayState::Stopped);
    EXPECT_EQ(f.director->Time(), 0);
    EXPECT_EQ(f.stops, 1);
    // A stopped director ignores further steps: no signal comes again and Stopped is not raised
    // twice.
    f.w.Steps(10);
    EXPECT_EQ(f.fired.size(), 4u);
    EXPECT_EQ(f.stops, 1);
}

TEST(Timeline, HoldStaysPlayingAtTheLastFrame) {
    Fixture f;
    f.director->extrapolationMode = DirectorWrapMode::Hold;
    f.director->Play();
    // 80 steps make 1.6 s, yet the time is held at exactly 1.0 and Stopped stays silent until Stop
    // is called.
    f.w.Steps(80, 0.02);
    EXPECT_EQ(f.director->State(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(f.director->Time(), 1.0);
    EXPECT_EQ(f.fired, (std::vector<std::string>{"Start", "Mid", "Late", "End"}));
    EXPECT_EQ(f.stops, 0);
    f.director->Stop();
    EXPECT_EQ(f.stops, 1);
    EXPECT_EQ(f.director->Time(), 0);

    // Shown at its last frame again from a stop: nothing at the end fires a second time.
    f.director->SetTime(f.director->Duration());
    // Play after a stop starts from the time that was set, not from 0. "End" lies exactly at that
    // start and stays silent, unlike "Start", which does fire when playing begins at 0.
    f.director->Play();
    f.w.Steps(5, 0.02);
    EXPECT_EQ(f.director->State(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(f.director->Time(), 1.0);
    EXPECT_EQ(f.fired.size(), 4u);
}

TEST(Timeline, AStopListenerCanReplayHeldAtTheEnd) {
    Fixture f;
    f.director->extrapolationMode = DirectorWrapMode::None;
    // Runs after the fixture's own listener, from inside the director's stop. The director must
    // have finished its reset before calling listeners; writing the stopped state or time 0
    // afterwards would undo this Play.
    f.director->Stopped.Add([&](PlayableDirector* d) {
        d->extrapolationMode = DirectorWrapMode::Hold;
        d->SetTime(d->Duration());
        d->Play();
    });
    f.director->Play();
    f.w.Steps(60, 0.02);
    // Still one, because the replay holds at the end and does not stop again.
    EXPECT_EQ(f.stops, 1);
    EXPECT_EQ(f.director->State(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(f.director->Time(), 1.0);
    EXPECT_EQ(f.fired, (std::vector<std::string>{"Start", "Mid", "Late", "End"}));
}

TEST(Timeline, LoopFiresEachPassAgain) {
    Fixture f;
    f.director->extrapolationMode = DirectorWrapMode::Loop;
    f.director->Play();
    // One full pass plus 0.2 s of the next: "End" of the first pass comes before the second
    // "Start", and the surplus is carried over instead of being dropped at the wrap.
    f.w.Steps(60, 0.02); // 1.2 s
    EXPECT_EQ(f.fired, (std::vector<std::string>{"Start", "Mid", "Late", "End", "Start"}));
    EXPECT_NEAR(f.director->Time(), 0.2, 1e-6);
    EXPECT_EQ(f.director->State(), PlayState::Playing);
}

TEST(Timeline, PauseResumesWhereItWasAndTimeScaleHoldsIt) {
    Fixture f;
    f.director->Play();
    f.w.Steps(10, 0.02);
    f.director->Pause();
    EXPECT_EQ(f.director->State(), PlayState::Paused);
    // A whole second passes while paused, and the time stays at 10 * 0.02 = 0.2.
    f.w.Steps(50, 0.02);
    EXPECT_NEAR(f.director->Time(), 0.2, 1e-6);
    f.director->Play(); // resumes, not from 0
    f.w.Steps(5, 0.02);
    EXPECT_NEAR(f.director->Time(), 0.3, 1e-6);
    EXPECT_EQ(f.fired, (std::vector<std::string>{"Start"}));

    // The scale is global, so it has to be set back to 1 below or the later steps would not move
    // the director either.
    Time::SetTimeScale(0);
    f.w.Steps(50, 0.02);
    EXPECT_NEAR(f.director->Time(), 0.3, 1e-6);
    Time::SetTimeScale(1);

    f.director->Stop();
    f.director->Play(); // from 0 again, and the start fires again
    f.w.Step(0.02);
    EXPECT_EQ(f.fired, (std::vector<std::string>{"Start", "Start"}));
}

TEST(Timeline, UnboundTracksAndAnotherAssetDoNothing) {
    Fixture f;
    // Same text and track names, but a separate asset object. Bindings belong to the track
    // objects, so those made for the first asset do not carry over.
    auto other = TimelineAsset::FromJson(kTimeline, "Other");
    f.director->Play(other); // bound to the first asset only
    f.w.Steps(60, 0.02);
    EXPECT_TRUE(f.fired.empty());
    EXPECT_EQ(f.director->GetGenericBinding(&other->tracks[0]), nullptr);

    f.director->SetPlayableAsset(f.asset);
    EXPECT_EQ(f.director->State(), PlayState::Stopped);
    // The first asset's bindings outlast the switch to the other asset and back.
    EXPECT_EQ(f.director->GetGenericBinding(&f.asset->tracks[0]), f.receiver);
    f.w.world().DestroyImmediate(f.receiver); // a destroyed target is skipped
    f.director->Play();
    f.w.Steps(10, 0.02);
    EXPECT_TRUE(f.fired.empty());
}

// A scene file binds nothing: the tracks left unbound play on the director's own object.
TEST(Timeline, UnboundTracksPlayOnTheDirectorsOwnReceiverAndAnimator) {
    TestWorld w;
    SceneObject* actor = w.Create("actor");
    auto* receiver = actor->AddComponent<SignalReceiver>();
    auto* animator = actor->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(
        AnimatorController::FromJson(R"({"states": [{"name": "Idle"}, {"name": "Fly", "length": 0.5}]})"));
    std::vector<std::string> fired;
    for (const char* name : {"Start", "Mid", "End", "Late"}) receiver->Reaction(name).AddListener([&fired, name] { fired.emplace_back(name); });
    auto* director = actor->AddComponent<PlayableDirector>();
    director->Play(TimelineAsset::FromJson(kTimeline));
    // Far enough for "Start" at 0 and the clip at 0.25, but short of "Mid" at 0.5.
    w.Steps(20, 0.02); // 0.4 s
    EXPECT_EQ(fired, (std::vector<std::string>{"Start"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
}

TEST(Timeline, AssetFromJsonDerivesDurationAndSkipsUnknownTracks) {
    TestWorld w;
    // Without a "duration" the asset lasts until its clip ends, 1 + 2 = 3 s. The track of unknown
    // type is dropped with a warning and does not fail the load.
    auto t = TimelineAsset::FromJson(R"({"tracks": [{"type": "Audio"},
        {"type": "Animation", "clips": [{"start": 1, "duration": 2, "state": "A"}]}]})");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->tracks.size(), 1u);
    EXPECT_DOUBLE_EQ(t->duration, 3.0);
    EXPECT_EQ(w.CountLog(LogType::Warning, "unknown type"), 1);
    EXPECT_EQ(TimelineAsset::FromJson("nope"), nullptr);
}

TEST(Timeline, PlayersAndTheirAssetsComeFromSceneFiles) {
    TestWorld w;
    // The scene names assets by their path below Resources without the extension, so these files
    // must match the names in its fields.
    const auto res = w.TempFolder() / "content" / "Resources";
    std::filesystem::create_directories(res / "TimeLines" / "Park");
    Files::WriteText(res / "TimeLines" / "Park" / "Dudiv_Jump.json", kTimeline);
    Files::WriteText(res / "Dudiv.json", R"({"states": [{"name": "Idle"}, {"name": "Fly"}]})");
    Files::WriteText(res / "AudioSpeedMixer.json", R"({"parameters": {"pitchBend": 1}})");
    const char* scene = R"({"objects": [{"id": 1, "name": "Dudiv", "components": [
        {"id": 2, "type": "Animator", "fields": {"RuntimeAnimatorController": "Dudiv", "speed": 2}},
        {"id": 3, "type": "PlayableDirector", "fields": {"PlayableAsset": "TimeLines/Park/Dudiv_Jump",
                                                          "extrapolationMode": "None"}},
        {"id": 4, "type": "AudioSource", "fields": {"outputAudioMixerGroup": "AudioSpeedMixer", "loop": true,
                                                     "Volume": 0.5, "pitch": 1.5}}]}]})";
    // Must come before the load, which looks the named assets up in the content folder.
    Folders::SetContent(w.TempFolder() / "content");
    auto report = scene::LoadDocumentText(w.world(), scene, "Scenes/Park.json");
    EXPECT_TRUE(report.problems.empty()) << (report.problems.empty() ? "" : report.problems[0]);
    ASSERT_EQ(report.roots.size(), 1u);
    auto* o = report.roots[0];

    auto* animator = o->GetComponent<Animator>();
    // Stops the test here if the asset was not found, before the pointers are used.
    ASSERT_TRUE(animator && animator->RuntimeAnimatorController());
    EXPECT_EQ(animator->speed, 2);
    // No state was asked for, so the first one listed is current.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    auto* director = o->GetComponent<PlayableDirector>();
    ASSERT_TRUE(director && director->PlayableAsset());
    EXPECT_EQ(director->extrapolationMode, DirectorWrapMode::None);
    EXPECT_EQ(director->State(), PlayState::Playing); // plays on awake
    EXPECT_DOUBLE_EQ(director->Duration(), 1.0);

    auto* source = o->GetComponent<AudioSource>();
    ASSERT_TRUE(source && source->outputAudioMixerGroup);
    // The mixer file holds no name, so the expected one is that of the file.
    EXPECT_EQ(source->outputAudioMixerGroup->audioMixer()->Name(), "AudioSpeedMixer");
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
}

} // namespace
