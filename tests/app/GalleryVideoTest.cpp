// The gallery's "Video" panel played as a child would, on the clips the build makes: the lesson video in
// the UI with subtitles and a time code, its buttons, the next clip, and the mesh screen with its curtain.
#include "GalleryFixture.h"

#include "video/TesselVideoPlayer.h"
#include "video/VideoHelper.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Text.h"
#include "engine/video/MediaPlayerBase.h"

#include <string>

using Tessel::Tidbits::VideoHelper;

// Plays clips through two VideoHelper components, one in the panel and one on the separate stage,
// and compares their state, notices and texts with what the buttons should bring about. SetUp
// finds both, starts recording the lesson's notices and returns once the lesson is ready. The
// moment at which playback reaches a point is not tied to a frame count, so the tests poll with
// Until for such points and check directly only what must already hold.
class GalleryVideo : public GalleryFixture {
protected:
    // Both pointers are set in SetUp and refer to components that belong to the scene's objects,
    // so the test must not delete them.
    VideoHelper* lesson = nullptr;
    VideoHelper* stage = nullptr;
    // Holds one word and one space for each of the lesson's notices, hence the trailing space in
    // the expected strings. The stage video is not recorded here.
    std::string events;

    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Video");
        lesson = Panel("Display")->GetComponent<VideoHelper>();
        ASSERT_NE(lesson, nullptr);
        // Builds a listener that appends its word to events. It keeps only the pointer, which is
        // enough because the words are string literals and live for the whole run.
        auto note = [this](const char* what) { return [this, what] { events += std::string(what) + " "; }; };
        lesson->OnVideoStarted.AddListener(note("started"));
        lesson->OnVideoReady.AddListener(note("ready"));
        lesson->OnVideoPaused.AddListener(note("paused"));
        lesson->OnVideoEnded.AddListener(note("ended"));
        lesson->OnVideoError.AddListener(note("error"));
        world.Step();
        // The stage is a root of its own, so it is looked up through the world and not through
        // Panel.
        engine::SceneObject* stageRoot = world.world().FindObject("Video stage");
        ASSERT_NE(stageRoot, nullptr);
        ASSERT_TRUE(stageRoot->ActiveSelf());
        stage = stageRoot->Find("Stage video")->GetComponent<VideoHelper>();
        ASSERT_TRUE(Until([&] { return lesson->IsReady(); }));
    }
    engine::SceneObject* Panel(std::string_view path) { return Find("Video/" + std::string(path)); }
    // Each call advances the world by a frame, also when it serves as the condition inside Until.
    std::string TextOf(std::string_view path) {
        world.Step(); // bindings copy values into the texts each frame
        auto* text = Panel(path)->GetComponent<engine::Text>();
        return text ? text->GetText() : "<none>";
    }
    // An unmet condition comes back as false and is not a failure by itself, so the callers assert
    // the result.
    bool Until(const std::function<bool()>& done) { return world.StepUntil(done, 30, 0.05); }
    const std::string& State(const VideoHelper* helper) { return helper->Player()->StateName(); }
};

