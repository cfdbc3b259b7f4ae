/*
 * Keeps the children of an object matched to the elements of a bound sequence. Refresh has
 * ReadList turn the source into items_, then ReconcileChildren looks each one up in map_: a hit
 * keeps its copy, a miss instantiates the template, and children that no element claimed are
 * removed unless addOnly is set. Receivers and listeners run in the middle of this and may destroy
 * copies or refresh again, so the walk works on local lists and handles.
 */
#include "scripting/templates/TemplateBinding.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/helpers/Guid.h"
#include "foundation/helpers/Unicode.h"

#include <algorithm>

namespace ZestLib {

using engine::SceneObject;
using engine::reflect::Value;
using engine::reflect::ValueKind;

namespace {

/// A copy that is gone or on its way out stands for no element.
SceneObject* Live(const engine::Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    return o && !o->IsDestroying() ? o : nullptr;
}

} // namespace

void TemplateBinding::Refresh() {
    ReadList();
    ReconcileChildren();
    EventExtensions::SafeInvoke(onRefreshComplete);
}

void TemplateBinding::Rebuild() {
    // With the old entries gone no element can claim an old copy, so the removal pass takes them
    // all, unless addOnly is set.
    map_.clear();
    Refresh();
}

void TemplateBinding::ReceiveTemplate(const Value& item, const Value&) {
    // Only the first item is adopted: once overrideSource is set, later calls leave it alone.
    if (!source && overrideSource.IsNone()) overrideSource = item;
    if (!synchronize) Refresh();
}

void TemplateBinding::ReadList() {
    items_.clear();
    const Value src = Source();
    if (src.IsNone()) {
        sourceBinder_ = Binder();
        return;
    }
    // The binder is built for one source type and reused while that type stays the same; the reset
    // above makes the next source after none bind afresh.
    if (src.GetType() != sourceBinder_.Type()) sourceBinder_ = Binder::FromBindingStatement(src, sourceMemberName, nullptr, this);
    if (!sourceBinder_.IsInitialized()) return;
    const Value list = sourceBinder_.GetValue(src);
    switch (list.Kind()) {
    case ValueKind::List:
        for (const Value& item : list.AsList().items)
            if (!item.IsDestroyed()) items_.push_back(item);
        break;
    case ValueKind::String:
        // One element per code point, not per byte: "né" gives two.
        for (Internal::CodePoint c : Internal::DecodeUtf8(list.AsString())) items_.push_back(Value::Char(c));
        break;
    case ValueKind::Json:
        if (list.AsJson().is_array())
            for (const auto& element : list.AsJson()) items_.emplace_back(element);
        break;
    default: break; // not a sequence: reconciled against an empty list
    }
}

// ReadList skips destroyed list elements, so such entries would otherwise linger. The copy is not
// touched here; it stays a candidate for the removal pass.
void TemplateBinding::DropDestroyedKeys() {
    std::erase_if(map_, [](const auto& entry) { return entry.first.value.IsDestroyed(); });
}

void TemplateBinding::ReconcileChildren() {
    SceneObject* self = Owner();
    // Taken out of the members for the walk: a receiver that refreshes this binding again gets its own.
    std::vector<Value> items = std::move(items_);
    std::vector<engine::Ref<SceneObject>> candidates = std::move(candidates_);
    candidates.clear();
    DropDestroyedKeys();
    // Taken before the loop, so copies made below are not candidates and survive the removal pass.
    for (const auto& child : self->Children()) candidates.emplace_back(child.get());

    if (!template_) {
        engine::Debug::LogError(self->Name() + ": TemplateBinding did not have a template set. Unable to instantiate.", this);
    } else {
        const Value listSource = Source();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Value& item = items[i];
            const int index = static_cast<int>(i);
            Key key{item, item.Hash()};
            // Equal elements share one entry: for [5, 5] from empty, the first makes a copy and
            // the second finds it, so one copy serves both.
            auto found = map_.find(key);
            // Characters skip the match, so "aa" makes two copies although both have the same key.
            SceneObject* copy = found != map_.end() && item.Kind() != ValueKind::Char ? Live(found->second) : nullptr;
            if (!copy) {
                copy = InstantiateTemplate(item);
                if (!copy) continue;
                // Looked up again rather than written through found, since receivers and listeners
                // ran in between and may have changed map_.
                map_.insert_or_assign(std::move(key), engine::Ref<SceneObject>(copy));
                if (!Live(copy)) continue; // a listener removed it again
                if (honorOrdering) copy->SetSiblingIndex(index);
                else if (randomizeOrder) copy->SetSiblingIndex(engine::Random::Range(0, self->ChildCount()));
                continue;
            }
            for (auto& candidate : candidates)
                if (candidate.Get() == copy) candidate = nullptr;
            // Receivers and Refreshed listeners may destroy the copy, so it is checked through a
            // handle before being moved.
            engine::Ref<SceneObject> handle(copy);
            if (refreshExisting) {
                RefreshInstance(item, listSource, copy);
                Refreshed.RaiseUnguarded(item, copy);
            }
            if (honorOrdering && Live(handle)) copy->SetSiblingIndex(index);
        }
    }

