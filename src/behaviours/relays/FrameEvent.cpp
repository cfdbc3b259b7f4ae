/*
 * Counts its own updates and raises the event on the chosen count or on all of them.
 */
#include "behaviours/relays/FrameEvent.h"

#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

void FrameEvent::Update() {
    // Counted before the test, so after Reset the next update is 1 again and the chosen frame can
    // come round once more.
    ++_actualFrame;
    if (callEveryFrame || _actualFrame == frameNumber) ZestLib::EventExtensions::SafeInvoke(onFrame);
}

ZS_REFLECT(FrameEvent) {
    type.Base<engine::Behaviour>()
        .Field("frameNumber", &FrameEvent::frameNumber)
        .Field("callEveryFrame", &FrameEvent::callEveryFrame)
        .Field("onFrame", &FrameEvent::onFrame)
        .Method("Reset", &FrameEvent::Reset);
}
