// The scene components of transforms, cameras and canvases as scene files and bindings reach them.
#include "engine/camera/Camera.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include "support/MathAsserts.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::reflect;
using testing_support::Near;
using testing_support::TestWorld;

TEST(TransformRegistry, ComponentsAreFoundByNameAndReachedThroughProperties) {
    // The names must match the text used in scene files, since lookup is by string.
    for (const char* name : {"Transform", "RectTransform", "Camera", "Canvas", "CanvasScaler", "CanvasGroup"})
        EXPECT_NE(Registry::Find(name), nullptr) << name;
    EXPECT_TRUE(TypeOf<Transform>()->IsAssignableFrom(TypeOf<RectTransform>()));

    TestWorld w;
    auto* rt = w.Create("ui")->AddComponent<RectTransform>();
    Value self = Value::FromObject(rt);
    ASSERT_EQ(self.GetType(), TypeOf<RectTransform>());
    // The search has to go on into base types, or inherited properties would be out of reach.
    const Member* pos = self.GetType()->FindProperty("LocalPosition"); // inherited from Transform
    ASSERT_NE(pos, nullptr);
    pos->set(self, ToValue(Vector3(1, 2, 3)));
    // The object has no parent, so its local and world positions agree.
    EXPECT_TRUE(Near(rt->Position(), {1, 2, 3}));
    const Member* size = self.GetType()->FindProperty("SizeDelta");
    ASSERT_NE(size, nullptr);
    size->set(self, ToValue(Vector2(40, 20)));
    // The rectangle is measured from the pivot in the centre: 40 by 20 starts at (-20, -10).
    EXPECT_EQ(FromValue<Rect>(self.GetType()->FindProperty("Rect")->get(self)), Rect(-20, -10, 40, 20));

    EXPECT_EQ(TypeOf<CanvasRenderMode>()->ParseEnum("ScreenSpaceCamera"),
              static_cast<std::int64_t>(CanvasRenderMode::ScreenSpaceCamera));
    EXPECT_EQ(TypeOf<CanvasScaler::ScaleMode>()->ParseEnum("ScaleWithScreenSize"),
              static_cast<std::int64_t>(CanvasScaler::ScaleMode::ScaleWithScreenSize));
    // The created object comes back as a general type, so the cast proves that a Camera was really
    // built.
    auto made = Registry::Find("Camera")->CreateObject();
    EXPECT_NE(dynamic_cast<Camera*>(made.get()), nullptr);
}
