/*
 * Turns a clip name into a playing video and keeps a still picture over the gap between clips.
 * Initialize does its work once: it builds the child player, forwards the player's callbacks as
 * scene events and loads a name that is already set. SetVideoClip, and Play once there is a name,
 * initialise on demand, so either may come before Start. DoSetVideoClip gets the file from
 * VideoFiles, HandleError decides between a retry and the end, and Update lifts the curtain once
 * playback is seen. After setup, a null player_ turns the playback requests into no-ops.
 */
#include "video/VideoHelper.h"

#include "video/TesselVideoPlayer.h"
#include "video/VideoValue.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/image/Texture2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/transform/Transform.h"
#include "engine/video/MediaPlayerBase.h"
#include "engine/video/ReadableCopy.h"
#include "engine/video/SubtitlesUI.h"
#include "engine/video/VideoDisplays.h"

namespace Tessel::Tidbits {

namespace {

using ZestLib::EventExtensions;
using ZestLib::VideoFiles;

// Loaded from the embedded LQ folder only, without a search through the other qualities.
constexpr const char* kPlaceholder = "MissingVideo_slug";

// Raises one of the helper's scene events; the headless run's trace shows them in order.
void Raise(const VideoHelper& helper, engine::SceneEvent<>& event, const char* name) {
    // Written before the event is raised, so lines traced by its handlers come after it.
    if (engine::Trace::Enabled()) engine::Trace::Line("video " + helper.Owner()->Name() + ": " + name);
    EventExtensions::SafeInvoke(event);
}

// The full path is no proof that the file exists: when no embedded folder has it, EmbeddedFullPath
// still returns a path under the first one.
VideoHelper::StreamingAssetsPath Embedded(const std::string& relativePath) {
    return {relativePath, VideoFiles::EmbeddedFullPath(relativePath)};
}

} // namespace

bool VideoHelper::ClipExists(const std::string& clipName) { return VideoFiles::ClipExists(clipName); }
VideoHelper::StreamingAssetsPath VideoHelper::GetEmbeddedHQPath(const std::string& clipName) { return Embedded("Videos/HQ/" + clipName + ".mp4"); }
VideoHelper::StreamingAssetsPath VideoHelper::GetEmbeddedMQPath(const std::string& clipName) { return Embedded("Videos/MQ/" + clipName + ".mp4"); }
VideoHelper::StreamingAssetsPath VideoHelper::GetEmbeddedLQPath(const std::string& clipName) { return Embedded("Videos/LQ/" + clipName + ".mp4"); }
std::string VideoHelper::GetSubtitlesPath(const std::string& clipName) { return VideoFiles::GetSubtitlesPath(clipName); }

void VideoHelper::Initialize() {
    if (initialized_) return;
    // Set before the work below, because DoSetVideoClip can raise events whose handlers call Play,
    // and Play calls Initialize again.
    initialized_ = true;
    ShowCurtain();
    InitializePlayer();
    if (!videoName.empty()) DoSetVideoClip();
}

void VideoHelper::InitializePlayer() {
    if (!mesh.Get() && !uguiDisplay.Get()) {
        engine::Debug::LogError("Video Helper needs a mesh or ugui element to display on, both were null.", this);
        // Leaves player_ null while initialized_ is true, which is the state Inert() tests for.
        return;
    }
    engine::SceneObject* child = GetWorld()->CreateObject(Owner()->Name() + "--Player", Owner());
    auto* player = child->GetComponent<TesselVideoPlayer>();
    if (!player) player = child->AddComponent<TesselVideoPlayer>();
    player_ = player;
    player->EventLogging = true;
    player->StateLogging = true;
    // The callbacks are connected before player->Initialize below, so one raised during that call
    // is already heard.
    player->OnVideoStarted.Add(this, [this] { Raise(*this, OnVideoStarted, "OnVideoStarted"); });
    player->OnVideoEnded.Add(this, [this] {
        // The curtain goes up before the event: a handler that sets the next clip at once then
        // changes the picture behind a copy of the last frame.
        ShowCurtain();
        Raise(*this, OnVideoEnded, "OnVideoEnded");
    });
    player->OnVideoPaused.Add(this, [this] { Raise(*this, OnVideoPaused, "OnVideoPaused"); });
    player->OnVideoError.Add(this, [this] { HandleError(); });
    player->OnVideoFirstFrameReady.Add(this, [this] { Raise(*this, OnVideoFirstFrameReady, "OnVideoFirstFrameReady"); });
    player->OnVideoReady.Add(this, [this] { DoVideoReady(); });
    // The mesh wins when both displays are set.
    if (auto* m = mesh.Get())
        player->Initialize(m);
    else
        player->Initialize(uguiDisplay.Get());
}

// Loads the clip called videoName into the player without starting it. A missing clip is reported
// as an error followed by an end, so a listener that waits for the end is not left hanging.
void VideoHelper::DoSetVideoClip() {
    TesselVideoPlayer* player = player_.Get();
    if (videoName.empty() || !player) return;
    engine::Debug::Log("VideoHeper.DoSetVideoClip() called.", this);
    // An empty path means no subtitles. With showSubtitles on, the path is passed even if there is
    // no such file, since GetSubtitlesPath does not check for one.
    const std::string subtitles = showSubtitles ? GetSubtitlesPath(videoName) : std::string();
    if (auto found = VideoFiles::FindClip(videoName)) {
        engine::Debug::Log("Found video file at: " + (found->cached ? found->fullPath.string() : found->relativePath), this);
        player->SetClip(found->fullPath.string(), subtitles, subtitlesUI.Get());
        return;
    }
    // The placeholder replaces the previous clip, so a later Play does not show the wrong video.
    player->SetClip(GetEmbeddedLQPath(kPlaceholder).FullPath.string(), std::string(), nullptr);
    engine::Debug::LogError("No embedded or cached file can be found for video named " + videoName + ".", this);
    Raise(*this, OnVideoError, "OnVideoError");
    ShowCurtain();
    Raise(*this, OnVideoEnded, "OnVideoEnded");
}

void VideoHelper::SetVideoClip(const std::string& clipName) {
    // Gives the new clip its own two retries; a successful playback does not reset the count.
    errorCount_ = 0;
    videoName = clipName;
    // Initialize loads the name itself, so the clip is loaded once on either path.
    if (initialized_)
        DoSetVideoClip();
    else
        Initialize();
}

void VideoHelper::Play() {
    if (videoName.empty()) {
        // A helper known to have no display stays silent. Before Initialize has run, Inert() is
        // false, so an unset name takes the error path below even without a display.
        if (Inert()) return;
        engine::Debug::LogError("Tried to play a video that wasn't set. Skipping.", this);
        Raise(*this, OnVideoError, "OnVideoError");
        ShowCurtain();
        Raise(*this, OnVideoEnded, "OnVideoEnded");
        return;
    }
    Initialize();
    auto* player = player_.Get();
    if (!player) return;
    // Initialised before a binding gave the name: the clip was never loaded, and an empty path plays nothing.
    if (player->VideoPath().empty()) DoSetVideoClip();
    player->Play();
}

void VideoHelper::Pause(bool pause) {
    if (Inert()) return;
    engine::Debug::Log(std::string("VideoHelper.Pause(") + (pause ? "True" : "False") + ") called.", this);
    // Unpausing is a full Play, including its on-demand initialisation and its handling of an
    // unset name.
    if (!pause) {
        Play();
        return;
    }
    if (auto* player = player_.Get()) player->Pause(true);
    // Raised even when Initialize has not run yet and there is no player to pause.
    Raise(*this, OnVideoPaused, "OnVideoPaused");
}

// Stop, Seek, Mute and SetAudioVolume act only on an existing player. Called before Initialize
// they are dropped, not remembered for later.
void VideoHelper::Stop() {
    if (auto* player = player_.Get()) player->Stop();
}

void VideoHelper::Seek(float timeSeconds) {
    if (auto* player = player_.Get()) player->Seek(timeSeconds);
}

void VideoHelper::Mute(bool mute) {
    if (auto* player = player_.Get()) player->Mute(mute);
}

void VideoHelper::SetAudioVolume(float volume) {
    if (auto* player = player_.Get()) player->SetAudioVolume(volume);
}

void VideoHelper::ManualFinishedSeeking() {
    if (auto* player = player_.Get()) player->ManualFinishedSeeking();
}

// Goes to the player directly, so the OnVideoPaused that Pause(true) raises itself is not raised
// here.
void VideoHelper::ShowPosterFrame() {
    auto* player = player_.Get();
    if (!player) return;
    player->Seek(posterTimeCode);
    player->Pause(true);
}

void VideoHelper::DoVideoReady() { Raise(*this, OnVideoReady, "OnVideoReady"); }

// Zero also stands for "no player", as it does in CurrentTime; a caller that must tell the two
// apart checks HasPlayer, as VideoTimecodeEvent does.
float VideoHelper::VideoLength() const {
    auto* player = player_.Get();
    return player ? player->VideoLength() : 0.0f;
}

float VideoHelper::CurrentTime() const {
    auto* player = player_.Get();
    return player ? player->CurrentTime() : 0.0f;
}

bool VideoHelper::IsPlaying() const {
    auto* player = player_.Get();
    return player && player->IsPlaying();
}

bool VideoHelper::IsReady() const {
    auto* player = player_.Get();
    return player && player->IsReady();
}

engine::SceneObject* VideoHelper::Curtain() const {
    auto* curtain = curtain_.Get();
    return curtain ? curtain->Owner() : nullptr;
}

// Retries or gives up. The count is raised before the test, so the first and second failures (1
// and 2) restart the clip and the third (3) ends it. A clip whose file cannot be found ends at the
// first failure.
void VideoHelper::HandleError() {
    engine::Debug::Log("VideoHelper.HandleError() called.", this);
    ++errorCount_;
    auto* player = player_.Get();
    if (player && errorCount_ <= 2 && ClipExists(videoName)) {
        player->Stop();
        // A disabled helper still restarts its clip but holds it paused, so nothing plays while it
        // is switched off.
        if (IsActiveAndEnabled())
            player->Play();
        else
            player->Pause(true);
        return;
    }
    // Giving up raises OnVideoEnded alone; in this class OnVideoError is raised for an unset name
    // or a missing file.
    ShowCurtain();
    Raise(*this, OnVideoEnded, "OnVideoEnded");
}

// A fresh object with the mesh's shape, not a clone of the mesh's object: a clone would copy whatever
// else lives there (this helper and its player among them).
void VideoHelper::CreateCurtain() {
    // Must not be null here; ShowCurtain checks the mesh before it calls.
    engine::MeshRenderer* source = mesh.Get();
    if (auto* old = curtain_.Get()) GetWorld()->Destroy(old->Owner());
    engine::SceneObject* meshObject = source->Owner();
    // Created under the mesh object's own parent, so the local position, rotation and scale copied
    // below put it exactly over the mesh.
    engine::SceneObject* object = GetWorld()->CreateObject("VideoCurtain", meshObject->Parent());
    const engine::Transform* from = meshObject->GetTransform();
    engine::Transform* to = object->GetTransform();
    to->SetLocalPositionAndRotation(from->LocalPosition(), from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
    auto* filter = object->AddComponent<engine::MeshFilter>();
    if (auto* sourceFilter = meshObject->GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(sourceFilter->SharedMesh());
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    const auto& material = source->SharedMaterial();
    // The clone keeps the mesh's look while the texture set next stays off the mesh's shared
    // material. A mesh without a material gets a default one.
    auto own = material ? material->Clone("VideoCurtain") : std::make_shared<engine::Material>();
    own->SetMainTexture(blackTexture_);
    renderer->SetSharedMaterial(std::move(own));
    renderer->SetSortingLayerName(source->SortingLayerName());
    // One step above the mesh in the same layer: a mesh at order 5 gets its curtain at 6.
    renderer->SetSortingOrder(source->SortingOrder() + 1);
    curtain_ = renderer;
}

// Covers the mesh with a copy of its current picture, or with black when there is none to copy. It
// does nothing for a UI display or on a device that cannot copy frames.
void VideoHelper::ShowCurtain() {
    if (!engine::MediaPlayerBase::CanCopyFrame()) {
        engine::Debug::LogWarning("Flash between videos. This device doesn't support copying textures on the GPU, so there is no way to "
                                  "obtain a still frame from the first video to display until the next video has started.",
                                  this);
        return;
    }
    engine::MeshRenderer* source = mesh.Get();
    if (!source) return;
    // A flag of its own rather than a null test, so a texture that fails to load is not looked up
    // again on each call.
    if (!blackLoaded_) {
        blackLoaded_ = true;
        blackTexture_ = engine::Resources::Load<engine::Texture2D>("black_square");
    }
    if (!curtain_.Get()) CreateCurtain();
    engine::MeshRenderer* curtain = curtain_.Get();
    const auto& material = source->SharedMaterial();
    std::shared_ptr<engine::Texture2D> frame = material ? material->MainTexture() : nullptr;
    // With no new frame the curtain keeps its present picture: black just after creation, later
    // perhaps an earlier still.
    if (frame && frame != blackTexture_) {
        // The curtain's own material and its own still: nothing the mesh or the player holds is let go.
        auto own = material->Clone("VideoCurtain");
        std::shared_ptr<engine::Texture2D> still = engine::ReadableCopy(frame);
        // If the copy fails, black is shown instead of an empty texture.
        own->SetMainTexture(still ? std::move(still) : blackTexture_);
        curtain->SetSharedMaterial(std::move(own));
    }
    // Switched on last, after its picture has been set.
    curtain->Owner()->SetActive(true);
}

void VideoHelper::HideCurtain() {
    auto* curtain = curtain_.Get();
    if (!curtain) return;
    curtain->Owner()->SetActive(false);
    // The mesh's object is activated too, in case something had switched it off. Without a curtain
    // the method returns earlier and leaves the mesh alone.
    if (auto* m = mesh.Get()) m->Owner()->SetActive(true);
}

void VideoHelper::Start() {
    Initialize();
    // With autoPlay on but no name set, Play reports the error and raises OnVideoError and
    // OnVideoEnded.
    if (autoPlay) Play();
}

void VideoHelper::Update() {
    auto* curtain = curtain_.Get();
    // Waits for the player to report playback instead of reacting to the Play call, so the still
    // stays up while the next clip is loading.
    if (curtain && curtain->Owner()->ActiveSelf() && IsPlaying()) HideCurtain();
}

void VideoHelper::OnDestroy() {
    engine::Debug::Log(Owner()->Name() + "'s VideoHelper OnDestroy begin", this);
    // Needed when only this component is removed, since the child object would outlive it. When
    // the whole object goes, the child may already be on its way out and must not be destroyed
    // twice.
    if (auto* player = player_.Get(); player && !player->Owner()->IsDestroying()) GetWorld()->Destroy(player->Owner());
    engine::Debug::Log(Owner()->Name() + "'s VideoHelper OnDestroy end", this);
}

} // namespace Tessel::Tidbits

// The strings are the names reflection knows these members by; changing one breaks whatever refers
// to the member by that name.
ZS_REFLECT(Tessel::Tidbits::VideoHelper) {
    using H = Tessel::Tidbits::VideoHelper;
    type.Base<engine::Behaviour>()
        .Field("videoName", &H::videoName)
        .Field("autoPlay", &H::autoPlay)
        .Field("posterTimeCode", &H::posterTimeCode)
        .Field("mesh", &H::mesh)
        .Field("uguiDisplay", &H::uguiDisplay)
        .Field("OnVideoEnded", &H::OnVideoEnded)
        .Field("OnVideoStarted", &H::OnVideoStarted)
        .Field("OnVideoPaused", &H::OnVideoPaused)
        .Field("OnVideoError", &H::OnVideoError)
        .Field("OnVideoFirstFrameReady", &H::OnVideoFirstFrameReady)
        .Field("OnVideoReady", &H::OnVideoReady)
        .Field("showSubtitles", &H::showSubtitles)
        .Field("subtitlesUI", &H::subtitlesUI)
        .Field("playerStateLogging", &H::playerStateLogging)
        .Field("playerEventLogging", &H::playerEventLogging)
        .Property("VideoLength", &H::VideoLength)
        .Property("CurrentTime", &H::CurrentTime)
        .Property("IsPlaying", &H::IsPlaying)
        .Property("IsReady", &H::IsReady)
        .Property("IsPauseable", &H::IsPauseable)
        .Method("Initialize", &H::Initialize)
        .Method("SetVideoClip", &H::SetVideoClip)
        .Method("Play", &H::Play)
        .Method("Pause", &H::Pause)
        .Method("Stop", &H::Stop)
        .Method("Seek", &H::Seek)
        .Method("Mute", &H::Mute)
        .Method("SetAudioVolume", &H::SetAudioVolume)
        .Method("ManualFinishedSeeking", &H::ManualFinishedSeeking)
        .Method("ShowPosterFrame", &H::ShowPosterFrame)
        .Method("HideCurtain", &H::HideCurtain)
        .Method("DoVideoReady", &H::DoVideoReady);
}
