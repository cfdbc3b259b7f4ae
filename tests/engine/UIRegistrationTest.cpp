/*
 * Checks that engine classes can be found by name in the reflection registry and driven without
 * naming their C++ types at the call. One test looks up a list of names, then builds a button, a
 * grid layout and a polygon collider in a test world. It wraps each pointer in a Value, sets
 * properties through the Type that the Value reports, and reads the result back with the ordinary
 * C++ getters. Writing one way and reading the other shows up a property bound to the wrong
 * member.
 */
#include "support/UiScene.h"

#include "engine/events/Physics2DRaycaster.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/TypeOf.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::reflect;
using testing_support::TestWorld;

namespace {

TEST(UIRegistration, ComponentsAreFoundByNameAndDrivenThroughValues) {
    // EXPECT rather than ASSERT, so that one run names every class that is not registered.
    for (const char* name : {"Image",
                             "RawImage",
                             "SvgImage",
                             "Button",
                             "Toggle",
                             "Dropdown",
                             "InputField",
                             "ScrollRect",
                             "Scrollbar",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "GridLayoutGroup",
                             "ContentSizeFitter",
                             "AspectRatioFitter",
                             "Mask",
                             "EventSystem",
                             "GraphicRaycaster",
                             "Physics2DRaycaster",
                             "BoxCollider2D",
                             "CircleCollider2D",
                             "CapsuleCollider2D",
                             "PolygonCollider2D",
                             "EdgeCollider2D",
                             "Physics2D",
                             "PointerEventData",
                             "ColorBlock"})
        EXPECT_NE(Registry::Find(name), nullptr) << name;

    TestWorld w;
    auto* button = w.Create("b")->AddComponent<Button>();
    Value bv = Value::FromObject(button);
    const Type* bt = bv.GetType();
    // The same Type must come from the object and from the name, compared by address. ASSERT stops
    // here because bt is used right after.
    ASSERT_EQ(bt, Registry::Find("Button"));
    bt->FindProperty("Interactable")->Set(bv, Value(false));
    EXPECT_FALSE(button->Interactable());
    ColorBlock colors;
    colors.pressedColor = Color::Red();
    bt->FindProperty("Colors")->Set(bv, ToValue(colors));
    EXPECT_EQ(button->Colors().pressedColor, Color::Red());
    const Member* onClick = bt->FindField("onClick");
    ASSERT_NE(onClick, nullptr);
    // The event is handed out by address, so a handler added through reflection lands on this
    // button and not on a copy.
    EXPECT_EQ(onClick->event(bv), &button->onClick);

    auto* grid = w.Create("g")->AddComponent<GridLayoutGroup>();
    Value gv = Value::FromObject(grid);
    gv.GetType()->FindProperty("Constraint")->Set(gv, ToValue(GridLayoutGroup::Constraint::FixedRowCount));
    gv.GetType()->FindProperty("CellSize")->Set(gv, ToValue(Vector2(20, 30)));
    EXPECT_EQ(grid->GetConstraint(), GridLayoutGroup::Constraint::FixedRowCount);
    EXPECT_EQ(grid->CellSize(), Vector2(20, 30));
    // A nested enum is registered under its outer class with a dot, and ParseEnum gives the plain
    // integer.
    EXPECT_EQ(Registry::Find("GridLayoutGroup.Constraint")->ParseEnum("FixedColumnCount"),
              static_cast<int>(GridLayoutGroup::Constraint::FixedColumnCount));

    auto* poly = w.Create("p")->AddComponent<PolygonCollider2D>();
    Value pv = Value::FromObject(poly);
    pv.GetType()->FindProperty("Points")->Set(pv, ToValue(std::vector<Vector2>{{0, 0}, {2, 0}, {0, 2}}));
    pv.GetType()->FindProperty("IsTrigger")->Set(pv, Value(true));
    EXPECT_TRUE(poly->IsTrigger());
    // The point lies inside the triangle, as 0.5 + 0.5 = 1 is below the slanted edge x + y = 2. No
    // frame is stepped after setting Points, so the query must already see the new shape.
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 0.5f}));
}

} // namespace
