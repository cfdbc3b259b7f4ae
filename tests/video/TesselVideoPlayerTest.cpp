// The video player's machine over a scripted media player: loading with pre-roll, play, end and replay,
// seeks, errors, stop, mute, stalls and volume.
#include "VideoPlayerFixture.h"

#include "engine/video/ScreenSleep.h"

using engine::MediaErrorCode;
using engine::MediaPlayerEvent;
using Tessel::Tidbits::TesselVideoPlayer;

namespace {

// Runs a player over the fixture's scripted plugin and compares three traces: the state name, the
// listener calls gathered in notices, and the plugin calls returned by Requests(). Reading
// Requests() also empties it, so a bare call discards what came before the step under test.
class VideoMachine : public VideoPlayerFixture {
protected:
    TesselVideoPlayer* player = nullptr;
    std::string notices;

    void SetUp() override {
        player = w.Create("Video")->AddComponent<TesselVideoPlayer>();
        player->EventLogging = true;
        player->Initialize(Quad());
        // Makes a listener that appends its word and a space, so one string shows both the order
        // and the number of notices, as in "error error ".
        auto note = [this](const char* what) { return [this, what] { notices += std::string(what) + " "; }; };
        player->OnVideoEnded.Add(note("ended"));
        player->OnVideoStarted.Add(note("started"));
        player->OnVideoPaused.Add(note("paused"));
        player->OnVideoReady.Add(note("ready"));
        player->OnVideoError.Add(note("error"));
        player->OnSeekFinished.Add(note("seekFinished"));
    }

    /// SetClip and the pre-roll: the clip opens, plays muted, advances and rests paused.
    void Load(const std::string& path = "/clips/a.mp4") {
        player->SetClip(path, "", nullptr);
        w.Step();
        Advance();
    }
    // Leaves the clip playing with both traces empty, so a test sees just what it causes itself.
    // The ASSERT leaves this helper on failure, not the calling test.
    void LoadAndPlay() {
        Load();
        player->Play();
        w.Step();
        ASSERT_EQ(player->StateName(), "playing");
        Requests();
        notices.clear();
    }
    // Ends a seek without the plugin's notice: the plugin stops reporting a seek, then a little
    // over one second of game time passes, longer than the player's wait of one second.
    void SettleSeek(double seconds = 1.1) {
        Plugin().SetSeeking(false);
        for (double t = 0; t < seconds; t += 0.1) w.Step(0.1);
    }
};

// Follows one load step by step. The clip is playable after the first frame but not ready until
// playback has advanced, and the pause that ends the pre-roll raises "ready" without "paused".
TEST_F(VideoMachine, LoadingPreRollsMutedAndRestsPausedWithoutAPausedNotice) {
    player->SetClip("/clips/a.mp4", "", nullptr);
    EXPECT_EQ(player->StateName(), "loading");
    w.Step();
    EXPECT_EQ(player->StateName(), "playable");
    EXPECT_FALSE(player->IsReady());
    Advance();
    EXPECT_EQ(player->StateName(), "paused");
    EXPECT_TRUE(player->IsReady());
    // Sound comes back after the pause, so nothing of the pre-roll is heard.
    EXPECT_EQ(Requests(), "Open /clips/a.mp4, Mute 1, Play, Pause, Mute 0");
    EXPECT_EQ(notices, "ready ");
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "TesselVideoPlayer.SetClip(/clips/a.mp4) called."), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Video plugin event: ReadyToPlay"), 1);

    player->Play();
    EXPECT_EQ(player->StateName(), "playing");
    EXPECT_TRUE(engine::ScreenSleep::IsKeptAwake());
    EXPECT_EQ(Requests(), "Play");
    EXPECT_EQ(notices, "ready ");
}

