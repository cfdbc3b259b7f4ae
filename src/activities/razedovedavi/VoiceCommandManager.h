// VoiceCommandManager: turns the recogniser's phrases into changes of the current sticker, making the
// sticker from a template when there is none.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class VoiceCommandManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> templateObject; // "template" in scene files
    engine::Ref<engine::Transform> parent;
    /// The current sticker, target of every command; a destroyed one (a farewell) reads as none.
    engine::Ref<engine::SceneObject> selection;
    /// With a sticker made by this call, after the commands were applied to it.
    ZestLib::SceneObjectEvent onItemSpawned;
    /// After every call of commandInvoked.
    engine::SceneEvent<> onCommandIssued;
    bool _spawned = false;

    /// Each phrase is split at spaces; each active command on this object or below, in scene order, is
    /// applied once when any word equals one of its words exactly. Without a sticker one is made first,
    /// even when no command matches.
    void commandInvoked(const std::vector<std::string>& phrases);

private:
    engine::SceneObject* CurrentSticker();
};
