// SubtitlesUI: shows the media player's current subtitle cue in a Text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/text/Text.h"
#include "engine/video/MediaPlayerBase.h"

namespace engine {

struct SubtitleCue;

/// In LateUpdate the text is set to the cue at the player's time ("" between cues); it is written only
/// when the cue changes. Without `text` the Text on this object is used.
class SubtitlesUI : public Behaviour {
public:
    Ref<MediaPlayerBase> mediaPlayer;
    Ref<Text> text;

protected:
    void LateUpdate() override;

private:
    const SubtitleCue* shown_ = nullptr;
    bool written_ = false;
};

} // namespace engine
