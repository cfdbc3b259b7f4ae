// Listen and Move as a session plays it: the template launched with unit 1 of the course and played by
// taps and drags on its canvas, each object picked from the row and moved to its place, to "Finished".
#include "activities/listenandmove/ListenAndMoveDropspot.h"
#include "activities/listenandmove/ListenAndMoveLogic.h"

#include "support/ActivityHarness.h"

#include "widgets/drag/ImageDragger.h"

#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/SvgImage.h"

#include <gtest/gtest.h>

#include <string>

using engine::SceneObject;

namespace {

struct Play : testing_support::ActivityHarness {
    ListenAndMoveLogic* logic = nullptr;

    SceneObject* Icon(const std::string& item) { return Find("Canvas/Row/" + item + "/Icon"); }
    SceneObject* Place(const std::string& name) { return Find("Canvas/ListenAndMove_Room(Clone)/Locations/" + name); }

    /// An overlay canvas: the objects' world positions are screen pixels.
    void DragOnCanvas(SceneObject* from, SceneObject* to) {
        const engine::Vector3 a = from->GetTransform()->Position(), b = to->GetTransform()->Position();
        DragBetween({a.x, a.y}, {b.x, b.y});
    }
    bool Pickable(const std::string& item) {
        return world().StepUntil([&] { return Icon(item)->GetComponent<engine::Button>()->IsActiveAndEnabled(); }, 15);
    }
    bool Draggable(const std::string& item) {
        return world().StepUntil([&] { return Icon(item)->GetComponent<ImageDragger>()->IsActiveAndEnabled(); }, 5);
    }
};

} // namespace

TEST(ListenAndMovePlay, UnitOneIsPlayedByPickingAndDraggingToFinished) {
    Play p;
    engine::Screen::SetSize(1280, 720);
    ASSERT_TRUE(p.Launch("ListenAndMove", 1));
    p.logic = p.Find("Logic")->GetComponent<ListenAndMoveLogic>();

    struct Turn {
        const char* object;
        const char* target;
        const char* wrongPlace; // shown beside the target
    };
    const Turn turns[] = {{"Teddy", "Bed", "Table"}, {"Ball", "Table", "Shelf"}, {"Book", "Shelf", "Box"}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.object);
        ASSERT_TRUE(p.Pickable(turn.object));
        ASSERT_NE(p.Place(turn.target), nullptr);
        EXPECT_TRUE(p.Place(turn.target)->ActiveSelf());
        EXPECT_TRUE(p.Place(turn.wrongPlace)->ActiveSelf());
        // Dragging before the pick does nothing; a wrong pick keeps the step.
        EXPECT_FALSE(p.Icon(turn.object)->GetComponent<ImageDragger>()->Enabled());
        p.Tap(p.Icon(std::string(turn.object) == "Teddy" ? "Book" : "Teddy"));
        p.world().Steps(5);
        EXPECT_FALSE(p.Icon(turn.object)->GetComponent<ImageDragger>()->Enabled());
        p.Tap(p.Icon(turn.object));
        ASSERT_TRUE(p.Draggable(turn.object));
        // The wrong place sends it back; its place takes it.
        p.DragOnCanvas(p.Icon(turn.object), p.Place(turn.wrongPlace));
        p.world().Steps(40);
        EXPECT_FALSE(p.Place(turn.wrongPlace)->GetComponent<ListenAndMoveDropspot>()->icon->Owner()->ActiveSelf());
        p.DragOnCanvas(p.Icon(turn.object), p.Place(turn.target));
        auto* spot = p.Place(turn.target)->GetComponent<ListenAndMoveDropspot>();
        ASSERT_TRUE(spot->icon->Owner()->ActiveSelf());
        ASSERT_TRUE(p.world().StepUntil([&] { return !p.Icon(turn.object)->GetComponent<ImageDragger>()->Enabled(); }, 5));
    }
    EXPECT_TRUE(p.StepUntilFinished());
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}
