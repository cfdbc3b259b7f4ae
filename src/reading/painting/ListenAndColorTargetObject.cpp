/*
 * Fits a target's picture into its box, tints it, and switches the target together with its extra
 * items. The picture and the box are optional references: without a picture SetImage and SetColor
 * do nothing, and without a box the sprite is swapped but neither scaled nor moved.
 */
#include "reading/painting/ListenAndColorTargetObject.h"

#include "behaviours/setters/FitScaleToTarget.h"
#include "behaviours/tweens/ColorHolder.h"

#include "foundation/values/ResourceValue.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

void ListenAndColorTargetObject::SetImage(ZestLib::ImageValue* imageValue) {
    engine::SpriteRenderer* picture = image.Get();
    if (!picture) return;
    if (imageValue && imageValue->sprite()) picture->SetSprite(imageValue->sprite());
    const engine::Collider2D* box = boundingBox.Get();
    if (!box) return;
    engine::Transform* placed = picture->Owner()->GetTransform();
    // A fitter on the picture does the scaling itself; otherwise the same class's static function
    // scales it directly to the box.
    if (auto* fit = picture->Owner()->GetComponent<Tessel::Tidbits::FitScaleToTarget>())
        fit->Refresh();
    else
        Tessel::Tidbits::FitScaleToTarget::ScaleToFit(*placed, picture->WorldBounds(), box->GetBounds(), 1);
    const engine::Bounds area = box->GetBounds();
    // Measured after the scaling, since the position below depends on the final height.
    const float height = picture->WorldBounds().Size().y;
    // For a box centred at 0 with height 10 and a picture 4 high, y is 0 - (5 - 2) = -3, so the
    // picture spans -5 to -1 and rests on the bottom edge.
    const float y = area.center.y - (area.Size().y / 2 - height / 2);
    placed->SetPosition({area.center.x, y, placed->Position().z});
}

void ListenAndColorTargetObject::SetColor(Tessel::Tidbits::ColorHolder* colorHolder) {
    if (engine::SpriteRenderer* picture = image.Get(); picture && colorHolder) picture->SetColor(colorHolder->GetColor());
}

void ListenAndColorTargetObject::SetActive(bool active) {
    Owner()->SetActive(active);
    for (auto& item : itemsToDeactivate)
        if (engine::SceneObject* o = item.Get()) o->SetActive(active);
}

ZS_REFLECT(ListenAndColorTargetObject) {
    using T = ListenAndColorTargetObject;
    type.Base<engine::Behaviour>()
        .Field("image", &T::image)
        .Field("boundingBox", &T::boundingBox)
        .Field("MarkedCorrect", &T::MarkedCorrect)
        .Field("itemsToDeactivate", &T::itemsToDeactivate)
        .Method("SetImage", &T::SetImage)
        .Method("SetColor", &T::SetColor)
        .Method("SetActive", &T::SetActive);
}
