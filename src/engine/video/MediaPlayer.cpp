/*
 * Runs one clip from the main thread. OpenMedia builds a decoder, plus an audio stream when the
 * mixer accepts one, and later requests mostly set flags or ask the decoder to seek. Update then
 * does the work in a fixed order: it takes the decoder's notices, lets HandleNotice turn them into
 * state, moves the time and picture on through ShowFrame, and finally raises events. Events are
 * queued by Post and go out only in Deliver, so listeners run after the frame's state is settled.
 */
#include "engine/video/MediaPlayer.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/image/Texture2D.h"
#include "engine/mixer/AudioStream.h"
#include "engine/mixer/Mixer.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool MediaPlayer::OpenMedia(const std::string& pathOrAddress) {
    Release();
    if (pathOrAddress.empty()) {
        Debug::LogError("MediaPlayer: no path to open", this);
        return false;
    }
    path_ = pathOrAddress;
    VideoDecoder::Options options;
    options.path = pathOrAddress;
    options.queueFrames = queueFrames;
    if (Mixer* mixer = Mixer::Output()) {
        // Two seconds of room: far more than the decoder runs ahead of the picture.
        auto stream = std::make_shared<AudioStream>(mixer->DeviceRate() * 2);
        // Starts silent; Update unpauses it once the clip is ready, playing and not seeking.
        stream->SetPaused(true);
        stream->SetMuted(muted_);
        stream->SetVolume(volume_);
        if (!audioGroup.empty()) stream->SetGroup(std::max(kMasterGroup, mixer->FindGroup(audioGroup)));
        // Only a stream the mixer accepted is passed to the decoder; otherwise the clip opens
        // without sound.
        if (mixer->AddStream(stream)) {
            audio_ = std::move(stream);
            options.audio = audio_;
            options.audioRate = mixer->DeviceRate();
        }
    }
    decoder_ = std::make_unique<VideoDecoder>(std::move(options));
    return true;
}

// Leaves path_, muted_, volume_ and pending_ alone, so the sound settings carry over to the next
// clip and queued events still go out.
void MediaPlayer::Release() {
    // Must come first, so that the decoder's thread has ended before the stream it was given is
    // closed.
    decoder_.reset(); // joins the thread
    if (audio_) audio_->Close();
    audio_.reset();
    texture_.reset();
    pixels_.clear();
    timeMs_ = durationMs_ = 0;
    width_ = height_ = 0;
    ready_ = playing_ = finished_ = stalled_ = seeking_ = false;
    announced_ = firstFrame_ = showLanding_ = failed_ = false;
}

void MediaPlayer::CloseMedia() {
    if (!decoder_) return;
    Release();
    // Posted after Release, which keeps the queue; Update calls Deliver even without a decoder, so
    // the event still arrives.
    Post(MediaPlayerEvent::Closing);
}

void MediaPlayer::OnDestroy() {
    Release();
    pending_.clear();
}

void MediaPlayer::Play() {
    if (!decoder_ || failed_) return;
    if (finished_) {
        // Played to the end: from the start again.
        finished_ = false;
        timeMs_ = 0;
        // The returned epoch identifies this seek's notice; until that arrives, seeking_ keeps
        // Update from moving the time.
        seekEpoch_ = decoder_->Seek(0);
        seeking_ = true;
    }
    playing_ = true;
}

void MediaPlayer::Pause() {
    playing_ = false;
    // Lets the next Play raise Started again.
    announced_ = false;
    stalled_ = false;
    if (audio_) audio_->SetPaused(true);
}

void MediaPlayer::Stop() {
    Pause();
    if (!decoder_) return;
    finished_ = false;
    if (timeMs_ > 0 || firstFrame_) {
        timeMs_ = 0;
        seekEpoch_ = decoder_->Seek(0);
        seeking_ = true;
    }
}

void MediaPlayer::SeekFast(double ms) {
    if (!decoder_ || failed_) return;
    // NaN and infinities become 0 and negative times are raised to 0, so -250 seeks to the start.
    // timeMs_ keeps its old value until the landing notice.
    if (!std::isfinite(ms)) ms = 0;
    finished_ = false;
    seekEpoch_ = decoder_->Seek(std::max(0.0, ms));
    seeking_ = true;
}

void MediaPlayer::SetMuted(bool muted) {
    muted_ = muted;
    if (audio_) audio_->SetMuted(muted);
}

void MediaPlayer::SetVolume(float volume) {
    // std::clamp would let NaN through, so non-finite input becomes silence: 1.5 gives 1, NaN
    // gives 0.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (audio_) audio_->SetVolume(volume_);
}

void MediaPlayer::Post(MediaPlayerEvent kind, MediaErrorCode code) {
    pending_.emplace_back(kind, code);
}

