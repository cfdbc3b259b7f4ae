/*
 * Works out a grid's column count and cell size from the number of items in a bound list and the
 * canvas scaler's reference resolution. The arithmetic is kept apart from the component lookups,
 * and nothing here watches the list, so a changed count shows only after UpdateLayout is called
 * again.
 */
#include "widgets/camera/BigPictureLayout.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/values/ListValue.h"
#include "scripting/templates/TemplateBinding.h"

BigPictureLayout::Cells BigPictureLayout::For(int items, engine::Vector2 reference) {
    const float rx = reference.x, ry = reference.y;
    switch (items) {
    case 2: return {2, {rx * 0.5f, ry - 200}};
    // Two rows share the height left after 200 units: on a 1920 by 1080 reference each cell is 960
    // by 440.
    case 4: return {2, {rx * 0.5f, (ry - 200) * 0.5f}};
    default: break;
    }
    if (items >= 5) return {3, {rx * 0.5f, (ry - 200) / 3}};
    return {3, {rx - 100, ry - 200}};
}

void BigPictureLayout::UpdateLayout() {
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    auto* binding = GetComponent<ZestLib::TemplateBinding>();
    engine::Transform* parent = Owner()->GetTransform()->Parent();
    auto* scaler = parent ? parent->Owner()->GetComponent<engine::CanvasScaler>() : nullptr;
    if (!grid || !binding || !scaler) {
        engine::Debug::LogError("BigPictureLayout needs a grid layout group and a template binding on its object and a "
                                "canvas scaler on its parent",
                                this);
        return;
    }
    // A source that is unset or not a list casts to null and is laid out as zero items.
    auto* list = dynamic_cast<ZestLib::ListValue*>(binding->source.Get());
    const Cells cells = For(list ? list->Count() : 0, scaler->ReferenceResolution());
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(cells.columns);
    grid->SetCellSize(cells.size);
}

ZS_REFLECT(BigPictureLayout) {
    type.Base<engine::Behaviour>().Method("UpdateLayout", &BigPictureLayout::UpdateLayout);
}