// A play request made during loading does not skip the pre-roll: the plugin is still paused once,
// then played again at once, and is unmuted last.
TEST_F(VideoMachine, APlayRequestWhileLoadingPassesReadyStraightOnToPlaying) {
    player->SetClip("/clips/a.mp4", "", nullptr);
    player->Play();
    w.Step();
    Advance();
    EXPECT_EQ(player->StateName(), "playing");
    EXPECT_EQ(notices, "ready ");
    EXPECT_EQ(Requests(), "Open /clips/a.mp4, Mute 1, Play, Pause, Play, Mute 0");
}

TEST_F(VideoMachine, TheEndNoticesAndPlayingAgainReopensTheClipFromItsStart) {
    LoadAndPlay();
    Plugin().SetFinished(true);
    Plugin().Emit(MediaPlayerEvent::FinishedPlaying);
    w.Step();
    EXPECT_EQ(player->StateName(), "finishedPlaying");
    EXPECT_EQ(notices, "ended ");

    // Play after the end goes back to loading instead of straight to playing, and the screen is no
    // longer kept awake until playback returns.
    player->Play();
    EXPECT_EQ(player->StateName(), "loading");
    EXPECT_FALSE(engine::ScreenSleep::IsKeptAwake());
    w.Step();
    Advance();
    EXPECT_EQ(player->StateName(), "playing");
    EXPECT_EQ(Requests(), "Close, Stop, Open /clips/a.mp4, Mute 1, Play, Pause, Play, Mute 0");
}

TEST_F(VideoMachine, ASeekMutesAndEndsOnThePluginsNoticeOrOneSecondAfterItSettled) {
    LoadAndPlay();
    player->Seek(5);
    EXPECT_EQ(player->StateName(), "seeking");
    w.Step();
    // Seek takes seconds and the plugin gets milliseconds. The mute follows the seek, once the
    // seeking state has run a frame.
    EXPECT_EQ(Requests(), "Seek 5000, Mute 1");
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "Post SeekFast IsSeeking: True"), 1);
    Plugin().Emit(MediaPlayerEvent::FinishedSeeking);
    w.Step();
    EXPECT_EQ(player->StateName(), "playing");
    EXPECT_EQ(notices, "seekFinished ");

    // Without the notice: a second after the player stopped seeking.
    player->Seek(1);
    // Five steps of 0.1 make half a second, too short to end the seek; seven more bring it to 1.2
    // seconds, past the one-second wait.
    Plugin().SetSeeking(false);
    w.Steps(5, 0.1);
    EXPECT_EQ(player->StateName(), "seeking");
    w.Steps(7, 0.1);
    EXPECT_EQ(player->StateName(), "playing");
    // The state logs this line on its frames while it waits, so the wait of about ten steps leaves
    // at least ten entries.
    EXPECT_GE(w.CountLog(engine::LogType::Log, "in seeking state. mediaPlayer IsSeeking: False"), 10);
}

TEST_F(VideoMachine, ASeekDuringASeekRunsAfterTheFirstSettledToTheNewestTime) {
    Load();
    player->Seek(2);
    EXPECT_EQ(player->StateName(), "seeking");
    player->Seek(3);
    player->Seek(7);
    // Drops the request of the first seek, which went out at once. The mute comes with the first
    // step, so it still appears in the next list, followed by the seek to 7; the time 3 was
    // replaced before it could be sent.
    Requests();
    SettleSeek();
    EXPECT_EQ(player->StateName(), "seeking");
    EXPECT_EQ(Requests(), "Mute 1, Seek 7000");
    SettleSeek();
    // A seek from "paused" with nothing else asked for resumes playback.
    EXPECT_EQ(player->StateName(), "playing");

    // A pause asked for during the seek is kept as the goal, so this seek settles in "paused"
    // where the one before resumed playback.
    player->Seek(4);
    player->Pause(true);
    SettleSeek();
    EXPECT_EQ(player->StateName(), "paused");
}

