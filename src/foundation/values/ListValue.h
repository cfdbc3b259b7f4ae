// ListValue: ordered items (the value components on its active direct children), reconciled on load.
#pragma once

#include "foundation/values/ValueBase.h"

#include <string>
#include <vector>

namespace ZestLib {

/// JSON: an array of the active items' forms in sibling order. Loading keeps every item whose JSON form
/// equals an element (and moves it to that element's place), builds new items for the other elements and
/// destroys the items left over, so unchanged items keep their objects and what refers to them. New items
/// are named after the singular of the list's name and their position (Words gives Word0, Word1, ...).
class ListValue : public ValueBase {
public:
    /// The active items in sibling order.
    std::vector<ValueBase*> Items() const;
    int Count() const;

    /// The text of every StringValue item, in order; items of other kinds are skipped.
    std::vector<std::string> GetStrings() const;
    /// Replaces every child by StringValue items named item0, item1, ...
    void SetFromStringList(std::vector<std::string> values);
    /// A new item built from the source's JSON form, at the end or at the front.
    void Add(const ValueBase* sourceItem);
    void AddToFront(const ValueBase* sourceItem);

    bool IsValid(const std::string& context) override;
    Json Save() const override;
    void Visit(const Visitor& visited) override;

protected:
    /// A token that is not an array removes every child.
    void LoadInternal(const Json& token, bool addNonExisting) override;

private:
    ValueBase* AddItem(const Json& element, int position);
    std::string ItemName(int position) const;
};

} // namespace ZestLib
