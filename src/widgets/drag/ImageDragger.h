// ImageDragger: a UI vector image that carries a value. Dragging it moves a faint copy over the canvas;
// released over a zone that accepts the value, the copy flies into the zone, otherwise back home.
#pragma once

#include "foundation/events/OneArgEvent.h"

#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Vector.h"

#include <functional>

namespace engine {
class Camera;
class RectTransform;
class SvgImage;
} // namespace engine
namespace ZestLib {
class ValueBase;
}

class ImageDropper;

/// The dragger itself never moves. Outside a canvas it logs once and does not drag. Its events are
/// raised directly.
class ImageDragger : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    class DragEvent : public ZestLib::OneArgEvent<ImageDragger*> {};

    static constexpr float kIconAlpha = 0.4f;
    static constexpr float kFlightSeconds = 0.5f;

    engine::Ref<ZestLib::ValueBase> draggedValue;
    DragEvent onBeginDrag;
    DragEvent onDrag;
    DragEvent onEndDrag;
    DragEvent onSuccessedTweenBegin;
    DragEvent onSuccessedTweenEnd;
    /// The flight back after a release that no zone accepted.
    DragEvent onFailedTweenBegin;
    DragEvent onFailedTweenEnd;
    /// Its own, found (or added) when the component starts.
    engine::Ref<engine::RectTransform> rectTransform;
    /// The canvas's rect transform, in whose plane the copy moves; set at each drag begin.
    engine::Ref<engine::RectTransform> draggingPlane;
    /// The zone that last accepted this dragger; kept after later drags for readers.
    engine::Ref<ImageDropper> droppedDropper;

    engine::SvgImage* Image() const { return image_.Get(); }
    /// The copy following the pointer, from drag begin until its flight ends.
    engine::SceneObject* DraggingIcon() const { return icon_.Get(); }

    /// Called by an accepting zone: flies the copy into the zone's drop position.
    void OnDropped(ImageDropper* zone);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    void Start() override;

private:
    void FindParts();
    /// Tweens the copy to a world position and the dragger's rotation; at the end the copy goes and done runs.
    void Fly(engine::Vector3 to, std::function<void(ImageDragger&)> done);

    engine::Ref<engine::SvgImage> image_;
    engine::Ref<engine::SceneObject> icon_;
    /// The camera showing the dragging plane; none for an overlay canvas.
    engine::Ref<engine::Camera> planeCamera_;
    bool dragging_ = false;
    bool acceptedThisDrag_ = false;
    bool warnedNoCanvas_ = false;
};
