/*
 * Switches a sprite between two sorting orders according to which way its object faces. The normal
 * order is remembered at start and one of the two is written on every update, so an order set
 * elsewhere later does not last.
 */
#include "widgets/layout/SpriteBacksideSort.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>

bool SpriteBacksideSort::ShowsBack(float yawDegrees) {
    float y = std::fmod(yawDegrees, 360.f);
    // `fmod` keeps the sign, so negative angles are brought into range: −120 becomes 240 and shows
    // the back, while 450 becomes 90 and does not.
    if (y < 0) y += 360.f;
    return y > 90.f && y < 270.f;
}

void SpriteBacksideSort::Start() {
    // A renderer assigned beforehand wins over the one on this object.
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (auto* sprite = spriteRenderer.Get()) _originalSortOrder = sprite->SortingOrder();
}

void SpriteBacksideSort::Update() {
    isTurnedY = ShowsBack(Owner()->GetTransform()->EulerAngles().y);
    if (auto* sprite = spriteRenderer.Get()) sprite->SetSortingOrder(isTurnedY ? backSideSortOrder : _originalSortOrder);
}

ZS_REFLECT(SpriteBacksideSort) {
    type.Base<engine::Behaviour>()
        .Field("backSideSortOrder", &SpriteBacksideSort::backSideSortOrder)
        .Field("isTurnedY", &SpriteBacksideSort::isTurnedY)
        .Field("spriteRenderer", &SpriteBacksideSort::spriteRenderer);
}
