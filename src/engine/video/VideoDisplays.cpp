/*
 * Asks the player for its current texture in LateUpdate and passes it on, to a mesh's material or
 * to the UI graphic itself, mostly just when it has changed; the blocks at the end expose the
 * fields by name.
 */
#include "engine/video/VideoDisplays.h"

#include "engine/image/Texture2D.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void ApplyToMesh::LateUpdate() {
    MediaPlayerBase* player = mediaPlayer.Get();
    MeshRenderer* renderer = meshRenderer.Get();
    if (!player || !renderer) return;
    std::shared_ptr<Texture2D> frame = player->Texture();
    // A matching pointer is not enough: a renderer that has no material of its own yet still needs
    // the texture set.
    if (frame.get() == shown_ && renderer->HasOwnMaterial()) return;
    renderer->GetMaterial()->SetMainTexture(frame);
    shown_ = frame.get();
}

void DisplayUGUI::LateUpdate() {
    MediaPlayerBase* player = mediaPlayer.Get();
    std::shared_ptr<Texture2D> frame = player ? player->Texture() : nullptr;
    // Without a player the texture becomes null, so HasContent turns false.
    if (frame != Texture()) SetTexture(std::move(frame));
}

} // namespace engine

ZS_REFLECT(engine::ApplyToMesh) {
    using engine::ApplyToMesh;
    type.Base<engine::Behaviour>()
        .Field("mediaPlayer", &ApplyToMesh::mediaPlayer)
        .Field("meshRenderer", &ApplyToMesh::meshRenderer);
}

ZS_REFLECT(engine::DisplayUGUI::ScaleMode) {
    type.Name("DisplayUGUI.ScaleMode").Enum("StretchToFill", engine::DisplayUGUI::ScaleMode::StretchToFill);
}

ZS_REFLECT(engine::DisplayUGUI) {
    using engine::DisplayUGUI;
    type.Base<engine::RawImage>()
        .Field("mediaPlayer", &DisplayUGUI::mediaPlayer)
        .Field("scaleMode", &DisplayUGUI::scaleMode);
}
