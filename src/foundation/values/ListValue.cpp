/*
 * Treats the active direct children that carry a value component as an ordered list, and reads,
 * saves, validates and visits them through Items. Items are built from JSON by AddItem, which
 * names, parents and places them; SetFromStringList creates its children directly. LoadInternal
 * reconciles instead of rebuilding: it matches saved forms against the new elements, reuses what
 * matches, creates the rest and removes the leftovers last.
 */
#include "foundation/values/ListValue.h"

#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Pluralizer.h"
#include "foundation/values/SpecialValues.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

std::vector<ValueBase*> ListValue::Items() const {
    std::vector<ValueBase*> items;
    // An inactive list has no items at all, so its Count is 0 and it saves as an empty array,
    // whatever children it has.
    if (!Owner()->ActiveInHierarchy()) return items;
    for (auto& child : Owner()->Children())
        if (child->ActiveInHierarchy())
            if (auto* value = child->GetComponent<ValueBase>()) items.push_back(value);
    return items;
}

int ListValue::Count() const { return static_cast<int>(Items().size()); }

std::vector<std::string> ListValue::GetStrings() const {
    std::vector<std::string> out;
    // A StringValue holding no text still adds an empty string, so the other texts keep their
    // relative order.
    for (ValueBase* item : Items())
        if (auto* text = dynamic_cast<StringValue*>(item)) out.push_back(text->value.value_or(std::string()));
    return out;
}

void ListValue::SetFromStringList(std::vector<std::string> values) {
    TransformExtensions::DestroyChildren(Owner());
    for (std::size_t i = 0; i < values.size(); ++i) {
        engine::SceneObject* child = GetWorld()->CreateObject("item" + std::to_string(i), Owner());
        child->AddComponent<StringValue>()->value = values[i];
    }
}

void ListValue::Add(const ValueBase* sourceItem) {
    // The source is copied through its JSON form and stays where it is. The end position counts
    // inactive children too, unlike Count.
    if (sourceItem) AddItem(sourceItem->Save(), Owner()->ChildCount());
}

void ListValue::AddToFront(const ValueBase* sourceItem) {
    if (sourceItem) AddItem(sourceItem->Save(), 0);
}

std::string ListValue::ItemName(int position) const {
    const std::string root = Owner()->Name().empty() ? std::string("Item") : Internal::Pluralizer::Singularize(Owner()->Name());
    // Counts up from the position until no child, active or not, has the name. With Word0 and
    // Word1 present, adding to the front starts at Word0 and ends at Word2.
    for (int n = position;; ++n) {
        std::string name = root + std::to_string(n);
        bool taken = false;
        for (auto& child : Owner()->Children())
            if (child->Name() == name) {
                taken = true;
                break;
            }
        if (!taken) return name;
    }
}

ValueBase* ListValue::AddItem(const Json& element, int position) {
    if (!GetWorld()) return nullptr;
    // The name is chosen before the item becomes a child, so the search cannot meet the item
    // itself.
    ValueBase* item = ValueBase::Create(*GetWorld(), element, true, ItemName(position));
    item->Owner()->SetParent(Owner(), position);
    if (dynamic_cast<UnknownValueType*>(item))
        engine::Debug::LogError("Couldn't determine ValueBase type for " + TransformExtensions::GetFullPath(item->Owner()) + ".", item);
    return item;
}

void ListValue::LoadInternal(const Json& token, bool addNonExisting) {
    if (!token.is_array()) {
        TransformExtensions::DestroyChildren(Owner());
        return;
    }
    struct Pooled {
        engine::Ref<ValueBase> item;
        Json form;
    };
    std::vector<Pooled> pool;
    // Forms are taken once, before anything changes. The pool holds references, so an item
    // destroyed while others load reads as empty and is skipped below.
    for (ValueBase* item : Items()) pool.push_back({engine::Ref<ValueBase>(item), item->Save()});

    for (std::size_t i = 0; i < token.size(); ++i) {
        const Json& element = token[i];
        const int position = static_cast<int>(i);
        auto match = std::find_if(pool.begin(), pool.end(), [&](const Pooled& p) { return p.item && engine::JsonEquals(p.form, element); });
        if (match != pool.end()) {
            ValueBase* item = match->item.Get();
            // Taken out of the pool so that equal elements claim different items. Loading [a, a,
            // c] over items a, b, a keeps both a items, moving the second to place 1, creates c at
            // place 2 and leaves b to be removed.
            pool.erase(match);
            item->Load(element, addNonExisting);
            item->Owner()->SetSiblingIndex(position);
        } else {
            // Leftovers are still children at this point, so their names count as taken: loading
            // one new element over a lone, different Word0 creates Word1.
            AddItem(element, position);
        }
    }
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        ValueBase* item = it->item.Get();
        if (!item) continue;
        engine::SceneObject* object = item->Owner();
        // Detached at once, so the list's children read right before the deferred destroy.
        object->SetParent(nullptr);
        GetWorld()->Destroy(object);
    }
}

Json ListValue::Save() const {
    Json out = Json::array();
    for (ValueBase* item : Items()) out.push_back(item->Save());
    return out;
}

bool ListValue::IsValid(const std::string& context) {
    bool valid = true;
    // The item's check stands before the && so that it runs, and reports, even after an earlier
    // item has failed.
    for (ValueBase* item : Items()) valid = item->IsValid(context) && valid;
    return valid;
}

void ListValue::Visit(const Visitor& visited) {
    // The list comes before its items, so a visitor meets a parent ahead of its contents.
    if (visited) visited(this);
    for (ValueBase* item : Items()) item->Visit(visited);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ListValue) {
    using ZestLib::ListValue;
    type.Base<ZestLib::ValueBase>()
        .Property("Items", &ListValue::Items)
        .Property("Count", &ListValue::Count)
        .Method("GetStrings", &ListValue::GetStrings)
        .Method("SetFromStringList", &ListValue::SetFromStringList)
        .Method("Add", &ListValue::Add)
        .Method("AddToFront", &ListValue::AddToFront);
}
