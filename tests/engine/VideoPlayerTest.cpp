/*
 * Runs the media player against real clips made by ffmpeg: playing, seeking, sound, broken files,
 * teardown and subtitles, with a scripted fake player tested at the end. The world is stepped by
 * hand at a fixed frame time while the players decode, so tests wait with StepUntil for an event
 * or a time instead of counting frames. Players made through NewPlayer write their events into one
 * list of the fixture, and tests clear it between phases. The clip colours its frames by number,
 * which lets a pixel tell which frame is on show.
 */
#include "support/ScriptedMediaPlayer.h"
#include "support/TestWorld.h"
#include "support/UiScene.h"
#include "support/VideoClips.h"

#include "engine/core/SceneObject.h"
#include "engine/image/Texture2D.h"
#include "engine/mixer/AudioStream.h"
#include "engine/mixer/Mixer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Text.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/ScreenSleep.h"
#include "engine/video/SubtitlesUI.h"
#include "engine/video/VideoDisplays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace engine;
using testing_support::ClipFrameColor;
using testing_support::ClipFrameOf;
using testing_support::ClipSpec;
using testing_support::TestWorld;

namespace {

constexpr double kStep = 0.05; // 20 frames a second against the clip's 10

// The event list is shared by all players of a test. Clear it before looking for an event that an
// earlier phase or player may already have left there.
class VideoPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        clip = w.TempFolder() / "clip.mp4";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its clip.
        ASSERT_TRUE(testing_support::MakeClip(clip)) << "the ffmpeg command could not make the test clip";
    }

    MediaPlayer* NewPlayer(const std::string& name = "Player") {
        auto* player = w.Create(name)->AddComponent<MediaPlayer>();
        // The handler only records; checks are made later on the list, where order and error codes
        // can be compared.
        player->Events.Add([this](MediaPlayerEvent kind, MediaErrorCode code) { events.emplace_back(kind, code); });
        return player;
    }
    bool Saw(MediaPlayerEvent kind) const {
        for (auto& [k, c] : events)
            if (k == kind) return true;
        return false;
    }
    std::vector<MediaPlayerEvent> Kinds() const {
        std::vector<MediaPlayerEvent> kinds;
        // Stalls depend on how fast the machine decodes, so they are left out and the rest can be
        // compared as an exact sequence.
        for (auto& [k, c] : events)
            if (k != MediaPlayerEvent::Stalled && k != MediaPlayerEvent::Unstalled) kinds.push_back(k);
        return kinds;
    }
    // Gives up after 20 real seconds, however many steps of kStep that takes.
    bool StepUntil(const std::function<bool()>& done) { return w.StepUntil(done, 20, kStep); }
    static int FrameShown(const MediaPlayerBase& player) {
        auto texture = player.Texture();
        // The centre pixel gives the frame number. Without a texture the result is -1, which
        // matches no frame computed from a time.
        return texture ? ClipFrameOf(Color32(texture->GetPixel(texture->Width() / 2, texture->Height() / 2))) : -1;
    }

    TestWorld w;
    std::filesystem::path clip;
    std::vector<std::pair<MediaPlayerEvent, MediaErrorCode>> events;
};

