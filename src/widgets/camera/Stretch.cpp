/*
 * Multiplies the local scale per axis, with modifyOriginal choosing between the scale noted in
 * OnEnable and the current one.
 */
#include "widgets/camera/Stretch.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

// Noted again at each enabling, so a stretch left in place becomes the new starting scale.
void Stretch::OnEnable() {
    const engine::Vector3 s = Owner()->GetTransform()->LocalScale();
    originalX_ = s.x;
    originalY_ = s.y;
}

void Stretch::StretchHorizontal(float scaleFactor) {
    engine::Transform* t = Owner()->GetTransform();
    engine::Vector3 s = t->LocalScale();
    // From an x of 2, calling twice with 1.5 gives 3 both times with modifyOriginal, and 3 then
    // 4.5 without.
    s.x = (modifyOriginal ? originalX_ : s.x) * scaleFactor;
    t->SetLocalScale(s);
}

void Stretch::StretchVertical(float scaleFactor) {
    engine::Transform* t = Owner()->GetTransform();
    engine::Vector3 s = t->LocalScale();
    s.y = (modifyOriginal ? originalY_ : s.y) * scaleFactor;
    t->SetLocalScale(s);
}

void Stretch::Scale(float scaleFactor) {
    StretchHorizontal(scaleFactor);
    StretchVertical(scaleFactor);
}

ZS_REFLECT(Stretch) {
    type.Base<engine::Behaviour>()
        .Field("modifyOriginal", &Stretch::modifyOriginal)
        .Method("StretchHorizontal", &Stretch::StretchHorizontal)
        .Method("StretchVertical", &Stretch::StretchVertical)
        .Method("Scale", &Stretch::Scale);
}
