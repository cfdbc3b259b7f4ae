// The warp scene's own parts: the way in, the launch of the selection, and the instance rows' text.
#pragma once

#include "scripting/bindings/ITemplateReceiver.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace ZestLib {

class WarpLauncher : public engine::Behaviour {
public:
    static constexpr const char* SceneName = "Warp";

    /// Loads the warp scene.
    void OpenWarpMenu();
    /// Answers onWarpRequested: pushes "Warp" with the selected activity and unit and starts it from the
    /// application context (an entry without course instances is a screen of its own: only traced).
    void Launch();
};

/// An instance row's text: the warp menu's description of the activity ID it stands for.
class WarpInstanceRow : public engine::Behaviour, public ITemplateReceiver {
public:
    engine::Ref<engine::Text> label;

    void ReceiveTemplate(const engine::reflect::Value& item, const engine::reflect::Value& source) override;
};

} // namespace ZestLib
