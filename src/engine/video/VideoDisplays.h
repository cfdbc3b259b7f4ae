// ApplyToMesh and DisplayUGUI: show a media player's frame on a mesh renderer or in the UI.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/video/MediaPlayerBase.h"

#include <memory>

namespace engine {

/// The renderer's own material (see Renderer::GetMaterial) gets the frame as its "_MainTex" in
/// LateUpdate, after the player's Update took the frame; the texture is set again only when the player
/// hands out another one.
class ApplyToMesh : public Behaviour {
public:
    Ref<MediaPlayerBase> mediaPlayer;
    Ref<MeshRenderer> meshRenderer;

protected:
    void LateUpdate() override;

private:
    const Texture2D* shown_ = nullptr;
};

/// A UI graphic showing the player's frame over its whole rect, stretched to fill it; nothing is drawn
/// before the first frame.
class DisplayUGUI : public RawImage {
public:
    /// The one mode the app uses.
    enum class ScaleMode { StretchToFill };

    Ref<MediaPlayerBase> mediaPlayer;
    ScaleMode scaleMode = ScaleMode::StretchToFill;

    bool HasContent() const override { return Texture() != nullptr; }

protected:
    void LateUpdate() override;
};

} // namespace engine
