// The video helper over a scripted media player: where a clip is found, retries, its requests and
// events, the curtain, and what is left when it goes.
#include "VideoPlayerFixture.h"

#include "video/VideoHelper.h"
#include "video/VideoValue.h"

#include "support/VideoClips.h"

#include "engine/core/World.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Folders.h"
#include "engine/text/Text.h"
#include "engine/video/SubtitlesUI.h"
#include "engine/video/VideoDisplays.h"

#include <filesystem>
#include <fstream>

using engine::MediaErrorCode;
using engine::MediaPlayerEvent;
using Tessel::Tidbits::VideoHelper;

namespace {

class Helper : public VideoPlayerFixture {
protected:
    // Collects the helper's events in order, each as a word followed by a blank, so one comparison
    // checks order, repeats and absence.
    std::string events;
    engine::MeshRenderer* screen = nullptr;

    // Returns a helper that has not been stepped yet, so a test can still set autoPlay or
    // subtitles before it starts. Without a mesh the helper has nothing to display on.
    VideoHelper* NewHelper(const std::string& clip = {}, bool withMesh = true) {
        auto* helper = w.Create("Lesson")->AddComponent<VideoHelper>();
        if (withMesh) {
            screen = Quad();
            helper->mesh = screen;
        }
        helper->videoName = clip;
        // Builds one listener per event, each holding its own word. The listeners write into the
        // fixture, so they need no access to the helper.
        auto note = [this](const char* what) { return [this, what] { events += std::string(what) + " "; }; };
        helper->OnVideoEnded.AddListener(note("ended"));
        helper->OnVideoStarted.AddListener(note("started"));
        helper->OnVideoPaused.AddListener(note("paused"));
        helper->OnVideoError.AddListener(note("error"));
        helper->OnVideoReady.AddListener(note("ready"));
        return helper;
    }
    /// Empty folders for the cache, the content and the build's content.
    void OwnFolders() {
        content = w.TempFolder() / "content";
        built = w.TempFolder() / "built";
        engine::Folders::SetContent(content);
        // The build's clips are expected beside this folder, in built/Videos, not inside
        // Resources.
        engine::Resources::SetGeneratedRoot(built / "Resources");
    }
    // The content is not a real video. That is enough where the scripted player opens the file.
    static void Touch(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "clip";
    }
    // Path of the latest Open request, or an empty string if there was none. It searches from the
    // end because a reload or a new clip adds further requests.
    std::string Opened() {
        for (auto it = Plugin().requests.rbegin(); it != Plugin().requests.rend(); ++it)
            if (it->rfind("Open ", 0) == 0) return it->substr(5);
        return {};
    }

