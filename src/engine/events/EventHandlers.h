// The UI event handler interfaces, and delivery to the nearest handling object among an object's parents.
#pragma once
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/events/PointerEventData.h"
#include <vector>

namespace engine {

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
};
class IPointerEnterHandler : public virtual IEventHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler : public virtual IEventHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public virtual IEventHandler {
public:
    virtual void OnDrop(PointerEventData& data) = 0;
};
class ISelectHandler : public virtual IEventHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventHandler {
public:
    virtual void OnDeselect() = 0;
};

namespace ExecuteEvents {

/// A handler listens while its behaviour is active and enabled (other components: while the object is
/// active).
bool IsListening(const Component* c);

/// Whether the object itself has a listening handler of kind H.
template <class H> bool CanHandle(const SceneObject* o) {
    if (!o) return false;
    for (auto& c : o->Components())
        if (dynamic_cast<H*>(c.get()) && IsListening(c.get())) return true;
    return false;
}

/// Calls f on every listening H of the object, in component order; true when there was one.
template <class H, class F> bool Execute(SceneObject* o, F&& f) {
    if (!o) return false;
    std::vector<H*> handlers;
    o->GetComponents(handlers);
    bool any = false;
    for (H* h : handlers) {
        auto* c = dynamic_cast<Component*>(h);
        if (!IsListening(c)) continue;
        any = true;
        Guarded(c, [&] { f(*h); });
    }
    return any;
}

/// The object itself or the nearest ancestor that handles H.
template <class H> SceneObject* GetEventHandler(SceneObject* o) {
    for (; o; o = o->Parent())
        if (CanHandle<H>(o)) return o;
    return nullptr;
}

/// Delivers to the nearest handling object among o and its ancestors; returns that object or null.
template <class H, class F> SceneObject* ExecuteHierarchy(SceneObject* o, F&& f) {
    SceneObject* target = GetEventHandler<H>(o);
    if (target) Execute<H>(target, std::forward<F>(f));
    return target;
}

} // namespace ExecuteEvents
} // namespace engine