TEST_F(VideoPlayer, PlaysOnAMeshAndInTheUiWithEventsInOrderAndTheFrameOfItsTime) {
    MediaPlayer* player = NewPlayer();
    auto* quad = w.Create("Screen");
    quad->AddComponent<MeshFilter>();
    auto* mesh = quad->AddComponent<MeshRenderer>();
    auto* apply = quad->AddComponent<ApplyToMesh>();
    apply->mediaPlayer = player;
    apply->meshRenderer = mesh;
    testing_support::UiScene ui(w);
    auto* display = ui.Graphic<DisplayUGUI>("Display", 0, 0, 320, 180);
    display->mediaPlayer = player;

    ASSERT_TRUE(player->OpenMedia(clip.string()));
    ASSERT_TRUE(StepUntil([&] { return Saw(MediaPlayerEvent::ReadyToPlay); }));
    EXPECT_NEAR(player->DurationMs(), 2000, 1);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(player->CurrentTimeMs(), 0); // opened without starting
    // The player is open but has shown no frame yet, so the display has nothing to draw.
    EXPECT_FALSE(display->HasContent());

    player->Play();
    // Counts the comparisons made inside the lambda, because a run in which the condition below
    // never held would otherwise pass unnoticed.
    int checked = 0;
    ASSERT_TRUE(StepUntil([&] {
        // A frame lasts 100 ms, so at 750 ms frame 7 is expected. A finished player is left out:
        // its time of 2000 would ask for frame 20, while the last one is 19.
        if (player->Texture() && Saw(MediaPlayerEvent::FirstFrameReady) && !player->IsFinished()) {
            // The frame on show is the one of the player's time.
            EXPECT_EQ(FrameShown(*player), static_cast<int>(player->CurrentTimeMs() / 100)) << player->CurrentTimeMs();
            ++checked;
        }
        return player->IsFinished();
    }));
    // 2000 ms in steps of 50 ms make about 40 steps, so more than half of them must have been
    // compared.
    EXPECT_GT(checked, 20);
    EXPECT_EQ(Kinds(), (std::vector{MediaPlayerEvent::ReadyToPlay, MediaPlayerEvent::Started,
                                    MediaPlayerEvent::FirstFrameReady, MediaPlayerEvent::FinishedPlaying}));
    EXPECT_NEAR(player->CurrentTimeMs(), 2000, 1);
    EXPECT_EQ(FrameShown(*player), 19);
    EXPECT_FALSE(player->IsPlaying());

    // Both surfaces show the player's texture, whose rows are bottom-up like every texture of ours.
    EXPECT_EQ(mesh->SharedMaterial()->MainTexture(), player->Texture());
    EXPECT_EQ(display->Texture(), player->Texture());
    EXPECT_TRUE(display->HasContent());

    // Playing after the end starts again from the beginning.
    events.clear();
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->CurrentTimeMs() > 300; }));
    // Had the time stayed at 2000, the wait above would have ended at once; the upper bound shows
    // that it really went back.
    EXPECT_LT(player->CurrentTimeMs(), 1000);
    EXPECT_TRUE(Saw(MediaPlayerEvent::Started));
}

TEST_F(VideoPlayer, SeekLandsAtTheKeyframeAtOrBeforeAndPauseHoldsTheTime) {
    MediaPlayer* player = NewPlayer();
    player->OpenMedia(clip.string());
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->CurrentTimeMs() >= 300; }));
    player->Pause();
    const double held = player->CurrentTimeMs();
    // Ten steps would add 500 ms if the clock still ran.
    w.Steps(10, kStep);
    EXPECT_EQ(player->CurrentTimeMs(), held);
    EXPECT_TRUE(player->IsPaused());

    // Keyframes every 500 ms: 1250 lands on 1000 and shows that frame while paused.
    events.clear();
    player->SeekFast(1250);
    // Seeking is reported straight after the call, before any step; the end of it arrives as an
    // event while stepping.
    EXPECT_TRUE(player->IsSeeking());
    ASSERT_TRUE(StepUntil([&] { return Saw(MediaPlayerEvent::FinishedSeeking); }));
    EXPECT_FALSE(player->IsSeeking());
    EXPECT_DOUBLE_EQ(player->CurrentTimeMs(), 1000);
    // One more step while paused: frame 10 (1000 / 100) is on show and the time has not moved.
    w.Step(kStep);
    EXPECT_EQ(FrameShown(*player), 10);
    EXPECT_DOUBLE_EQ(player->CurrentTimeMs(), 1000);

    // A second seek before the first reported: only the last one reports, and playing goes on from it.
    events.clear();
    player->SeekFast(400);
    // No step lies between the two calls, so the first seek cannot have reported yet. The keyframe
    // before 1900 is 1500, while 400 would have landed on 0.
    player->SeekFast(1900);
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return Saw(MediaPlayerEvent::FinishedSeeking); }));
    EXPECT_GE(player->CurrentTimeMs(), 1500); // landed, and this frame's time already played on from there
    // At most one step of play, 50 ms, may have been added to 1500; the extra 1 is tolerance.
    EXPECT_LT(player->CurrentTimeMs(), 1500 + kStep * 1000 + 1);
    // Plays to the end before counting, so that a late report of the first seek would be caught
    // too.
    ASSERT_TRUE(StepUntil([&] { return player->IsFinished(); }));
    int seeks = 0;
    for (auto& [k, c] : events) seeks += k == MediaPlayerEvent::FinishedSeeking;
    EXPECT_EQ(seeks, 1);
}

// Zero crossings of the left channel per second, and the peak.
struct Heard {
    double crossingsPerSecond = 0;
    float peak = 0;
};
// The mix is interleaved stereo, so mix[i - 2] and mix[i] are neighbouring samples of the left
// channel and size / 2 is the number of sample frames. Six blocks of 2400 frames last 0.3 s; about
// 264 crossings in that time give 880 per second.
Heard Listen(const std::vector<float>& mix, int rate) {
    Heard h;
    int crossings = 0;
    for (std::size_t i = 2; i < mix.size(); i += 2) {
        h.peak = std::max(h.peak, std::fabs(mix[i]));
        // Zero counts as positive, so a run of silence adds no crossings.
        if ((mix[i - 2] < 0) != (mix[i] < 0)) ++crossings;
    }
    h.crossingsPerSecond = crossings / (static_cast<double>(mix.size() / 2) / rate);
    return h;
}

