/*
 * Sums the children's letter cells and paddings to find where the run starts, then walks the
 * children again in order and sets them one after another. Both x and y advance with every child.
 */
#include "widgets/layout/EqualSpacedLayout.h"

#include "widgets/layout/GridLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace ZestLib {

void EqualSpacedLayout::Layout() {
    engine::SceneObject* self = Owner();
    const int count = self->ChildCount();
    if (count == 0) return;
    // Three children have two gaps between them, hence count minus one.
    engine::Vector3 total = padding * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) total = total + LetterCellSize(*self->GetChild(i));
    const engine::Vector3 at = self->GetTransform()->Position();
    // The enum value counts half lengths: with the object at x 10 and a total of 6, Left starts at
    // 10, Center at 7 and Right at 4.
    engine::Vector2 running{at.x - total.x / 2 * static_cast<float>(childAlignment),
                            at.y - total.y / 2 * static_cast<float>(childVerticalAlignment)};
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 size = LetterCellSize(*self->GetChild(i));
        engine::Transform* t = self->GetChild(i)->GetTransform();
        // The running point is the cell's lower edge, so half the size is added to reach its
        // centre.
        t->SetPosition({running.x + size.x / 2, running.y + size.y / 2, t->Position().z});
        running.x += size.x + padding.x;
        running.y += size.y + padding.y;
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::EqualSpacedLayout::Alignment) {
    using A = ZestLib::EqualSpacedLayout::Alignment;
    type.Enum("Left", A::Left).Enum("Center", A::Center).Enum("Right", A::Right);
}

ZS_REFLECT(ZestLib::EqualSpacedLayout) {
    using T = ZestLib::EqualSpacedLayout;
    type.Base<engine::Behaviour>()
        .Field("synchronize", &T::synchronize)
        .Field("padding", &T::padding)
        .Field("childAlignment", &T::childAlignment)
        .Field("childVerticalAlignment", &T::childVerticalAlignment)
        .Method("Layout", &T::Layout);
}
