// The item holder in a headless world: three holding places one unit square, items two units by one that
// fit them at half size, a focus place that doubles them, driven for the 1 s moves with a fixed step.
#include "widgets/holder/ItemHolderLogic.h"

#include "support/MathAsserts.h"
#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using engine::SceneObject;
using engine::Vector3;

// Copies keep fields only, so a drawn item takes its picture when it wakes, as the content's items do.
class TwoByOnePicture : public engine::Behaviour {
public:
    // The renderer is used without a check, so it has to be on the object before this component
    // wakes; SetUp adds it first. The texture of 200 by 100 pixels makes the picture two units
    // wide and one high.
    void Awake() override {
        GetComponent<engine::SpriteRenderer>()->SetSprite(
            engine::Sprite::Create(std::make_shared<engine::Texture2D>(200, 100), engine::Rect(0, 0, 200, 100)));
    }
};

// No fields are listed, so a copy brings none along and relies on Awake for its picture.
ZS_REFLECT(TwoByOnePicture) { type.Base<engine::Behaviour>(); }

namespace {

// Builds the places, the focus place and a template item, and counts the holder's two events. The
// tests rely on the layout below for their expected positions and sizes.
class Holder : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    ItemHolderLogic* holder = nullptr;
    SceneObject* places = nullptr;
    int placed = 0, focused = 0;

    void SetUp() override {
        places = w.Create("Places");
        // The order of the children is the order of filling: the first item held goes to x = −3,
        // the next to 0 and the third to 3.
        for (float x : {-3.0f, 0.0f, 3.0f}) {
            SceneObject* place = w.Create("Place", places);
            place->GetTransform()->SetPosition({x, 0, 0});
            // An item of 2 by 1 must shrink to fit this box, and the tighter side decides:
            // min(1/2, 1/1) = 0.5.
            place->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        }
        SceneObject* focus = w.Create("Focus");
        focus->GetTransform()->SetPosition({0, 3, 0});
        focus->GetTransform()->SetLocalScale({2, 2, 1});

        SceneObject* templates = w.Create("Templates");
        SceneObject* item = w.Create("Item", templates);
        // Copies appear where the template stands. An item that is never moved stays at y = −4,
        // which the last test looks for.
        item->GetTransform()->SetPosition({0, -4, 0});
        item->AddComponent<engine::SpriteRenderer>();
        item->AddComponent<TwoByOnePicture>();
        item->AddComponent<engine::BoxCollider2D>()->SetSize({2, 1});
        SceneObject* hint = w.Create("Hint", templates);
        // The templates are switched off together through their parent, before the first frame, so
        // they take no part in the scene themselves.
        templates->SetActive(false);

        holder = w.Create("Holder")->AddComponent<ItemHolderLogic>();
        holder->holdingLocations = places->GetTransform();
        holder->focusedLocation = focus->GetTransform();
        holder->itemTemplate = item;
        holder->selectionHint = hint->AddComponent<engine::ParticleSystem>();
        holder->newItemPlaced.AddListener([this] { ++placed; });
        holder->selectionFocused.AddListener([this] { ++focused; });
    }

    // The bounds-checked access throws for a missing index, so a test that expects too many items
    // fails clearly.
    SceneObject* Held(std::size_t i) const { return holder->_heldObjects.at(i).Get(); }
    /// Spawns and lets the item reach its place.
    SceneObject* SpawnAndSettle() {
        // A move takes 60 frames and holding begins a frame after the spawn, so 70 frames leave
        // some to spare. The newest item is at the back of the list.
        holder->SpawnAndHold();
        w.Steps(70);
        return holder->_heldObjects.back().Get();
    }
    static Vector3 At(const SceneObject* o) { return o->GetTransform()->Position(); }
    static Vector3 Scale(const SceneObject* o) { return o->GetTransform()->LocalScale(); }
};

