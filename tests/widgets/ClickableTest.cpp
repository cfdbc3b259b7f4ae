/*
 * Drives simulated pointer presses against clickables and compares the events they raise, in
 * order. Objects with colliders are reached by the mouse path, which raises down and then click,
 * while canvas graphics are reached through the event system, which raises down, up and click.
 * Both paths withhold the click once the pointer has travelled beyond a threshold that depends on
 * the screen's dpi. A step after each pointer change lets the world handle it before the next one.
 */
#include "widgets/clickables/Clickable.h"

#include "WidgetWorld.h"

#include "engine/camera/Screen.h"
#include "engine/events/EventSystem.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"

#include "support/UiScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector2;
using engine::Vector3;
using ZestLib::Clickable;

namespace {

// What a clickable raised, in order ("down", "up", "click").
struct Recorder {
    std::vector<std::string> events;
    // The listeners hold a pointer to this recorder, so it must stay where it is once it is
    // watching. Only the click entry carries the object's name, as in "click:box".
    void Watch(Clickable* c) {
        c->onPointerDown.AddListener([this](engine::SceneObject*) { events.push_back("down"); });
        c->onPointerUp.AddListener([this](engine::SceneObject*) { events.push_back("up"); });
        c->onClick.AddListener([this](engine::SceneObject* o) { events.push_back("click:" + o->Name()); });
    }
};

// The size is in world units, which equal pixels only in a world without a camera. The collider is
// what the mouse path hits.
Clickable* BoxClickable(testing_support::TestWorld& w, const char* name, Vector3 at, float size = 4) {
    auto* o = w.Create(name);
    o->GetTransform()->SetPosition(at);
    o->AddComponent<engine::BoxCollider2D>()->SetSize({size, size});
    return o->AddComponent<Clickable>();
}

} // namespace

TEST(Clickable, APressTravellingUpToTheThresholdClicksAndOnePixelMoreDoesNot) {
    struct Case {
        float dpi;
        Vector2 travel;
        bool clicks;
    };
    // At 96 dpi the threshold is 10 pixels; at 0 dpi it is 0, so any travel at all is a drag.
    const Case cases[] = {
        {96, {0, 0}, true}, {96, {6, 8}, true}, {96, {10, 0}, true}, {96, {11, 0}, false},
        {0, {0, 0}, true},  {0, {1, 0}, false},
    };
    // The travel is measured in a straight line: {6, 8} has length 10 and still clicks, while {11,
    // 0} does not. Each case gets a fresh world, so no press or log entry carries over.
    for (const Case& c : cases) {
        testing_support::TestWorld w; // no camera: screen points are world points
        engine::Screen::SetDpi(c.dpi);
        Clickable* clickable = BoxClickable(w, "box", {100, 100, 0}, 60);
        Recorder r;
        r.Watch(clickable);
        w.PressPointer({100, 100});
        w.Step();
        // The box is 60 wide and reaches 30 from its centre, so even 11 pixels of travel stay
        // inside it. A missing click is therefore due to the drag and not to leaving the object.
        w.MovePointer(Vector2(100, 100) + c.travel);
        w.Step();
        // Already decided while the button is still held, before any release.
        EXPECT_EQ(clickable->IsDrag(), !c.clicks);
        w.ReleasePointer();
        w.Step();
        const std::vector<std::string> expected =
            c.clicks ? std::vector<std::string>{"down", "click:box"} : std::vector<std::string>{"down"};
        EXPECT_EQ(r.events, expected) << "dpi " << c.dpi << ", travel " << c.travel.x << "," << c.travel.y;
        EXPECT_FLOAT_EQ(clickable->effectiveDragThreshold, c.dpi == 96 ? 10.0f : 0.0f);
        EXPECT_FALSE(clickable->IsDrag()); // a release ends the press
        EXPECT_EQ(w.CountLog(engine::LogType::Log, "Mouse down: ~/box"), 1);
    }
}

