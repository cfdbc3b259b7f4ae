// The "Drag" panel: a pear dragged into the bowl or sliding home, "it's" spelt with letter tiles in
// order over the apostrophe, a bee moved anywhere, and two pictures offered to a monkey that takes one.
#include "GalleryFixture.h"

#include "foundation/values/StringValue.h"
#include "widgets/drag/DragAndDrop.h"
#include "widgets/drag/ImageDragger.h"
#include "widgets/drag/ImageDropper.h"
#include "widgets/drag/SpellingSlot.h"
#include "widgets/drag/SpellingSlotManager.h"

#include "engine/text/Text.h"
#include "engine/ui/SvgImage.h"

#include <string>

namespace {

// Plays drags with simulated pointer input on the gallery's Drag panel and checks the message
// line, the positions and the drag components they leave behind. World objects are found under the
// root "Drag stage", and UI pictures under "Panels". Carry and the fixture's drag helpers step the
// world as the pointer moves, and Shown steps one more frame before it reads the message, so waits
// are counted in frames from there. Objects' starting positions have to be read before the first
// drag moves them.
class GalleryDrag : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Drag");
        world.Step(); // the stage shows with the panel and the word is set up on its first frame
    }
    // The path is relative to the stage root, as in "Word/Slot t". The result is null when either
    // the root or the path is missing.
    engine::SceneObject* Stage(std::string_view path) {
        engine::SceneObject* stage = world.world().FindObject("Drag stage");
        return stage ? stage->Find(path) : nullptr;
    }
    std::string Shown() {
        world.Step(); // the binding copies the line into the text each frame
        auto* text = Find("Drag/Events")->GetComponent<engine::Text>();
        return text ? text->GetText() : "";
    }
    engine::Vector3 At(engine::SceneObject* o) { return o->GetTransform()->Position(); }
    /// A drag of a world object that starts a few pixels from the press, as a finger does, then goes on.
    void Carry(engine::SceneObject* from, std::initializer_list<engine::Vector2> points) {
        // Taken before the press, because the object moves once it is dragged.
        const engine::Vector2 start = ScreenPoint(from);
        std::vector<engine::Vector2> way{start + engine::Vector2(15, 0)};
        way.insert(way.end(), points);
        world.PressPointer(start);
        world.Step();
        for (engine::Vector2 p : way) {
            world.MovePointer(p);
            // Four frames at each point: with one target the whole carry takes 1 + 4 × 2 + 1 = 10
            // frames.
            world.Steps(4);
        }
        world.ReleasePointer();
        world.Step();
    }
    // Only x and y are compared, so objects at different depths can still count as being in the
    // same place.
    static float Distance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance(engine::Vector2(a), engine::Vector2(b)); }
};

} // namespace