    std::filesystem::path content, built;
};

TEST_F(Helper, AClipIsTakenFromTheCacheBeforeTheContentTheBestQualityFirst) {
    OwnFolders();
    const auto cache = engine::Folders::TemporaryCache();
    struct Case {
        std::vector<std::filesystem::path> files;
        std::filesystem::path expected; // empty: the placeholder
    };
    // The folder outweighs quality: an MQ clip in the cache beats an HQ one in the content. Within
    // one folder HQ beats MQ and MQ beats LQ. The build's content serves when it alone has the
    // clip. A file named clip.mp4 does not match Clip, so that case ends with the placeholder, as
    // does the one without files.
    const std::vector<Case> cases = {
        {{content / "Videos/HQ/Clip.mp4", cache / "Videos/MQ/Clip.mp4"}, cache / "Videos/MQ/Clip.mp4"},
        {{cache / "Videos/MQ/Clip.mp4", cache / "Videos/HQ/Clip.mp4"}, cache / "Videos/HQ/Clip.mp4"},
        {{content / "Videos/LQ/Clip.mp4", content / "Videos/MQ/Clip.mp4"}, content / "Videos/MQ/Clip.mp4"},
        {{built / "Videos/LQ/Clip.mp4"}, built / "Videos/LQ/Clip.mp4"},
        {{cache / "Videos/MQ/clip.mp4"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // The folders are cleared so that a better match from the case before cannot win this one.
        std::filesystem::remove_all(content);
        std::filesystem::remove_all(built);
        std::filesystem::remove_all(cache);
        for (const auto& f : c.files) Touch(f);
        EXPECT_EQ(VideoHelper::ClipExists("Clip"), !c.expected.empty());
        auto* helper = NewHelper();
        events.clear();
        helper->SetVideoClip("Clip");
        EXPECT_EQ(Opened(), c.expected.empty() ? (content / "Videos/LQ/MissingVideo_slug.mp4").string() : c.expected.string());
        // A missing clip raises error and then ended, so a lesson waiting for the end can go on.
        EXPECT_EQ(events, c.expected.empty() ? "error ended " : "");
        w->Destroy(helper->Owner());
        w.Step();
    }
    // The log is kept across the cases: the last two find nothing. ClipExists is asked in them too
    // but adds no line of its own.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "No embedded or cached file can be found for video named Clip."), 2);
    // A clip from the content is logged by its relative path and a cached one by its full path, so
    // the two lines cannot be confused.
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Found video file at: Videos/MQ/Clip.mp4"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Found video file at: " + (cache / "Videos/MQ/Clip.mp4").string()), 1);
}

TEST_F(Helper, ANameThatCouldLeaveTheFoldersGivesThePlaceholder) {
    OwnFolders();
    // These files really exist where ../Secret and sub/Clip would lead from the LQ folder. The
    // names must therefore be refused for their form, not because nothing is found.
    Touch(content / "Videos/Secret.mp4");
    Touch(content / "Videos/LQ/sub/Clip.mp4");
    for (const char* name : {"../Secret", "sub/Clip", "sub\\Clip", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(VideoHelper::ClipExists(name));
        // The subtitle lookup refuses the same names, giving an empty path.
        EXPECT_EQ(VideoHelper::GetSubtitlesPath(name), "");
        auto* helper = NewHelper();
        events.clear();
        helper->SetVideoClip(name);
        EXPECT_EQ(Opened(), (content / "Videos/LQ/MissingVideo_slug.mp4").string());
        EXPECT_EQ(events, "error ended ");
        EXPECT_EQ(w.CountLog(engine::LogType::Error, std::string("No embedded or cached file can be found for video named ") + name + "."), 1);
        w->Destroy(helper->Owner());
        w.Step();
    }
}

TEST_F(Helper, APlayerErrorReloadsTheClipTwiceThenEndsAndANewClipAllowsTwoMore) {
    OwnFolders();
    Touch(content / "Videos/LQ/Song.mp4");
    auto* helper = NewHelper("Song");
    w.Step();
    ASSERT_NE(helper->Player(), nullptr);
    EXPECT_EQ(helper->Player()->Owner()->Name(), "Lesson--Player");
    EXPECT_EQ(helper->Player()->Owner()->Parent(), helper->Owner());
    // The error is raised first and the frame follows, so the helper has handled it before the
    // requests are counted.
    auto fail = [&] {
        Plugin().Emit(MediaPlayerEvent::Error, MediaErrorCode::LoadFailed);
        w.Step();
    };
    for (int i = 0; i < 2; ++i) fail();
    // One open for the first load and one for each of the two reloads.
    EXPECT_EQ(CountRequests("Open"), 3);
    EXPECT_EQ(events, "");
    fail();
    EXPECT_EQ(CountRequests("Open"), 3);
    // The third error uses up the retries: no further open, and ended is raised without error.
    EXPECT_EQ(events, "ended ");
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "VideoHelper.HandleError() called."), 3);

    // Setting a clip, even the same one, renews the two retries: 3 opens so far, 1 for this load
    // and 2 reloads make 6.
    helper->SetVideoClip("Song");
    for (int i = 0; i < 2; ++i) fail();
    EXPECT_EQ(CountRequests("Open"), 6);
    fail();
    EXPECT_EQ(events, "ended ended ");
}

TEST_F(Helper, PlayWithoutANameEndsWithoutAPlayerAndANameBoundLaterLoadsOnPlay) {
    OwnFolders();
    Touch(content / "Videos/LQ/Song.mp4");
    auto* helper = NewHelper();
    w.Step();
    helper->Play();
    EXPECT_EQ(events, "error ended ");
    // Without a name the video is skipped and reported as ended, and the player receives neither
    // Open nor Play.
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Tried to play a video that wasn't set. Skipping."), 1);
    EXPECT_EQ(CountRequests("Open") + CountRequests("Play"), 0);

    helper->videoName = "Song"; // as a binding sets it, after the helper started
    helper->Play();
    EXPECT_EQ(Opened(), (content / "Videos/LQ/Song.mp4").string());
    w.Step();
    Advance();
    EXPECT_TRUE(helper->IsPlaying());
}

