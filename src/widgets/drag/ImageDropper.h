// ImageDropper: a UI drop zone that accepts the ImageDraggers whose value equals one of its list,
// compared by their saved JSON text.
#pragma once

#include "foundation/events/OneArgEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class PointerEventData;
class RectTransform;
} // namespace engine
namespace ZestLib {
class ListValue;
class ValueBase;
} // namespace ZestLib

class ImageDragger;
class PointerEventDetection;

/// Listens to the pointer events of dropZone (its own PointerEventDetection, found or added, when not
/// set). A disabled zone ignores enter, exit and drop; a zone without a canvas logs once and does nothing.
/// onImageDraggerEnter is raised through the safe raise, the other events directly.
class ImageDropper : public engine::Behaviour {
public:
    class DropEvent : public ZestLib::OneArgEvent<ImageDragger*> {};

    DropEvent onImageDraggerEnter;
    DropEvent onDrop;
    DropEvent onImageDraggerExit;
    /// After the dragger's own onSuccessedTweenEnd.
    DropEvent onSuccessedTweenEnd;
    engine::Ref<ZestLib::ListValue> acceptedValues;
    /// Takes the dragged value at every drop here, accepted or not.
    engine::Ref<ZestLib::ValueBase> droppedValue;
    /// Where an accepted copy flies to; the zone itself when not set.
    engine::Ref<engine::RectTransform> droppedPosition;
    engine::Ref<PointerEventDetection> dropZone;

    engine::RectTransform* RectTransform() const;
    void SetEnabled(bool enable) { Behaviour::SetEnabled(enable); }

    /// Called by the dragger when its flight into this zone ended.
    void OnSuccessedTweenEnd(ImageDragger* dragger);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void PointerEnter(engine::PointerEventData& data);
    void PointerExit(engine::PointerEventData& data);
    void Drop(engine::PointerEventData& data);

    engine::Connection enter_, exit_, drop_;
};
