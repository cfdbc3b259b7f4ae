/*
 * Holds what does not depend on how a clip is decoded: printable names for events and errors,
 * still frames, subtitles and the reflection tables. Stills and cues are built on the virtual
 * Texture and CurrentTimeMs, so a derived player gets both by implementing those. Subtitles are
 * kept apart from the clip: nothing here drops them when another one is opened, only
 * DisableSubtitles or a newly loaded file does.
 */
#include "engine/video/MediaPlayerBase.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/video/ReadableCopy.h"
#include "engine/video/Subtitles.h"

#include <fstream>
#include <sstream>

namespace engine {

const char* MediaPlayerEventName(MediaPlayerEvent kind) {
    switch (kind) {
    case MediaPlayerEvent::ReadyToPlay: return "ReadyToPlay";
    case MediaPlayerEvent::Started: return "Started";
    case MediaPlayerEvent::FirstFrameReady: return "FirstFrameReady";
    case MediaPlayerEvent::FinishedPlaying: return "FinishedPlaying";
    case MediaPlayerEvent::FinishedSeeking: return "FinishedSeeking";
    case MediaPlayerEvent::Stalled: return "Stalled";
    case MediaPlayerEvent::Unstalled: return "Unstalled";
    case MediaPlayerEvent::Closing: return "Closing";
    case MediaPlayerEvent::Error: return "Error";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

const char* MediaErrorCodeName(MediaErrorCode code) {
    switch (code) {
    case MediaErrorCode::None: return "None";
    case MediaErrorCode::LoadFailed: return "LoadFailed";
    case MediaErrorCode::DecodeFailed: return "DecodeFailed";
    }
    return "Unknown";
}

MediaPlayerBase::MediaPlayerBase() = default;
// Defined here because the header only forward-declares Subtitles, and unique_ptr needs the
// complete type to delete it.
MediaPlayerBase::~MediaPlayerBase() = default;

std::shared_ptr<Texture2D> MediaPlayerBase::ExtractFrame() const {
    return ReadableCopy(Texture());
}

bool MediaPlayerBase::EnableSubtitles(const std::string& path) {
    // Binary mode keeps the measured size equal to the bytes read, with no line-end translation;
    // the parser handles CRLF itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("MediaPlayer: cannot read subtitles \"" + path + "\"", this);
        return false;
    }
    // Subtitle files are small; a huge one is not a subtitle file.
    constexpr std::streamoff kMaxBytes = 4 << 20;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the first test catches before the size is used for the
    // buffer. The limit is 4,194,304 bytes, and a file of exactly that size still loads.
    if (size < 0 || size > kMaxBytes) {
        Debug::LogError("MediaPlayer: subtitles \"" + path + "\" are larger than 4 MB; not loaded", this);
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    // The old subtitles are replaced only here, so a refused file leaves them in use.
    subtitles_ = std::make_unique<Subtitles>(Subtitles::Parse(text, path));
    return true;
}

void MediaPlayerBase::DisableSubtitles() {
    subtitles_.reset();
}

const SubtitleCue* MediaPlayerBase::CurrentCue() const {
    // The pointer leads into subtitles_ and is valid only until they are replaced or disabled.
    return subtitles_ ? subtitles_->CueAt(CurrentTimeMs()) : nullptr;
}

} // namespace engine

// These names are listed separately from MediaPlayerEventName, so a new event has to be added in
// both places.
ZS_REFLECT(engine::MediaPlayerEvent) {
    using E = engine::MediaPlayerEvent;
    type.Name("MediaPlayerEvent")
        .Enum("ReadyToPlay", E::ReadyToPlay)
        .Enum("Started", E::Started)
        .Enum("FirstFrameReady", E::FirstFrameReady)
        .Enum("FinishedPlaying", E::FinishedPlaying)
        .Enum("FinishedSeeking", E::FinishedSeeking)
        .Enum("Stalled", E::Stalled)
        .Enum("Unstalled", E::Unstalled)
        .Enum("Closing", E::Closing)
        .Enum("Error", E::Error);
}

ZS_REFLECT(engine::MediaErrorCode) {
    using C = engine::MediaErrorCode;
    type.Name("MediaErrorCode").Enum("None", C::None).Enum("LoadFailed", C::LoadFailed).Enum("DecodeFailed", C::DecodeFailed);
}

ZS_REFLECT(engine::MediaPlayerBase) {
    using engine::MediaPlayerBase;
    // Properties given only a getter are read-only through reflection; IsMuted and Volume also
    // pass a setter.
    type.Base<engine::Behaviour>()
        .Method("OpenMedia", &MediaPlayerBase::OpenMedia)
        .Method("CloseMedia", &MediaPlayerBase::CloseMedia)
        .Method("Play", &MediaPlayerBase::Play)
        .Method("Pause", &MediaPlayerBase::Pause)
        .Method("Stop", &MediaPlayerBase::Stop)
        .Method("SeekFast", &MediaPlayerBase::SeekFast)
        .Method("EnableSubtitles", &MediaPlayerBase::EnableSubtitles)
        .Property("CurrentTimeMs", &MediaPlayerBase::CurrentTimeMs)
        .Property("DurationMs", &MediaPlayerBase::DurationMs)
        .Property("IsPlaying", &MediaPlayerBase::IsPlaying)
        .Property("IsPaused", &MediaPlayerBase::IsPaused)
        .Property("IsFinished", &MediaPlayerBase::IsFinished)
        .Property("IsMuted", &MediaPlayerBase::IsMuted, &MediaPlayerBase::SetMuted)
        .Property("Volume", &MediaPlayerBase::Volume, &MediaPlayerBase::SetVolume);
}
