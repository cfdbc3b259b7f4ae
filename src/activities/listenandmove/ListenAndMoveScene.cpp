/*
 * Finds the accepted object of a scene template and names the first part not wired up, so that
 * ListenAndMoveLogic can stop before using a null one.
 */
#include "activities/listenandmove/ListenAndMoveScene.h"

#include "behaviours/tweens/ColorHolder.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ValueBase.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

ZestLib::ValueBase* ListenAndMoveScene::AcceptedObject() const {
    const ZestLib::ListValue* list = AcceptedValues.Get();
    if (!list) return nullptr;
    // A child named "Object" that holds no value is passed over, and the search goes on to later
    // children.
    for (const auto& child : list->Owner()->Children())
        if (child->Name() == "Object")
            if (auto* value = child->GetComponent<ZestLib::ValueBase>()) return value;
    return nullptr;
}

std::string ListenAndMoveScene::MissingPart() const {
    if (!Locations) return "Locations";
    if (!AcceptedValues) return "AcceptedValues";
    // Asked after the list itself, because AcceptedObject returns null in both cases and the
    // message should tell them apart.
    if (!AcceptedObject()) return "AcceptedValues with a child \"Object\"";
    if (!DroppedValue) return "DroppedValue";
    if (!HighlightColor) return "HighlightColor";
    return {};
}

ZS_REFLECT(ListenAndMoveScene) {
    using T = ListenAndMoveScene;
    type.Base<engine::Behaviour>()
        .Field("Locations", &T::Locations)
        .Field("AcceptedValues", &T::AcceptedValues)
        .Field("DroppedValue", &T::DroppedValue)
        .Field("HighlightColor", &T::HighlightColor)
        .Method("MissingPart", &T::MissingPart);
}
