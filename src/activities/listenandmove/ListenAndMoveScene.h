// ListenAndMoveScene: the root of a Listen and Move scene template (a room, a street) naming the parts the
// controller wires each place to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Transform;
}
namespace ZestLib {
class ListValue;
class ValueBase;
} // namespace ZestLib
namespace Tessel::Tidbits {
class ColorHolder;
}

class ListenAndMoveScene : public engine::Behaviour {
public:
    /// The places stand below it.
    engine::Ref<engine::Transform> Locations;
    /// Given to the target place; its child "Object" takes the object's value each instance.
    engine::Ref<ZestLib::ListValue> AcceptedValues;
    /// Filled by every place's dropper with what was dropped there.
    engine::Ref<ZestLib::ValueBase> DroppedValue;
    engine::Ref<Tessel::Tidbits::ColorHolder> HighlightColor;

    /// The list's item "Object"; null when there is none.
    ZestLib::ValueBase* AcceptedObject() const;
    /// The first member the controller needs that is not set, or empty when all are.
    std::string MissingPart() const;
};