TEST_F(Holder, TheFourthItemPushesTheOldestOutAndTheRestShiftDownOnePlace) {
    SceneObject* first = SpawnAndSettle();
    // A held item cannot be clicked until PickAndFocusItem turns its collider on.
    EXPECT_FALSE(first->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_TRUE(testing_support::Near(At(first), Vector3(-3, 0, 0)));
    EXPECT_TRUE(testing_support::Near(Scale(first), Vector3(0.5f, 0.5f, 0.5f)));
    SpawnAndSettle();
    SpawnAndSettle();
    EXPECT_EQ(placed, 3);
    // A Ref turns null once its object is destroyed, whereas a raw pointer would dangle and could
    // not be tested.
    const engine::Ref<SceneObject> oldest = first;
    SceneObject* second = Held(1);
    SceneObject* third = Held(2);
    holder->SpawnAndHold();
    w.Step(); // held now: the oldest goes and every item starts for its new place
    EXPECT_EQ(oldest.Get(), nullptr);
    ASSERT_EQ(holder->_heldObjects.size(), 3u);
    EXPECT_EQ(Held(0), second);
    // The moves are about half done now, so the event must still be waiting.
    w.Steps(30);
    EXPECT_EQ(placed, 3); // raised only when the last move ends
    w.Steps(40);
    // Three items moved, yet the count rises by one: the event belongs to the newly placed item
    // and not to each move.
    EXPECT_EQ(placed, 4);
    EXPECT_TRUE(testing_support::Near(At(second), Vector3(-3, 0, 0)));
    EXPECT_TRUE(testing_support::Near(At(third), Vector3(0, 0, 0)));
    EXPECT_TRUE(testing_support::Near(At(Held(2)), Vector3(3, 0, 0)));
    EXPECT_TRUE(testing_support::Near(Scale(second), Vector3(0.5f, 0.5f, 0.5f)));
}

TEST_F(Holder, ChoosingASecondItemSendsTheFirstBackToItsPlace) {
    SceneObject* first = SpawnAndSettle();
    SceneObject* second = SpawnAndSettle();
    holder->PickAndFocusItem();
    // Both held items get a hint. Their own colliders are on and those of the places are off, so a
    // click finds the item and not the place behind it.
    EXPECT_EQ(holder->_spawnedHints.size(), 2u);
    EXPECT_TRUE(first->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_FALSE(places->GetChild(0)->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_TRUE(testing_support::Near(holder->_spawnedHints[1].Get()->Owner()->GetTransform()->Position(), Vector3(0, 0, 0)));

    // A choice ends the picking at once: the hints go and the other item's collider is off again.
    holder->ItemSelected(first);
    EXPECT_TRUE(holder->_spawnedHints.empty());
    EXPECT_FALSE(second->GetComponent<engine::BoxCollider2D>()->Enabled());
    w.Steps(70);
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(testing_support::Near(At(first), Vector3(0, 3, 0)));
    // The focused item takes over the scale of the focus place, z included.
    EXPECT_TRUE(testing_support::Near(Scale(first), Vector3(2, 2, 1)));

    // Picking again while the first item is still in focus starts the exchange: the second moves
    // in and the first returns to the place and size it had.
    holder->PickAndFocusItem();
    holder->ItemSelected(second);
    w.Steps(70);
    EXPECT_EQ(focused, 2);
    EXPECT_EQ(holder->_focusedItem.Get(), second);
    EXPECT_TRUE(testing_support::Near(At(second), Vector3(0, 3, 0)));
    EXPECT_TRUE(testing_support::Near(At(first), Vector3(-3, 0, 0)));
    EXPECT_NEAR(Scale(first).x, 0.5f, 1e-4f);
    // The count still comes from the two spawns, so going back to a place does not raise the event
    // again.
    EXPECT_EQ(placed, 2);
}

TEST_F(Holder, ItemsThatAreNoLongerHeldAreNotMoved) {
    // Gone before the frame in which it would be held.
    holder->SpawnAndHold();
    // The new item is the holder's first child before it is held. Destroying it now means that the
    // holder finds it gone in the next frame and must not add it to the list.
    w->Destroy(holder->Owner()->GetChild(0));
    w.Steps(2);
    EXPECT_TRUE(holder->_heldObjects.empty());

    // Reset in the frame the focused item is to go back: it holds no place any more and stays.
    SceneObject* first = SpawnAndSettle();
    SceneObject* second = SpawnAndSettle();
    holder->ItemSelected(first);
    w.Steps(70);
    // Reset empties the list of held items while the first one is still in focus. The choice below
    // then wants to send it back but finds no place for it.
    holder->Reset();
    holder->ItemSelected(second);
    // This is reported once as a plain log message, and the sum below confirms that neither an
    // error nor an exception came with it.
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "holds no place any more"), 1);
    w.Steps(70);
    EXPECT_TRUE(holder->_heldObjects.empty());
    EXPECT_EQ(w.CountLog(engine::LogType::Error) + w.CountLog(engine::LogType::Exception), 0);
}

TEST_F(Holder, WithoutPlacesTheItemIsHeldWhereItWasSpawned) {
    // Without places there is nothing to move to. The item is still held and its collider turned
    // off, but it stays at the spawn point, and newItemPlaced is not raised because no move ends.
    holder->holdingLocations = nullptr;
    SceneObject* item = SpawnAndSettle();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "ItemHolder needs at least 1 holding location to function"), 1);
    ASSERT_EQ(holder->_heldObjects.size(), 1u);
    EXPECT_FALSE(item->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_TRUE(testing_support::Near(At(item), Vector3(0, -4, 0)));
    EXPECT_EQ(placed, 0);
}

} // namespace
