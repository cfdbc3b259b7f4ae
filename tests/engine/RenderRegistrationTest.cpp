/*
 * Drives sprite, text and line components through their registered properties and compares the
 * outcome with the typed C++ accessors, so a property bound to the wrong member shows. Names are
 * resolved in the registry first; then a handle from Value::FromObject supplies both the type to
 * search and the instance to act on.
 */
#include "engine/reflect/Registry.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/TypeOf.h"
#include "engine/reflect/Value.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::reflect;

TEST(RenderRegistration, ComponentsAreFoundByNameAndSetThroughValues) {
    testing_support::TestWorld tw;
    for (const char* name : {"SpriteRenderer", "SortingGroup", "LineRenderer", "TrailRenderer", "MeshFilter",
                             "MeshRenderer", "ParticleSystem", "Text", "TextMesh", "Material", "Sprite", "Texture2D"})
        EXPECT_NE(Registry::Find(name), nullptr) << name;

    auto* sprite = tw.Create("s")->AddComponent<SpriteRenderer>();
    Value self = Value::FromObject(sprite);
    const Type* t = self.GetType();
    // The type taken from the live component and the one found by name are the same object.
    ASSERT_EQ(t, Registry::Find("SpriteRenderer"));
    t->FindProperty("SortingOrder")->Set(self, Value(7));
    t->FindProperty("Color")->Set(self, ToValue(Color::Red()));
    EXPECT_EQ(sprite->SortingOrder(), 7);
    EXPECT_EQ(sprite->GetColor(), Color::Red());
    EXPECT_EQ(t->FindProperty("SortingLayerName")->Get(self), Value("Default"));

    auto* text = tw.Create("t")->AddComponent<Text>();
    Value tv = Value::FromObject(text);
    tv.GetType()->FindProperty("Text")->Set(tv, Value("hi there"));
    tv.GetType()->FindProperty("Alignment")->Set(tv, ToValue(TextAnchor::MiddleCenter));
    EXPECT_EQ(text->GetText(), "hi there");
    EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
    // The parsed number has to equal the C++ enumerator, or values set by name would select
    // another anchor.
    EXPECT_EQ(Registry::Find("TextAnchor")->ParseEnum("LowerRight"), static_cast<int>(TextAnchor::LowerRight));

    auto* line = tw.Create("l")->AddComponent<LineRenderer>();
    Value lv = Value::FromObject(line);
    // Setting Positions replaces the whole list, so PositionCount reads 2 afterwards.
    lv.GetType()->FindProperty("Positions")->Set(lv, ToValue(std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 5, 6));
    EXPECT_EQ(lv.GetType()->FindProperty("PositionCount")->Get(lv), Value(2));
}