    if (!addOnly) {
        // Without a template nothing was claimed, so all the children that were there before are
        // removed here.
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            SceneObject* child = it->Get();
            if (!child || child->Parent() != self) continue;
            child->GetTransform()->SetParent(nullptr, true);
            if (engine::World* world = child->GetWorld()) world->Destroy(child);
            std::erase_if(map_, [child](const auto& entry) { return entry.second.Get() == child; });
        }
    }
    // clear() keeps the capacity, and moving back replaces whatever a nested refresh left in the
    // members.
    items.clear();
    candidates.clear();
    items_ = std::move(items);
    candidates_ = std::move(candidates);
}

SceneObject* TemplateBinding::InstantiateTemplate(const Value& item) {
    SceneObject* copy = Instance(template_.Get(), Owner(), item, Source(), appendGuid);
    // Instance has already handed the item to the receivers, so listeners get a filled copy.
    if (copy) Instantiated.RaiseUnguarded(item, copy);
    return copy;
}

SceneObject* TemplateBinding::Instance(const SceneObject* templateObject, SceneObject* parent, const Value& item, const Value& source,
                                       bool appendGuid) {
    SceneObject* copy = engine::Instantiate(templateObject, parent);
    if (!copy) return nullptr;
    if (appendGuid) copy->SetName(copy->Name() + " - " + GuidUtility::NewGuid().ToString());
    RefreshInstance(item, source, copy);
    return copy;
}

void TemplateBinding::RefreshInstance(const Value& item, const Value& source, engine::Object* instance) {
    SceneObject* root = dynamic_cast<SceneObject*>(instance);
    if (!root)
        if (auto* component = dynamic_cast<engine::Component*>(instance)) root = component->Owner();
    if (!root) return;
    std::vector<ITemplateReceiver*> found;
    root->GetComponentsInChildren(found, false);
    // Handles, so that a receiver destroyed by an earlier one is skipped rather than called.
    std::vector<engine::Ref<ITemplateReceiver>> receivers(found.begin(), found.end());
    for (const auto& handle : receivers) {
        ITemplateReceiver* receiver = handle.Get();
        if (!receiver) continue;
        if (const auto* object = dynamic_cast<const engine::Object*>(receiver); object && object->IsDestroying()) continue;
        receiver->ReceiveTemplate(item, source);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TemplateBinding) {
    using T = ZestLib::TemplateBinding;
    type.Base<ZestLib::BindingBase>()
        .Field("template", &T::template_)
        .Field("addOnly", &T::addOnly)
        .Field("honorOrdering", &T::honorOrdering)
        .Field("randomizeOrder", &T::randomizeOrder)
        .Field("refreshExisting", &T::refreshExisting)
        .Field("appendGuid", &T::appendGuid)
        .Field("onRefreshComplete", &T::onRefreshComplete)
        .Method("Rebuild", &T::Rebuild);
}
