// PointerEventDetection: the UI event system's pointer-enter, pointer-exit and drop on this object as
// scene events carrying the pointer data.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"

class PointerEventDetection : public engine::Behaviour,
                              public engine::IPointerEnterHandler,
                              public engine::IDropHandler,
                              public engine::IPointerExitHandler {
public:
    ZestLib::PointerEvent onPointerEnter;
    ZestLib::PointerEvent onPointerExit;
    ZestLib::PointerEvent onDrop;

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnDrop(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
};
