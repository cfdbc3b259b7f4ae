/*
 * Keeps events under text names in two lists, where a name and its event share the same index.
 * Firing searches the names and uses the position found to reach the event. Adding appends to both
 * lists and sorting reorders both alike, since a change to only one would pair names with the
 * wrong events.
 */
#include "behaviours/relays/NamedEvents.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

#include <algorithm>
#include <numeric>

namespace Tessel::Tidbits {

void NamedEvents::FireEvent(std::string eventName) {
    // When a name is repeated, only its first entry is fired.
    const auto it = std::find(_eventKeys.begin(), _eventKeys.end(), eventName);
    if (it == _eventKeys.end()) {
        std::string known;
        // Joins the names for the message, so "a" and "b" read "a, b".
        for (const auto& k : _eventKeys) known += (known.empty() ? "" : ", ") + k;
        engine::Debug::LogError("Couldn't find event named " + eventName + ". Only the following events exist here: " + known, Owner());
        return;
    }
    engine::Debug::Log("Firing event: " + eventName);
    const auto index = static_cast<std::size_t>(it - _eventKeys.begin());
    // There may be more names than events, and a name without a slot raises nothing.
    if (index < _eventValues.size()) ZestLib::EventExtensions::SafeInvoke(_eventValues[index].get(), eventName);
}

void NamedEvents::AddEvent(std::string newEventName) {
    _eventKeys.push_back(std::move(newEventName));
    // The new event starts without listeners.
    _eventValues.push_back(std::make_unique<ZestLib::SingleStringEvent>());
}

void NamedEvents::Sort() {
    // Sorted as pairs, so a repeated key loses no event.
    _eventValues.resize(std::max(_eventValues.size(), _eventKeys.size()));
    // Positions are sorted rather than names, so one order serves both lists: c, a, b gives 1, 2,
    // 0.
    std::vector<std::size_t> order(_eventKeys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable sort keeps repeated names in their old order, so FireEvent still finds the same one
    // first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return _eventKeys[a] < _eventKeys[b]; });
    std::vector<std::string> keys;
    std::vector<std::unique_ptr<ZestLib::SingleStringEvent>> values;
    for (std::size_t i : order) {
        // Moving empties the old entries, which is possible only now that the sort has finished
        // comparing them.
        keys.push_back(std::move(_eventKeys[i]));
        values.push_back(std::move(_eventValues[i]));
    }
    // Events beyond the last name have nothing to sort by and are kept at the end in their old
    // order.
    for (std::size_t i = order.size(); i < _eventValues.size(); ++i) values.push_back(std::move(_eventValues[i]));
    _eventKeys = std::move(keys);
    _eventValues = std::move(values);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::NamedEvents) {
    using N = Tessel::Tidbits::NamedEvents;
    type.Base<engine::Behaviour>()
        .Field("_eventKeys", &N::_eventKeys)
        .Method("FireEvent", &N::FireEvent)
        .Method("AddEvent", &N::AddEvent)
        .Method("Sort", &N::Sort);
}