TEST_F(Helper, AutoPlayStartsTheClipAndPausingAPlayingVideoRaisesPausedTwice) {
    OwnFolders();
    Touch(content / "Videos/MQ/Song.mp4");
    auto* helper = NewHelper("Song");
    // Set after creation but before the first frame, in time for the helper's start.
    helper->autoPlay = true;
    w.Step();
    Advance();
    EXPECT_TRUE(helper->IsPlaying());
    EXPECT_TRUE(helper->IsPauseable());
    EXPECT_EQ(events, "ready ");
    events.clear();

    helper->Pause(true);
    // Pausing a playing video raises paused twice, while pausing one that is already paused raises
    // it once. Listeners have to cope with the repeat.
    EXPECT_EQ(events, "paused paused ");
    EXPECT_FALSE(helper->IsPlaying());
    helper->Pause(true);
    EXPECT_EQ(events, "paused paused paused ");
    helper->Pause(false);
    EXPECT_TRUE(helper->IsPlaying());
    // Counts the two calls with True. The call that resumed is not among them.
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "VideoHelper.Pause(True) called."), 2);
}

TEST_F(Helper, TheCurtainHoldsItsOwnStillOfTheLastFrameUntilTheNextClipPlays) {
    OwnFolders();
    Touch(content / "Videos/LQ/Song.mp4");
    // The generated root is cleared and the black square copied into the test's content, so the
    // curtain can load its picture from there.
    engine::Resources::SetGeneratedRoot({});
    std::filesystem::create_directories(content / "Resources");
    std::filesystem::copy_file(std::filesystem::path(ZS_SOURCE_DIR) / "content/Resources/black_square.png",
                               content / "Resources/black_square.png");
    auto* helper = NewHelper("Song");
    // Set before the first frame because the curtain takes its order from the mesh at start: 4 + 1
    // = 5, just in front of it.
    screen->SetSortingOrder(4);
    w.Step();
    engine::SceneObject* curtain = helper->Curtain();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->Name(), "VideoCurtain");
    EXPECT_EQ(curtain->Parent(), screen->Owner()->Parent());
    EXPECT_TRUE(curtain->ActiveSelf());
    auto* curtainRenderer = curtain->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(curtainRenderer->SortingOrder(), 5);
    const auto black = curtainRenderer->SharedMaterial()->MainTexture();
    ASSERT_NE(black, nullptr);
    // Without this component the curtain does not follow the player's texture, so what it shows
    // can stay still.
    EXPECT_EQ(curtain->GetComponent<engine::ApplyToMesh>(), nullptr);

    auto frame = std::make_shared<engine::Texture2D>(4, 4);
    // One coloured pixel makes the frame recognizable in the copy taken later.
    frame->SetPixel(1, 1, engine::Color(1, 0, 0, 1));
    Plugin().SetTexture(frame);
    helper->Play();
    w.Step();
    Advance();
    ASSERT_TRUE(helper->IsPlaying());
    w.Step();
    EXPECT_FALSE(curtain->ActiveSelf());
    EXPECT_EQ(screen->SharedMaterial()->MainTexture(), frame);

    // The second round replaces the still of the first, which is where releasing the wrong texture
    // would show.
    for (int round = 0; round < 2; ++round) {
        Plugin().SetFinished(true);
        Plugin().Emit(MediaPlayerEvent::FinishedPlaying);
        w.Step();
        ASSERT_TRUE(curtain->ActiveSelf()) << round;
        const auto& material = curtainRenderer->SharedMaterial();
        // The curtain needs a material of its own. With a shared one, setting the still would
        // change the picture on the mesh too.
        EXPECT_NE(material, screen->SharedMaterial());
        const auto still = material->MainTexture();
        ASSERT_NE(still, nullptr);
        // The still is a new texture and not the player's frame, so later frames cannot alter it,
        // yet it holds the same red pixel.
        EXPECT_NE(still, frame);
        EXPECT_NE(still, black);
        EXPECT_EQ(still->GetPixel(1, 1), engine::Color(1, 0, 0, 1));
        // Nothing the mesh or the player holds went with the earlier still.
        EXPECT_EQ(screen->SharedMaterial()->MainTexture(), frame);
        EXPECT_EQ(frame->Width(), 4);
        helper->Play();
        w.Step();
        Advance();
        w.Step();
        EXPECT_FALSE(curtain->ActiveSelf());
    }
    // The black picture is a loaded resource and not one of the curtain's stills, so it has to
    // outlive both rounds.
    EXPECT_EQ(black->Width(), engine::Resources::Load<engine::Texture2D>("black_square")->Width());
}

