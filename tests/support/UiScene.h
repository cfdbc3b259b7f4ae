// A screen-overlay canvas with an event system in a TestWorld, and rectangles placed in screen pixels.
#pragma once
#include "engine/events/EventSystem.h"
#include "engine/events/GraphicRaycaster.h"
#include "engine/render/Graphic.h"
#include "engine/transform/RectTransform.h"
#include "support/TestWorld.h"

#include <string>

namespace testing_support {

class UiScene {
public:
    explicit UiScene(TestWorld& w) : w_(w) {
        events = w.Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = w.Create("Canvas");
        raycaster = canvas->AddComponent<engine::GraphicRaycaster>();
    }

    /// An object with a RectTransform covering [x, x + width] by [y, y + height] on screen.
    engine::SceneObject* Box(std::string name, float x, float y, float width, float height,
                             engine::SceneObject* parent = nullptr) {
        auto* o = w_.Create(std::move(name), parent ? parent : canvas);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({width, height});
        rt->SetPosition(engine::Vector3(x + width / 2, y + height / 2, 0));
        return o;
    }

    /// Box with a plain graphic (a raycast target).
    template <class G = engine::Graphic>
    G* Graphic(std::string name, float x, float y, float width, float height,
               engine::SceneObject* parent = nullptr) {
        return Box(std::move(name), x, y, width, height, parent)->template AddComponent<G>();
    }

    engine::EventSystem* events;
    engine::SceneObject* canvas;
    engine::GraphicRaycaster* raycaster;

private:
    TestWorld& w_;
};

} // namespace testing_support