TEST_F(GalleryVideo, TheLessonPlaysWithSubtitlesAndATimeCodeAndAnswersItsButtons) {
    // Opening the clip already reports a start before Play is tapped; Play then adds the second
    // "started" seen in the longer string below.
    EXPECT_EQ(events, "started ready ");
    EXPECT_EQ(TextOf("Events"), "ready");
    Tap(Panel("Play"));
    ASSERT_TRUE(Until([&] { return TextOf("Subtitles") == "Hello, hello!"; }));
    EXPECT_TRUE(lesson->IsPlaying());
    EXPECT_FALSE(Panel("Two seconds")->ActiveSelf());
    ASSERT_TRUE(Until([&] { return Panel("Two seconds")->ActiveSelf(); }));
    EXPECT_GE(lesson->CurrentTime(), 2.0f);
    EXPECT_EQ(TextOf("Subtitles"), "How are you today?");

    Tap(Panel("Pause"));
    EXPECT_FALSE(lesson->IsPlaying());
    EXPECT_EQ(TextOf("Events"), "paused");
    // The player's paused notice, then the request's own.
    EXPECT_EQ(events, "started ready started paused paused ");

    Tap(Panel("Seek 5 s"));
    // The lesson was paused, so the seek button must also set it playing again. The check on the
    // time allows a landing up to 0.1 s short of the target.
    ASSERT_TRUE(Until([&] { return lesson->IsPlaying(); })) << State(lesson);
    EXPECT_GE(lesson->CurrentTime(), 4.9f);
    // The jump from just past 2 s to about 5 s must hide this object again, so it may not simply
    // stay on for all later times.
    EXPECT_FALSE(Panel("Two seconds")->ActiveSelf());
    ASSERT_TRUE(Until([&] { return TextOf("Subtitles") == "Hello, my friends!"; }));

    Tap(Panel("Mute"));
    world.Step();
    EXPECT_TRUE(lesson->Player()->MediaPlayer()->IsMuted());
    ASSERT_TRUE(Until([&] { return TextOf("Events") == "ended"; }));
    EXPECT_FALSE(lesson->IsPlaying());

    Tap(Panel("Play")); // the end reopens the clip
    ASSERT_TRUE(Until([&] { return lesson->IsPlaying(); })) << State(lesson);
    // A time under 2 s shows that the clip plays from its beginning and not from where it ended.
    EXPECT_LT(lesson->CurrentTime(), 2.0f);
    Tap(Panel("Stop"));
    ASSERT_TRUE(Until([&] { return State(lesson) == "idle"; })) << State(lesson);
}

TEST_F(GalleryVideo, NextClipChangesBothScreensAndTheMeshScreensCurtainHidesTheCut) {
    // Nothing has been tapped yet: the stage video must start by itself once its panel shows.
    ASSERT_TRUE(Until([&] { return stage->IsPlaying(); })) << State(stage);
    world.Step();
    engine::SceneObject* curtain = stage->Curtain();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->Parent(), world.world().FindObject("Video stage"));
    EXPECT_FALSE(curtain->ActiveSelf());
    auto* screen = world.world().FindObject("Video stage")->Find("Screen")->GetComponent<engine::MeshRenderer>();
    // The screen may have no material or no texture for a while after playback begins, so both are
    // tested before the wait ends.
    ASSERT_TRUE(Until([&] { return screen->SharedMaterial() && screen->SharedMaterial()->MainTexture(); }));
    EXPECT_TRUE(stage->Player()->MediaPlayer()->IsMuted());

    Tap(Panel("Next clip"));
    // Searching for the clip's name inside the path leaves the folder and extension open. The new
    // paths must be in place right after the tap, before either clip plays.
    EXPECT_NE(lesson->Player()->VideoPath().find("U2_WeGoSong"), std::string::npos);
    EXPECT_NE(stage->Player()->VideoPath().find("U2_TeacherTips"), std::string::npos);
    ASSERT_TRUE(Until([&] { return lesson->IsPlaying() && stage->IsPlaying(); }));
    ASSERT_TRUE(Until([&] { return TextOf("Subtitles") == "We go, we go!"; }));

    // At the stage clip's end the curtain shows a still of its last frame, not the screen's own texture.
    ASSERT_TRUE(Until([&] { return curtain->ActiveSelf(); }));
    auto* curtainRenderer = curtain->GetComponent<engine::MeshRenderer>();
    EXPECT_NE(curtainRenderer->SharedMaterial(), screen->SharedMaterial());
    // A texture shared with the screen would change along with it, and the cut to the next clip
    // would show through the curtain.
    EXPECT_NE(curtainRenderer->SharedMaterial()->MainTexture(), screen->SharedMaterial()->MainTexture());

    Tap(Panel("Next clip"));
    EXPECT_NE(lesson->Player()->VideoPath().find("U1_HelloSong"), std::string::npos);
    ASSERT_TRUE(Until([&] { return stage->IsPlaying(); }));
    world.Step();
    EXPECT_FALSE(curtain->ActiveSelf());
}
