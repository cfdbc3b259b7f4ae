/*
 * Redraws a line each frame from the anchor, point 0, to the spider, point 1; if any of the three
 * references is missing, the line keeps its last shape.
 */
#include "activities/hearhear/WebSlingShot.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/transform/Transform.h"

void WebSlingShot::LateUpdate() {
    auto* line = LineRenderer.Get();
    if (!line || !Anchor || !SpiderButt) return;
    if (line->PositionCount() != 2) line->SetPositionCount(2);
    line->SetPosition(0, Anchor->Position());
    line->SetPosition(1, SpiderButt->Position());
}

ZS_REFLECT(WebSlingShot) {
    using T = WebSlingShot;
    type.Base<engine::Behaviour>().Field("Anchor", &T::Anchor).Field("SpiderButt", &T::SpiderButt).Field("LineRenderer", &T::LineRenderer);
}
