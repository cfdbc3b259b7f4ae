// WebSlingShot: the spider's thread, a two-point line from its anchor to the spider.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
class Transform;
} // namespace engine

class WebSlingShot : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Anchor;
    engine::Ref<engine::Transform> SpiderButt;
    engine::Ref<engine::LineRenderer> LineRenderer;

    /// After the frame's movers, so the thread never trails the spider by a frame.
    void LateUpdate() override;
};
