/*
 * Watches a pointer zone for image draggers and accepts a drop when the dragged value and an item
 * of acceptedValues have the same saved text. Start finds or adds the zone and subscribes to it,
 * and OnDestroy undoes that with the stored handles. An accepted drop is handed to the dragger's
 * OnDropped, which starts the flight, and the dragger calls OnSuccessedTweenEnd back here on
 * landing. A refused drop raises no event here, and the dragger sends its copy home by itself.
 */
#include "widgets/drag/ImageDropper.h"

#include "widgets/drag/ImageDragger.h"
#include "widgets/drag/PointerEventDetection.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ValueBase.h"
#include "foundation/values/ValueJson.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace {

ImageDragger* DraggerOn(const engine::SceneObject* object) {
    return object ? object->GetComponent<ImageDragger>() : nullptr;
}

// A saved form that stands for no value.
bool IsEmpty(const ZestLib::Json& saved) {
    return saved.is_null() || (saved.is_string() && saved.get_ref<const std::string&>().empty());
}

} // namespace

engine::RectTransform* ImageDropper::RectTransform() const { return Owner()->GetTransform()->AsRect(); }

void ImageDropper::Start() {
    if (!engine::Canvas::FindCanvas(Owner())) {
        engine::Debug::LogWarning("ImageDropper: not inside a canvas, so it takes no drops.", this);
        return;
    }
    PointerEventDetection* zone = dropZone.Get();
    // The zone set in the scene is preferred, then one on this object, then a new one. The choice
    // is stored so that OnDestroy unsubscribes from the same zone.
    if (!zone) zone = GetComponent<PointerEventDetection>();
    if (!zone) zone = Owner()->AddComponent<PointerEventDetection>();
    dropZone = zone;
    drop_ = zone->onDrop.AddListener(this, [this](engine::PointerEventData& d) { Drop(d); });
    enter_ = zone->onPointerEnter.AddListener(this, [this](engine::PointerEventData& d) { PointerEnter(d); });
    exit_ = zone->onPointerExit.AddListener(this, [this](engine::PointerEventData& d) { PointerExit(d); });
}

void ImageDropper::OnDestroy() {
    // The zone can sit on another object and outlive this one, and its listeners hold a plain
    // pointer to this component.
    if (PointerEventDetection* zone = dropZone.Get()) {
        zone->onDrop.RemoveListener(drop_);
        zone->onPointerEnter.RemoveListener(enter_);
        zone->onPointerExit.RemoveListener(exit_);
    }
}

void ImageDropper::PointerEnter(engine::PointerEventData& data) {
    // A pointer that passes over without dragging anything is ignored.
    if (!Enabled() || !data.dragging) return;
    if (ImageDragger* dragger = DraggerOn(data.PointerDrag())) ZestLib::EventExtensions::SafeInvoke(onImageDraggerEnter, dragger);
}

void ImageDropper::PointerExit(engine::PointerEventData& data) {
    if (!Enabled()) return;
    if (ImageDragger* dragger = DraggerOn(data.RawPointerPress())) onImageDraggerExit.Invoke(dragger);
}

void ImageDropper::Drop(engine::PointerEventData& data) {
    ImageDragger* dragger = DraggerOn(data.PointerDrag());
    ZestLib::ListValue* accepted = acceptedValues.Get();
    // These exits come before droppedValue is written, so a disabled zone, or one without a list,
    // leaves the earlier value alone.
    if (!Enabled() || !accepted || !dragger) return;
    const ZestLib::ValueBase* dragged = dragger->draggedValue.Get();
    if (!dragged) return;
    const ZestLib::Json saved = dragged->Save();
    const std::string text = ZestLib::ValueJson::Text(saved);
    // Holds the last value dropped here, accepted or not.
    if (ZestLib::ValueBase* into = droppedValue.Get()) into->Load(saved, true);
    for (const ZestLib::ValueBase* item : accepted->Items()) {
        const ZestLib::Json candidate = item->Save();
        // Empty items are skipped, so a blank entry in the list does not accept a blank dragged
        // value. The first match ends the search, and repeated items have no further effect.
        if (IsEmpty(candidate) || ZestLib::ValueJson::Text(candidate) != text) continue;
        if (ZestLib::ValueBase* into = droppedValue.Get()) into->Load(saved, true);
        // Comes before onDrop, so the dragger's success event is raised and its flight set up by
        // the time this zone's listeners run.
        dragger->OnDropped(this);
        onDrop.Invoke(dragger);
        return;
    }
}

void ImageDropper::OnSuccessedTweenEnd(ImageDragger* dragger) { onSuccessedTweenEnd.Invoke(dragger); }

ZS_REFLECT(ImageDropper::DropEvent) {}

ZS_REFLECT(ImageDropper) {
    using T = ImageDropper;
    // Switching the component off through SetEnabled leaves the listeners attached; the three
    // pointer handlers test Enabled themselves. A landing already under way is still reported, as
    // OnSuccessedTweenEnd has no such test.
    type.Base<engine::Behaviour>()
        .Field("onImageDraggerEnter", &T::onImageDraggerEnter)
        .Field("onDrop", &T::onDrop)
        .Field("onImageDraggerExit", &T::onImageDraggerExit)
        .Field("onSuccessedTweenEnd", &T::onSuccessedTweenEnd)
        .Field("acceptedValues", &T::acceptedValues)
        .Field("droppedValue", &T::droppedValue)
        .Field("droppedPosition", &T::droppedPosition)
        .Field("dropZone", &T::dropZone)
        .Property("RectTransform", &T::RectTransform)
        .Method("SetEnabled", &T::SetEnabled)
        .Method("OnSuccessedTweenEnd", &T::OnSuccessedTweenEnd);
}
