// VideoHelper: the scene component that shows a lesson video, with a curtain over the cut between clips.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class DisplayUGUI;
class Material;
class MeshRenderer;
class SubtitlesUI;
class Texture2D;
} // namespace engine

namespace Tessel::Tidbits {

class TesselVideoPlayer;

/// Resolves the clip name to a file (cached before embedded, the best quality first, else the
/// placeholder "MissingVideo_slug"), plays it through a TesselVideoPlayer on the child "<name>--Player"
/// and reloads a failed clip twice per SetVideoClip. With a mesh, a curtain (a sibling "VideoCurtain"
/// drawn in front, with its own material and its own still of the last frame) hides the cut until the
/// next clip plays. A helper with neither mesh nor UI display logs that once and then does nothing.
class VideoHelper : public engine::Behaviour {
public:
    /// A file of the embedded assets.
    struct StreamingAssetsPath {
        std::string RelativePath;
        std::filesystem::path FullPath;
    };

    std::string videoName;
    bool autoPlay = false;
    float posterTimeCode = 0;
    engine::Ref<engine::MeshRenderer> mesh;
    engine::Ref<engine::DisplayUGUI> uguiDisplay;
    engine::SceneEvent<> OnVideoEnded, OnVideoStarted, OnVideoPaused, OnVideoError, OnVideoFirstFrameReady, OnVideoReady;
    bool showSubtitles = false;
    engine::Ref<engine::SubtitlesUI> subtitlesUI;
    bool playerStateLogging = false;
    bool playerEventLogging = false;

    void Initialize();
    void SetVideoClip(const std::string& clipName);
    void Play();
    void Pause(bool pause);
    void Stop();
    void Seek(float timeSeconds);
    void Mute(bool mute);
    void SetAudioVolume(float volume);
    void ManualFinishedSeeking();
    void ShowPosterFrame();
    void HideCurtain();
    void DoVideoReady();

    static bool ClipExists(const std::string& clipName);
    static StreamingAssetsPath GetEmbeddedHQPath(const std::string& clipName);
    static StreamingAssetsPath GetEmbeddedMQPath(const std::string& clipName);
    static StreamingAssetsPath GetEmbeddedLQPath(const std::string& clipName);
    static std::string GetSubtitlesPath(const std::string& clipName);

    float VideoLength() const;
    float CurrentTime() const;
    bool IsPlaying() const;
    bool IsReady() const;
    bool IsPauseable() const { return IsPlaying(); }
    bool HasPlayer() const { return player_.Get() != nullptr; }
    TesselVideoPlayer* Player() const { return player_.Get(); }
    /// The curtain's object, null before its first use.
    engine::SceneObject* Curtain() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializePlayer();
    void DoSetVideoClip();
    void HandleError();
    void CreateCurtain();
    void ShowCurtain();
    /// Initialised without a display: every request is ignored.
    bool Inert() const { return initialized_ && !player_.Get(); }

    engine::Ref<engine::MeshRenderer> curtain_;
    bool initialized_ = false;
    int errorCount_ = 0;
    engine::Ref<TesselVideoPlayer> player_;
    std::shared_ptr<engine::Texture2D> blackTexture_;
    bool blackLoaded_ = false;
};

} // namespace Tessel::Tidbits
