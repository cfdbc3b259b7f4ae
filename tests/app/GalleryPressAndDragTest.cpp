// The "Press and drag" panel: animals clicked on the UI and through a 3D box, the word pressed in a
// clickable text, and apples from the basket dropped on plates, one of them open only while its toggle is on.
#include "GalleryFixture.h"

#include "foundation/helpers/TextExtensions.h"
#include "foundation/values/StringValue.h"
#include "widgets/clickables/ClickableText.h"
#include "widgets/dragdrop/DragItem.h"
#include "widgets/dragdrop/DragOrigin.h"

#include "engine/text/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace {

class GalleryPressAndDrag : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Press and drag"); // other panels would take the presses meant for the stage
    }
    engine::SceneObject* Stage(std::string_view path) {
        engine::SceneObject* stage = world.world().FindObject("Press and drag stage");
        return stage ? stage->Find(path) : nullptr;
    }
    std::string Shown() {
        world.Step(); // the binding copies the log into the text each frame
        auto* text = Find("Press and drag/Events")->GetComponent<engine::Text>();
        return text ? text->GetText() : "";
    }
    void TapWorld(engine::SceneObject* target) {
        world.PressPointer(ScreenPoint(target));
        world.Step();
        world.ReleasePointer();
        world.Step();
    }
    /// Screen point of a local point of a text on the overlay canvas (its world units are pixels).
    static engine::Vector2 OnScreen(const engine::Text& text, engine::Vector3 local) {
        const engine::Vector3 p = text.Owner()->GetTransform()->TransformPoint(local);
        return {p.x, p.y};
    }
    static engine::Vector2 LetterPoint(const engine::Text& text, int index) {
        return OnScreen(text, TextExtensions::GetLetterBounds(text, index).center);
    }
    /// Half-way between the end of one letter and the start of a later one.
    static engine::Vector2 Between(const engine::Text& text, int before, int after) {
        const engine::Bounds a = TextExtensions::GetLetterBounds(text, before), b = TextExtensions::GetLetterBounds(text, after);
        return OnScreen(text, engine::Vector3((a.Max().x + b.Min().x) / 2, a.center.y, 0));
    }
    int AppleCount() {
        int n = 0;
        for (auto& child : Stage("")->Children()) n += child->Name() == "Apple(Clone)";
        return n;
    }
};

} // namespace

TEST_F(GalleryPressAndDrag, AnimalsClickOnTheUiAndThroughTheirBox) {
    EXPECT_EQ(Shown(), "Press an animal");
    Tap(Find("Press and drag/Dog"));
    EXPECT_EQ(Shown(), "Dog clicked");
    Tap(Find("Press and drag/Cat"));
    EXPECT_EQ(Shown(), "Cat clicked");

    engine::SceneObject* cow = Stage("Cow");
    world.PressPointer(ScreenPoint(cow));
    world.Step();
    EXPECT_EQ(Shown(), "Cow pressed");
    world.ReleasePointer();
    world.Step();
    EXPECT_EQ(Shown(), "Cow clicked");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Mouse up: ~/Press and drag stage/Cow"), 1);
}

TEST_F(GalleryPressAndDrag, TheTextReportsThePressedWord) {
    engine::SceneObject* hello = Find("Press and drag/Hello");
    auto* text = hello->GetComponent<engine::Text>();
    std::vector<int> words;
    hello->GetComponent<ZestLib::ClickableText>()->onClick.AddListener(
        [&](const ZestLib::TextClickData& d) { words.push_back(d.WordIndex()); });
    // "Hello Mr. Smith, hi": H at 0, S at 10, h at 17, and the space between "Hello" and "Mr".
    for (engine::Vector2 point : {LetterPoint(*text, 0), LetterPoint(*text, 10), LetterPoint(*text, 17), Between(*text, 4, 6)}) {
        world.PressPointer(point);
        world.Step();
        world.ReleasePointer();
        world.Step();
    }
    EXPECT_EQ(words, (std::vector<int>{0, 1, 2}));
}

TEST_F(GalleryPressAndDrag, ApplesGoOnPlatesAndTheRightOneOnlyWhileItsToggleIsOn) {
    engine::SceneObject* basket = Stage("Basket");
    const engine::Vector2 left = ScreenPoint(Stage("Left plate")), right = ScreenPoint(Stage("Right plate"));

    DragThrough(basket, {left});
    EXPECT_EQ(Shown(), "Apple on a plate");
    EXPECT_EQ(AppleCount(), 1);

    Tap(Find("Press and drag/Plate toggle")); // closes the right plate
    EXPECT_FALSE(Find("Press and drag/Plate toggle")->GetComponent<engine::Toggle>()->IsOn());
    DragThrough(basket, {right});
    EXPECT_EQ(Shown(), "Apple dropped");
    EXPECT_EQ(AppleCount(), 1); // an apple dropped on no plate goes away

    Tap(Find("Press and drag/Plate toggle"));
    DragThrough(basket, {right});
    EXPECT_EQ(Shown(), "Apple on a plate");
    EXPECT_EQ(AppleCount(), 2);

    TapWorld(basket); // a tap sends the apple to the first plate that takes it
    EXPECT_EQ(Shown(), "Apple on a plate");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Basket tapped"), 1);
    EXPECT_EQ(AppleCount(), 3);
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}
