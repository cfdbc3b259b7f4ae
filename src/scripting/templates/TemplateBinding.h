// TemplateBinding: one copy of a template under its object per element of a bound sequence.
#pragma once

#include "scripting/bindings/Binding.h"
#include "scripting/bindings/ITemplateReceiver.h"

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Value.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ZestLib {

/// Keeps the copies in step with the list: new elements get a copy, kept elements keep theirs (handed
/// their element again and moved into list order), copies of elements that are gone are removed.
/// Elements are matched by their own equality (JSON by content); none is an element like any other, a
/// destroyed object is skipped, and a character always gets a new copy.
class TemplateBinding : public BindingBase, public ITemplateReceiver {
public:
    /// The object copied for each element (registered as "template").
    engine::Ref<engine::SceneObject> template_;
    bool addOnly = false;
    bool honorOrdering = true;
    bool randomizeOrder = false;
    bool refreshExisting = true;
    bool appendGuid = true;

    /// (element, copy): after a copy is made, and after an existing copy is handed its element again.
    engine::Event<const engine::reflect::Value&, engine::SceneObject*> Instantiated;
    engine::Event<const engine::reflect::Value&, engine::SceneObject*> Refreshed;
    engine::SceneEvent<> onRefreshComplete;

    /// Reads the list and reconciles the copies. Failures of receivers and listeners are not caught.
    void Refresh() override;
    /// Every element gets a new copy; the old copies are removed.
    void Rebuild();
    /// Inside a copy of an outer list: a binding without a source takes the item as its source.
    void ReceiveTemplate(const engine::reflect::Value& item, const engine::reflect::Value& source) override;

    /// A copy of `templateObject` under `parent`, renamed with " - " and a new GUID when asked, handed the item.
    static engine::SceneObject* Instance(const engine::SceneObject* templateObject, engine::SceneObject* parent,
                                         const engine::reflect::Value& item, const engine::reflect::Value& source, bool appendGuid);
    /// Every template receiver on the instance (a scene object, or a component's object) and below it, on
    /// active objects, in hierarchy order; receivers destroyed meanwhile are skipped.
    static void RefreshInstance(const engine::reflect::Value& item, const engine::reflect::Value& source, engine::Object* instance);

private:
    /// The hash is taken when the entry is made: an object key that is destroyed later reads as none
    /// and must not move to another bucket.
    struct Key {
        engine::reflect::Value value;
        std::size_t hash;
        bool operator==(const Key& other) const { return value == other.value; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash; }
    };

    void ReadList();
    void ReconcileChildren();
    engine::SceneObject* InstantiateTemplate(const engine::reflect::Value& item);
    void DropDestroyedKeys();

    std::unordered_map<Key, engine::Ref<engine::SceneObject>, KeyHash> map_;
    // Kept between refreshes so that a per-frame refresh reuses their storage.
    std::vector<engine::reflect::Value> items_;
    std::vector<engine::Ref<engine::SceneObject>> candidates_;
};

} // namespace ZestLib