TEST_F(VideoPlayer, SoundStreamsIntoTheOutputMixerWithMuteAndVolume) {
    constexpr int kRate = 48000;
    Mixer mixer(kRate);
    Mixer::SetOutput(&mixer); // cleared when the mixer goes
    MediaPlayer* player = NewPlayer();
    player->OpenMedia(clip.string());
    // The stream exists as soon as OpenMedia returns, before anything is decoded or played, and
    // the lines below use it.
    ASSERT_NE(player->Sound(), nullptr);
    EXPECT_EQ(mixer.ActiveStreams(), 1);
    player->Play();

    // The device's share of each frame, mixed offline.
    std::vector<float> block;
    // Steps the world and renders the same stretch of sound, so picture and sound advance
    // together: 48000 * 0.05 = 2400 sample frames, or 4800 floats for two channels.
    auto playFor = [&](int frames) {
        std::vector<float> heard;
        for (int i = 0; i < frames; ++i) {
            w.Step(kStep);
            // Starts each block from silence, so nothing of the block before can be heard in this
            // one.
            block.assign(static_cast<std::size_t>(kRate * kStep) * 2, 0.0f);
            mixer.Render(block.data(), static_cast<int>(kRate * kStep));
            heard.insert(heard.end(), block.begin(), block.end());
        }
        return heard;
    };
    // Nothing is rendered during this wait, so the stream can fill up. Measuring with a stock in
    // hand keeps decoding delays from leaving gaps in the tone.
    ASSERT_TRUE(StepUntil([&] { return player->Sound()->Buffered() > kRate / 2; }));
    const Heard full = Listen(playFor(6), kRate);
    EXPECT_NEAR(full.crossingsPerSecond, 880, 40); // a 440 Hz tone crosses zero twice a cycle
    EXPECT_GT(full.peak, 0.05f);

    player->SetVolume(0.5f);
    const Heard half = Listen(playFor(6), kRate);
    // Compared with the peak measured above and not with a fixed level, as the loudness of the
    // encoded tone is not exact. The tolerance is a tenth of the full peak.
    EXPECT_NEAR(half.peak, full.peak * 0.5f, full.peak * 0.1f);

    player->SetMuted(true);
    // Exactly zero is expected: muted means silence and not merely a very low volume.
    EXPECT_EQ(Listen(playFor(4), kRate).peak, 0.0f);
    player->SetMuted(false);
    player->Pause();
    EXPECT_EQ(Listen(playFor(4), kRate).peak, 0.0f); // paused: nothing heard, nothing lost

    player->CloseMedia();
    mixer.Collect();
    EXPECT_EQ(mixer.ActiveStreams(), 0);
}

