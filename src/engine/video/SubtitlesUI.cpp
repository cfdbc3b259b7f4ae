/*
 * Each frame, after the updates, puts the player's current cue into the assigned Text, or the one
 * on its own object.
 */
#include "engine/video/SubtitlesUI.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/video/Subtitles.h"

namespace engine {

void SubtitlesUI::LateUpdate() {
    Text* target = text.Get();
    if (!target) target = GetComponent<Text>();
    if (!target) return;
    const MediaPlayerBase* player = mediaPlayer.Get();
    const SubtitleCue* cue = player ? player->CurrentCue() : nullptr;
    // written_ forces the first write, so placeholder text is cleared even when no cue is showing.
    if (cue == shown_ && written_) return;
    shown_ = cue;
    written_ = true;
    target->SetText(cue ? cue->text : std::string());
}

} // namespace engine

ZS_REFLECT(engine::SubtitlesUI) {
    using engine::SubtitlesUI;
    type.Base<engine::Behaviour>().Field("mediaPlayer", &SubtitlesUI::mediaPlayer).Field("text", &SubtitlesUI::text);
}