void MediaPlayer::HandleNotice(VideoDecoder::Notice& notice) {
    switch (notice.kind) {
    case MediaPlayerEvent::ReadyToPlay: {
        const VideoDecoder::Info info = decoder_->GetInfo();
        ready_ = true;
        width_ = info.width;
        height_ = info.height;
        durationMs_ = info.durationMs;
        // Four bytes a pixel, so 640 x 360 takes 921,600 bytes; widening before multiplying keeps
        // large sizes from overflowing int.
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
        if (!texture_ || texture_->Width() != width_ || texture_->Height() != height_) {
            texture_ = std::make_shared<Texture2D>(width_, height_, TextureFormat::RGBA32);
            texture_->SetName(path_);
        }
        Post(notice.kind);
        break;
    }
    case MediaPlayerEvent::FinishedSeeking:
        if (notice.epoch != seekEpoch_) break; // a later seek replaced it
        seeking_ = false;
        timeMs_ = notice.ms;
        // Lets Update fetch the landing picture even while paused.
        showLanding_ = true;
        Post(notice.kind);
        break;
    case MediaPlayerEvent::Error:
        // Stays set until Release, blocking Play, SeekFast and the frame step in Update.
        failed_ = true;
        playing_ = false;
        seeking_ = false;
        if (audio_) audio_->SetPaused(true);
        Debug::LogError(std::string("MediaPlayer: ") + MediaErrorCodeName(notice.code) + " (" +
                            std::to_string(static_cast<int>(notice.code)) + "): " + notice.message,
                        this);
        Post(notice.kind, notice.code);
        break;
    default:
        Post(notice.kind, notice.code);
        break;
    }
}

void MediaPlayer::ShowFrame(double wantMs) {
    const VideoDecoder::Step step = decoder_->Advance(timeMs_, wantMs, pixels_);
    // firstFrame_ is tested last on purpose: tested earlier, it would stop every later frame from
    // being swapped into the texture.
    if (step.tookFrame && texture_ && texture_->SwapRawData(pixels_) && !firstFrame_) {
        firstFrame_ = true;
        Post(MediaPlayerEvent::FirstFrameReady);
    }
    if (playing_) {
        timeMs_ = step.timeMs;
        // Only a change is posted, so a long stall gives one Stalled event and not one per frame.
        if (step.stalled != stalled_) {
            stalled_ = step.stalled;
            Post(stalled_ ? MediaPlayerEvent::Stalled : MediaPlayerEvent::Unstalled);
        }
        if (step.drained) {
            // The clip's length may be known only now, from its last frame.
            durationMs_ = decoder_->GetInfo().durationMs;
            // Drained alone does not end playback; the time must also run out. With a length of
            // 10000 ms, 9990 plays on, while 10012 is cut to 10000 and finishes.
            if (timeMs_ >= durationMs_) {
                timeMs_ = durationMs_;
                playing_ = false;
                announced_ = false;
                finished_ = true;
                if (audio_) audio_->SetPaused(true);
                Post(MediaPlayerEvent::FinishedPlaying);
            }
        }
    }
}

void MediaPlayer::Update() {
    if (decoder_) {
        decoder_->TakeNotices(notices_);
        for (auto& notice : notices_) {
            if (!decoder_) break; // closed by a listener
            HandleNotice(notice);
        }
    }
    if (decoder_ && ready_ && !failed_) {
        if (playing_ && !seeking_) {
            // Started is held back until playback really runs, not raised at Play, which may come
            // before the clip is ready or during a seek.
            if (!announced_) {
                announced_ = true;
                Post(MediaPlayerEvent::Started);
            }
            if (audio_) audio_->SetPaused(false);
            // Seconds to milliseconds: a frame of 0.016 s asks for a time 16 ms on.
            ShowFrame(timeMs_ + static_cast<double>(Time::UnscaledDeltaTime()) * 1000.0);
        } else if (showLanding_ && !seeking_) {
            // Asks for the current time, so the picture changes while the clock stays put.
            ShowFrame(timeMs_);
        }
        if (!seeking_) showLanding_ = false;
        if (audio_ && (seeking_ || !playing_)) audio_->SetPaused(true);
    }
    Deliver();
}

void MediaPlayer::Deliver() {
    // Listeners may post, close or destroy; they see this frame's events, in order, once.
    raising_.swap(pending_);
    pending_.clear();
    for (const auto& [kind, code] : raising_) {
        // A listener may have begun destroying the component; the remaining events are then
        // dropped.
        if (IsDestroying()) break;
        Events.Raise(kind, code);
    }
    raising_.clear();
}

} // namespace engine

ZS_REFLECT(engine::MediaPlayer) {
    using engine::MediaPlayer;
    type.Base<engine::MediaPlayerBase>()
        .Field("audioGroup", &MediaPlayer::audioGroup)
        .Field("queueFrames", &MediaPlayer::queueFrames);
}
