/*
 * Hands the three UI pointer callbacks straight on to the matching scene events through the safe
 * raise. It keeps no state and does not check whether it is enabled, so a listener that cares
 * about that must filter for itself.
 */
#include "widgets/drag/PointerEventDetection.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/events/PointerEventData.h"
#include "engine/reflect/Reflect.h"

using ZestLib::EventExtensions;

void PointerEventDetection::OnPointerEnter(engine::PointerEventData& data) { EventExtensions::SafeInvoke(onPointerEnter, data); }
void PointerEventDetection::OnDrop(engine::PointerEventData& data) { EventExtensions::SafeInvoke(onDrop, data); }
void PointerEventDetection::OnPointerExit(engine::PointerEventData& data) { EventExtensions::SafeInvoke(onPointerExit, data); }

ZS_REFLECT(PointerEventDetection) {
    using T = PointerEventDetection;
    type.Base<engine::Behaviour>()
        .Field("onPointerEnter", &T::onPointerEnter)
        .Field("onPointerExit", &T::onPointerExit)
        .Field("onDrop", &T::onDrop);
}