TEST_F(GalleryDrag, ThePearSlidesHomeFromAnywhereButTheBowl) {
    engine::SceneObject* pear = Stage("Pear");
    engine::SceneObject* bowl = Stage("Bowl");
    ASSERT_TRUE(pear && bowl);
    const engine::Vector3 home = At(pear);

    Carry(pear, {ScreenPoint(pear) + engine::Vector2(-120, -30)});
    EXPECT_EQ(Shown(), "The pear slides home");
    // The message changes on arrival, so it is read once right after the release and again when
    // the slide has had 30 frames to end.
    world.Steps(30);
    EXPECT_EQ(Shown(), "The pear is home");
    EXPECT_LT(Distance(At(pear), home), 1e-3f);

    Carry(pear, {ScreenPoint(bowl)});
    EXPECT_EQ(Shown(), "The pear is in the bowl");
    world.Steps(30);
    // Looser than the check at home: the pear only has to rest near the bowl's centre, within 0.3
    // units.
    EXPECT_LT(Distance(At(pear), At(bowl)), 0.3f);

    // A press on the bowl let go elsewhere is reported.
    DragFrom(ScreenPoint(bowl) + engine::Vector2(0, -40), {ScreenPoint(bowl) + engine::Vector2(0, -200)});
    EXPECT_EQ(Shown(), "You let go off the bowl");
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(GalleryDrag, ItsIsSpeltInOrderOverTheApostrophe) {
    auto* manager = Stage("Word")->GetComponent<SpellingSlotManager>();
    ASSERT_EQ(manager->Slots().size(), 4u);
    // Slots and tiles are named after their letter, so a character is enough to find either.
    auto slot = [&](const char* letter) { return Stage(std::string("Word/Slot ") + letter); };
    auto filled = [&](const char* letter) { return slot(letter)->GetComponent<SpellingSlot>()->IsMatched(); };
    // The apostrophe takes no tile, so its slot is off from the start while the first letter's
    // slot is open.
    EXPECT_FALSE(slot("'")->GetComponent<SpellingSlot>()->Enabled());
    EXPECT_TRUE(slot("i")->GetComponent<SpellingSlot>()->Enabled());

    engine::SceneObject* t = Stage("Tile t");
    const engine::Vector3 tHome = At(t);
    Carry(t, {ScreenPoint(slot("t"))}); // "t" before "i": its slot is not open yet
    EXPECT_EQ(Shown(), "Not there yet");
    // Time for the refused tile to travel back before its place is compared with tHome.
    world.Steps(32);
    EXPECT_LT(Distance(At(t), tHome), 1e-3f);
    EXPECT_FALSE(filled("t"));

    // The order matters: "t" was refused above while "i" was empty, and is accepted here once "i"
    // is filled.
    for (const char* letter : {"i", "t", "s"}) {
        SCOPED_TRACE(letter);
        engine::SceneObject* tile = Stage(std::string("Tile ") + letter);
        Carry(tile, {ScreenPoint(slot(letter))});
        world.Steps(32); // the tile bounces into its slot
        EXPECT_TRUE(filled(letter));
        EXPECT_LT(Distance(At(tile), At(slot(letter))), 1e-3f);
    }
    // Three tiles were carried but four slots count as matched, since the apostrophe's is included
    // without a tile.
    EXPECT_EQ(manager->matchedCount, 4);
    EXPECT_EQ(Shown(), "You spelt it's!");
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(GalleryDrag, TheBeeGoesWhereverItIsPut) {
    engine::SceneObject* bee = Stage("Bee");
    const engine::Vector2 from = ScreenPoint(bee);
    // Unlike Carry, this goes straight to the target with no 15-pixel first move.
    DragThrough(bee, {from + engine::Vector2(-100, -80)});
    EXPECT_EQ(Shown(), "The bee has landed");
    // The new world position is projected back to pixels, so it can be compared with the pointer's
    // offset to within one pixel.
    const engine::Vector2 now = ScreenPoint(bee);
    EXPECT_NEAR(now.x, from.x - 100, 1);
    EXPECT_NEAR(now.y, from.y - 80, 1);
}

TEST_F(GalleryDrag, TheMonkeyTakesTheBananaAndNotTheGrapes) {
    engine::SceneObject* monkey = Find("Drag/Monkey");
    auto* zone = monkey->GetComponent<ImageDropper>();
    auto* grapes = Find("Drag/Grapes")->GetComponent<ImageDragger>();
    auto* banana = Find("Drag/Banana")->GetComponent<ImageDragger>();
    auto* dropped = Find("Drag/Monkey/Dropped")->GetComponent<ZestLib::StringValue>();

    // Played step by step instead of through DragFrom, because the dragged icon has to be
    // inspected while the pointer is still down.
    world.PressPointer(UiPoint(grapes->Owner()));
    world.Step();
    world.MovePointer(UiPoint(grapes->Owner()) + engine::Vector2(30, 0));
    world.Steps(2);
    ASSERT_NE(grapes->DraggingIcon(), nullptr);
    EXPECT_FLOAT_EQ(grapes->DraggingIcon()->GetComponent<engine::SvgImage>()->GetColor().a, ImageDragger::kIconAlpha);
    world.MovePointer(UiPoint(monkey));
    world.Steps(2);
    world.ReleasePointer();
    world.Step();
    EXPECT_EQ(Shown(), "The monkey does not want that");
    EXPECT_EQ(dropped->value, "grapes"); // what was offered, though refused
    // The icon outlives the release, so its removal is checked only after these frames.
    world.Steps(32);
    EXPECT_EQ(grapes->DraggingIcon(), nullptr);
    EXPECT_EQ(grapes->droppedDropper.Get(), nullptr);

    DragFrom(UiPoint(banana->Owner()), {UiPoint(banana->Owner()) + engine::Vector2(30, 0), UiPoint(monkey)});
    EXPECT_EQ(Shown(), "The monkey takes the banana");
    // An accepted drop leaves the dragger pointing at the zone that took it; the refused grapes
    // above were left with none.
    EXPECT_EQ(banana->droppedDropper.Get(), zone);
    EXPECT_EQ(dropped->value, "banana");
    world.Steps(32);
    EXPECT_EQ(Shown(), "Yum!");
    EXPECT_EQ(banana->DraggingIcon(), nullptr);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST_F(GalleryDrag, TheStageShowsOnlyWithItsPanel) {
    // Stage only finds objects below the root, and here the root itself is wanted.
    engine::SceneObject* stage = world.world().FindObject("Drag stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->ActiveSelf());
    ShowOnly("Art");
    world.Step();
    EXPECT_FALSE(stage->ActiveSelf());
    ShowOnly("Drag");
    // Checked without a step in between: showing takes effect within ShowOnly, whereas the hiding
    // above is given a frame.
    EXPECT_TRUE(stage->ActiveSelf());
}