TEST(Clickable, ASelectedUiObjectBlocksTheMousePathButNotTheUiPath) {
    testing_support::TestWorld w;
    testing_support::UiScene ui(w);
    Clickable* world = BoxClickable(w, "world", {100, 100, 0});
    // The graphic covers 400 to 500 both ways, so the press at 450 lands on it and well away from
    // the world box at 100.
    Clickable* button = ui.Graphic("button", 400, 400, 100, 100)->Owner()->AddComponent<Clickable>();
    auto* field = w.Create("field");
    Recorder onWorld, onButton;
    onWorld.Watch(world);
    onButton.Watch(button);

    // Held selected through the press (the event system clears it on a press elsewhere).
    ui.events->SetSelectedObject(field);
    w.PressPointer({100, 100});
    w.Step();
    ui.events->SetSelectedObject(field);
    w.ReleasePointer();
    w.Step();
    // Not even the down event comes through while something is selected.
    EXPECT_TRUE(onWorld.events.empty());
    ui.events->SetSelectedObject(nullptr);

    // The same selection is in place for this press, yet the button receives all its events.
    ui.events->SetSelectedObject(field);
    w.PressPointer({450, 450});
    w.Step();
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(onButton.events, (std::vector<std::string>{"down", "up", "click:button"}));
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "Object clicked: ~/Canvas/button"), 1);

    // With nothing selected the mouse path works again.
    w.PressPointer({100, 100});
    w.Step();
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(onWorld.events, (std::vector<std::string>{"down", "click:world"}));
}

TEST(Clickable, ADragOnTheUiPathWithholdsTheClick) {
    testing_support::TestWorld w;
    engine::Screen::SetDpi(96);
    testing_support::UiScene ui(w);
    Clickable* button = ui.Graphic("button", 400, 400, 100, 100)->Owner()->AddComponent<Clickable>();
    Recorder r;
    r.Watch(button);
    w.PressPointer({410, 450});
    w.Step();
    // 20 pixels of travel are over the threshold of 10 at 96 dpi, but 430 is still inside the
    // button. The up event therefore arrives and only the click is missing.
    w.MovePointer({430, 450});
    w.Step();
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(r.events, (std::vector<std::string>{"down", "up"}));
}

TEST(Clickable, A3DBoxUnderTheMouseClicksAndTheNearerOfTwoCollidersWins) {
    widgets_test::WidgetWorld ww;
    auto& w = ww.w;
    auto* cube = w.Create("cube");
    cube->GetTransform()->SetPosition({1, 1, 0});
    cube->AddComponent<engine::BoxCollider>();
    Recorder onCube, onFlat;
    onCube.Watch(cube->AddComponent<Clickable>());
    Clickable* flat = BoxClickable(w, "flat", {1, 1, 5}, 2); // behind the cube
    onFlat.Watch(flat);

    // The point lies within both shapes seen from the camera: the cube spans 0.5 to 1.5 and the
    // flat box 0 to 2. Only depth decides, and it does so across 3D and 2D colliders alike.
    ww.TapAt(1.2f, 0.8f);
    EXPECT_EQ(onCube.events, (std::vector<std::string>{"down", "click:cube"}));
    EXPECT_TRUE(onFlat.events.empty());

    // The camera looks along positive z, so -3 is nearer to it than the cube at 0.
    flat->Owner()->GetTransform()->SetPosition({1, 1, -3}); // now in front
    onCube.events.clear();
    ww.TapAt(1.2f, 0.8f);
    EXPECT_TRUE(onCube.events.empty());
    EXPECT_EQ(onFlat.events, (std::vector<std::string>{"down", "click:flat"}));

    onFlat.events.clear();
    ww.TapAt(3, 3); // beside both
    EXPECT_TRUE(onCube.events.empty());
    EXPECT_TRUE(onFlat.events.empty());
}