TEST_F(Helper, WithoutADisplayOnlyTheErrorLineIsLeft) {
    OwnFolders();
    Touch(content / "Videos/LQ/Song.mp4");
    auto* helper = NewHelper("Song", false);
    w.Step();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Video Helper needs a mesh or ugui element to display on, both were null."), 1);
    // Each request is tried once without a display, including playing an empty name, which
    // elsewhere logs an error and raises events.
    helper->SetVideoClip("Song");
    helper->Play();
    helper->Pause(true);
    helper->Seek(1);
    helper->Stop();
    helper->SetVideoClip("");
    helper->Play();
    w.Step();
    EXPECT_FALSE(helper->HasPlayer());
    // Not even an idle player is created.
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(events, "");
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 1);
}

TEST_F(Helper, DestroyedMidLoadLeavesNothingBehindAndAHelperWithoutItsPlayerIgnoresRequests) {
    OwnFolders();
    Touch(content / "Videos/LQ/Song.mp4");
    // The first round destroys the helper's whole object, the second just its player, which leaves
    // a helper with nothing to drive.
    for (bool wholeHelper : {true, false}) {
        SCOPED_TRACE(wholeHelper);
        auto* helper = NewHelper("Song");
        w.Step();
        ASSERT_NE(helper->Player(), nullptr);
        ASSERT_EQ(helper->Player()->StateName(), "playable");
        // The id is kept because the pointer must not be used once the object is destroyed.
        // Resolving the id shows whether it is gone.
        const engine::ObjectId helperId = helper->Id();
        w->Destroy(wholeHelper ? helper->Owner() : helper->Player()->Owner());
        w.Steps(2);
        if (wholeHelper) {
            EXPECT_EQ(engine::Object::Resolve(helperId), nullptr);
            EXPECT_EQ(w.CountLog(engine::LogType::Log, "Lesson's VideoHelper OnDestroy end"), 1);
        } else {
            ASSERT_NE(engine::Object::Resolve(helperId), nullptr);
            EXPECT_FALSE(helper->HasPlayer());
            events.clear();
            helper->Play();
            helper->Pause(true);
            // Setting a clip does not create a replacement player either, as the search for
            // Lesson--Player confirms.
            helper->SetVideoClip("Song");
            w.Step();
            EXPECT_EQ(events, "");
            w->Destroy(helper->Owner());
            w.Step();
        }
        EXPECT_EQ(w->FindObject("Lesson--Player"), nullptr);
        w.ClearLog();
    }
}

TEST_F(Helper, PlaysARealClipToItsEndWithSubtitles) {
    OwnFolders();
    // Removes the scripted maker, so the helper gets a real player that decodes the clip.
    w->FindSubsystem<Tessel::Tidbits::MediaPlayerMaker>()->make = nullptr;
    testing_support::ClipSpec spec;
    spec.seconds = 1;
    std::filesystem::create_directories(content / "Videos/LQ");
    ASSERT_TRUE(testing_support::MakeClip(content / "Videos/LQ/Real.mp4", spec));
    std::filesystem::create_directories(content / "Videos/Subtitles");
    // The caption shares the clip's name and shows from 0.1 to 0.9 seconds, inside the one-second
    // clip.
    std::ofstream(content / "Videos/Subtitles/Real.srt") << "1\n00:00:00,100 --> 00:00:00,900\nHello!\n";
    auto* helper = NewHelper("Real");
    auto* caption = w.Create("Caption");
    auto* text = caption->AddComponent<engine::Text>();
    helper->subtitlesUI = caption->AddComponent<engine::SubtitlesUI>();
    helper->autoPlay = true;
    helper->showSubtitles = true;
    w.Step();
    ASSERT_TRUE(w.StepUntil([&] { return helper->IsPlaying(); }, 20, 0.05)) << helper->Player()->StateName();
    // The steps of 0.05 are far shorter than the 0.8 seconds the caption lasts, so it cannot slip
    // by between two checks.
    ASSERT_TRUE(w.StepUntil([&] { return text->GetText() == "Hello!"; }, 20, 0.05));
    ASSERT_TRUE(w.StepUntil([&] { return events.find("ended") != std::string::npos; }, 20, 0.05)) << events;
    // The pre-roll starts the clip too.
    EXPECT_EQ(events, "started ready started ended ");
    // Slightly under the second asked for, as an encoded clip need not be exactly that long.
    EXPECT_GT(helper->VideoLength(), 0.9f);
}

} // namespace