TEST_F(VideoPlayer, BadFilesGiveLoadOrDecodeErrorsWithALogLine) {
    const auto folder = w.TempFolder();
    {
        // The temporary stream creates the file and closes it at the end of the statement, leaving
        // zero bytes.
        std::ofstream(folder / "empty.mp4", std::ios::binary);
        // The fixed seed gives the same noise on each run, so a failure can be repeated.
        std::mt19937 random(7);
        // A named stream may hold its last bytes until it is destroyed. The enclosing block ends
        // before any player opens the file, so the noise is complete by then.
        std::ofstream noise(folder / "noise.mp4", std::ios::binary);
        for (int i = 0; i < 20000; ++i) noise.put(static_cast<char>(random()));
        std::ifstream whole(clip, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(whole)), {});
        // The moov box, which describes the streams, stands after mdat as asserted below. Cutting
        // the file in half therefore takes away at least its end, and opening fails before any
        // decoding.
        std::ofstream(folder / "half.mp4", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
        // A valid PNG under a video name: being decodable as a picture must not be enough to load.
        auto png = std::make_shared<Texture2D>(8, 8);
        const auto encoded = png->EncodeToPNG();
        std::ofstream(folder / "picture.mp4", std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
        // The picture data scrambled: first all of it, then a stretch in the middle.
        const auto mdat = bytes.find("mdat"), moov = bytes.find("moov");
        // The ranges below are computed from these two positions and would be nonsense if a box
        // were absent or the order reversed.
        ASSERT_TRUE(mdat != std::string::npos && moov != std::string::npos && mdat < moov);
        std::string scrambled = bytes;
        // An MP4 box begins with a four-byte size and a four-byte type. The find gives the type,
        // so the data starts at mdat + 4, and the size of moov sits at moov - 4, out of reach of
        // the loop. The container still reads well, which is why this file fails in decoding and
        // not in loading.
        for (std::size_t i = mdat + 4; i < moov - 8; ++i) scrambled[i] = static_cast<char>(random());
        std::ofstream(folder / "scrambled.mp4", std::ios::binary).write(scrambled.data(), static_cast<std::streamsize>(scrambled.size()));
        std::string damaged = bytes;
        // Covers from one half to three fifths of the way between the boxes: with 10000 bytes
        // between them, offsets 5000 to 5999.
        for (std::size_t i = mdat + (moov - mdat) / 2; i < mdat + (moov - mdat) * 3 / 5; ++i) damaged[i] = static_cast<char>(random());
        std::ofstream(folder / "damaged.mp4", std::ios::binary).write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
        ClipSpec silent;
        silent.withSound = false;
        ASSERT_TRUE(testing_support::MakeClip(folder / "silent.mp4", silent));
    }
    struct Case {
        const char* file;
        MediaErrorCode code;
    };
    const Case cases[] = {{"missing.mp4", MediaErrorCode::LoadFailed}, {"empty.mp4", MediaErrorCode::LoadFailed},
                          {"noise.mp4", MediaErrorCode::LoadFailed},   {"half.mp4", MediaErrorCode::LoadFailed},
                          {"picture.mp4", MediaErrorCode::LoadFailed}, {"scrambled.mp4", MediaErrorCode::DecodeFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        events.clear();
        w.ClearLog();
        // The player bears the file's name and the earlier ones stay in the world, so events and
        // log are cleared for each case.
        MediaPlayer* player = NewPlayer(c.file);
        player->OpenMedia((folder / c.file).string());
        player->Play();
        ASSERT_TRUE(StepUntil([&] { return Saw(MediaPlayerEvent::Error); }));
        // The error must also be the last event: nothing may be raised after it, even though Play
        // was called.
        EXPECT_EQ(events.back(), std::make_pair(MediaPlayerEvent::Error, c.code));
        EXPECT_EQ(w.CountLog(LogType::Error, c.file), 1);
        EXPECT_FALSE(player->IsPlaying());
        // A few more steps give a stray frame the chance to turn up before its absence is checked.
        w.Steps(3, kStep);
        EXPECT_FALSE(Saw(MediaPlayerEvent::FirstFrameReady));
    }
    // Bad packets in the middle are passed over: the clip plays to its end.
    events.clear();
    MediaPlayer* damaged = NewPlayer();
    damaged->OpenMedia((folder / "damaged.mp4").string());
    damaged->Play();
    ASSERT_TRUE(StepUntil([&] { return damaged->IsFinished(); }));
    EXPECT_FALSE(Saw(MediaPlayerEvent::Error));

    // A clip without sound plays as any other.
    events.clear();
    MediaPlayer* silent = NewPlayer();
    silent->OpenMedia("file://" + (folder / "silent.mp4").string());
    silent->Play();
    ASSERT_TRUE(StepUntil([&] { return silent->IsFinished(); }));
    EXPECT_FALSE(Saw(MediaPlayerEvent::Error));
}

TEST_F(VideoPlayer, ClosingOrDestroyingMidDecodeStopsTheThreadAndNoEventFollows) {
    ClipSpec big;
    // Larger frames take longer to decode, which makes it likelier that the teardown below meets a
    // decoder at work.
    big.width = 640;
    big.height = 360;
    const auto bigClip = w.TempFolder() / "big.mp4";
    ASSERT_TRUE(testing_support::MakeClip(bigClip, big));
    // Round n steps n frames before teardown, so it strikes at different moments, from before the
    // first step to five steps in. Even rounds also close and reopen first, odd ones destroy the
    // player while it plays.
    for (int round = 0; round < 6; ++round) {
        MediaPlayer* player = NewPlayer();
        player->OpenMedia(bigClip.string());
        player->Play();
        for (int i = 0; i < round; ++i) w.Step(kStep);
        if (round % 2 == 0) {
            player->CloseMedia();
            EXPECT_FALSE(player->IsOpen());
            player->OpenMedia(clip.string()); // and open another at once
        }
        w->Destroy(player->Owner());
        w.Step(kStep); // gone at the end of this frame, its thread joined
        // Cleared only after the step that removes the player; events up to that point are
        // allowed, later ones are not.
        events.clear();
        w.Steps(3, kStep);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(VideoPlayer, SubtitlesShowTheCueOfTheTimeInAText) {
    const auto srt = w.TempFolder() / "clip.srt";
    // Line ends are CR LF and the second cue has two lines. The caption must carry a plain newline
    // between them and no CR.
    std::ofstream(srt, std::ios::binary) << "1\r\n00:00:00,200 --> 00:00:00,700\r\nHello\r\n\r\n2\r\n00:00:01,000 --> 00:00:01,500\r\nGood\r\nbye\r\n";
    MediaPlayer* player = NewPlayer();
    testing_support::UiScene ui(w);
    auto* caption = ui.Graphic<Text>("Subtitles", 0, 0, 300, 40);
    // The component sits on the same object as the Text it fills.
    auto* subtitles = caption->Owner()->AddComponent<SubtitlesUI>();
    subtitles->mediaPlayer = player;
    ASSERT_TRUE(player->EnableSubtitles(srt.string()));
    // A file that is not there is refused, and the cues loaded before it stay in use, as the
    // captions expected below show.
    EXPECT_FALSE(player->EnableSubtitles((w.TempFolder() / "none.srt").string()));
    player->OpenMedia(clip.string());
    player->Play();
    std::vector<std::string> shown;
    ASSERT_TRUE(StepUntil([&] {
        // Only changes are recorded, so the list does not depend on how many steps a cue stays up.
        // Each cue lasts 500 ms, about ten steps, and cannot slip between two of them.
        if (shown.empty() || shown.back() != caption->GetText()) shown.push_back(caption->GetText());
        return player->IsFinished();
    }));
    // The empty entries are the times outside the cues: before 200 ms, between 700 and 1000, and
    // after 1500.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Hello", "", "Good\nbye", ""}));
}

TEST_F(VideoPlayer, ExtractedFrameIsAReadableCopyAndTheScreenStaysAwakeOnRequest) {
    MediaPlayer* player = NewPlayer();
    // With nothing opened there is no frame to copy, and the answer is null.
    EXPECT_EQ(player->ExtractFrame(), nullptr);
    player->OpenMedia(clip.string());
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->CurrentTimeMs() >= 500; }));
    // Paused so that the player's texture holds still while it is compared with the copy byte by
    // byte.
    player->Pause();
    auto still = player->ExtractFrame();
    ASSERT_NE(still, nullptr);
    EXPECT_NE(still, player->Texture());
    EXPECT_TRUE(MediaPlayerBase::CanCopyFrame());
    EXPECT_EQ(still->RawData().size(), player->Texture()->RawData().size());
    EXPECT_TRUE(std::equal(still->RawData().begin(), still->RawData().end(), player->Texture()->RawData().begin()));
    player->Play();
    // Six steps are 300 ms, enough for the player to move on by about three frames while the copy
    // must still show frame 5.
    w.Steps(6, kStep);
    EXPECT_EQ(ClipFrameOf(Color32(still->GetPixel(1, 1))), 5); // the copy keeps its frame

    ScreenSleep::SetKeepAwake(true);
    EXPECT_TRUE(ScreenSleep::IsKeptAwake());
    // The setting is static and outlives this test, so it is turned off again.
    ScreenSleep::SetKeepAwake(false);
    EXPECT_FALSE(ScreenSleep::IsKeptAwake());
}

TEST(ScriptedMediaPlayerFake, RecordsRequestsAndRaisesScriptedEventsInUpdate) {
    TestWorld w;
    auto* fake = w.Create("Fake")->AddComponent<testing_support::ScriptedMediaPlayer>();
    std::vector<MediaPlayerEvent> seen;
    fake->Events.Add([&](MediaPlayerEvent kind, MediaErrorCode) { seen.push_back(kind); });
    fake->OpenMedia("a.mp4");
    fake->Play();
    fake->Emit(MediaPlayerEvent::Error, MediaErrorCode::DecodeFailed);
    // Open, Play and Emit only queue their effects; events come out in the next update, as from a
    // real player.
    EXPECT_TRUE(seen.empty());
    w.Step();
    // Opening brings ReadyToPlay by itself, ahead of the scripted error. Play adds no Started
    // event: it is only noted among the requests.
    EXPECT_EQ(seen, (std::vector{MediaPlayerEvent::ReadyToPlay, MediaPlayerEvent::Error}));
    EXPECT_EQ(fake->requests, (std::vector<std::string>{"Open a.mp4", "Play"}));
}

} // namespace