TEST_F(VideoMachine, AnErrorNoticesAndStopsUnlessAnObjectiveSteersElsewhere) {
    LoadAndPlay();
    Plugin().Emit(MediaPlayerEvent::Error, MediaErrorCode::LoadFailed);
    w.Step();
    EXPECT_EQ(notices, "error ");
    // No objective pulls it on to "idle": the next request does.
    EXPECT_EQ(player->StateName(), "stopping");
    EXPECT_EQ(Requests(), "Close, Stop");
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "VideoTesselVideoPlayer error: LoadFailed"), 1);

    // While loading toward the pause objective the error moves nothing: the owner decides.
    player->SetClip("/clips/b.mp4", "", nullptr);
    // The error arrives before the first frame of the new clip. The player still moves on to
    // "playable", and the notice joins the earlier one because notices was not cleared in between.
    Plugin().Emit(MediaPlayerEvent::Error, MediaErrorCode::DecodeFailed);
    w.Step();
    EXPECT_EQ(player->StateName(), "playable");
    EXPECT_EQ(notices, "error error ");
}

// Stopping a player that has no clip must not leave it stuck, and neither must stopping one that
// plays. The last LoadAndPlay is itself the check, through the ASSERT inside it.
TEST_F(VideoMachine, StopInIdleLeavesThePlayerAbleToLoadAndPlay) {
    player->Stop();
    EXPECT_EQ(player->StateName(), "idle");
    LoadAndPlay();
    player->Stop();
    EXPECT_EQ(player->StateName(), "idle");
    EXPECT_EQ(Requests(), "Close, Stop");
    LoadAndPlay();
}

// Separates the player's own muting from the caller's. Pre-roll and seeking silence the plugin
// even after Mute(false), and the caller's choice holds again once they end.
TEST_F(VideoMachine, SoundIsMutedInPreRollAndSeekingAndAMuteRequestStaysAfter) {
    player->Mute(false);
    player->SetClip("/clips/a.mp4", "", nullptr);
    w.Step();
    EXPECT_TRUE(Plugin().IsMuted());
    Advance();
    EXPECT_FALSE(Plugin().IsMuted());
    player->Mute(true);
    player->Play();
    w.Steps(3);
    EXPECT_TRUE(Plugin().IsMuted());
    // The request reaches the plugin at once while playing, without a frame in between.
    player->Mute(false);
    EXPECT_FALSE(Plugin().IsMuted());
    player->Seek(1);
    w.Step();
    EXPECT_TRUE(Plugin().IsMuted());
    Plugin().Emit(MediaPlayerEvent::FinishedSeeking);
    w.Steps(2);
    EXPECT_EQ(player->StateName(), "playing");
    EXPECT_FALSE(Plugin().IsMuted());
}

TEST_F(VideoMachine, AStallResumesPlaybackOrRepeatsTheSeekAndAStrayPauseIsUndone) {
    LoadAndPlay();
    Plugin().Emit(MediaPlayerEvent::Stalled);
    w.Step();
    EXPECT_EQ(Requests(), "Play");

    Plugin().Pause(); // the player stopped by itself, neither stalled nor finished
    // The plugin's own Pause is recorded too, so it is dropped here and the "Play" below can come
    // just from the player's reaction.
    Requests();
    w.Step();
    EXPECT_EQ(Requests(), "Play");

    player->Seek(2);
    // Drops the first "Seek 2000", so the one in the next list is the repeat caused by the stall.
    Requests();
    Plugin().Emit(MediaPlayerEvent::Stalled);
    w.Step();
    EXPECT_EQ(Requests(), "Mute 1, Seek 2000");
    EXPECT_EQ(player->StateName(), "seeking");
}

// A refused volume is not clamped: 1.5 and -0.1 each log an error and leave the 0.5 set before.
TEST_F(VideoMachine, VolumeOutsideZeroToOneIsRefused) {
    player->SetAudioVolume(0.5f);
    player->SetAudioVolume(1.5f);
    player->SetAudioVolume(-0.1f);
    EXPECT_FLOAT_EQ(Plugin().Volume(), 0.5f);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Volume must be between 0 and 1"), 2);
}

} // namespace
