// Counting as a session plays it: the template launched with a unit of the course, the cards grown in and
// lit in turn, a wrong card and then the counted one tapped; then the second part, where the three
// pictures like the counted ones are dragged onto the three drop cards (a wrong picture first), until its
// task "Finished".
#include "activities/counting/CountingLogic.h"

#include "support/ActivityHarness.h"

#include "widgets/dragdrop/DragTarget.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Play : testing_support::ActivityHarness {
    CountingLogic* logic = nullptr;

    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("Counting", unit)) return false;
        logic = Find("Logic")->GetComponent<CountingLogic>();
        return logic != nullptr;
    }
    int ShownItems() const {
        int shown = 0;
        for (int i = 1; i <= 6; ++i) shown += Find("Items/Item " + std::to_string(i))->GetComponent<engine::SpriteRenderer>()->Enabled() ? 1 : 0;
        return shown;
    }
    int Value(const std::string& name) const { return Find("Values/" + name)->GetComponent<ZestLib::IntValue>()->value; }
    /// The origins of the tray's pictures showing that picture, in tray order.
    std::vector<engine::SceneObject*> Pictures(const std::string& picture) const {
        std::vector<engine::SceneObject*> found;
        auto* tray = Find("Tray") ? Find("Tray")->GetTransform() : nullptr;
        for (int i = 0; tray && i < tray->ChildCount(); ++i) {
            auto* piece = tray->GetChild(i)->Owner();
            if (*piece->Find("Picture")->GetComponent<ZestLib::StringValue>()->value == picture) found.push_back(piece->Find("Origin"));
        }
        return found;
    }
    engine::SceneObject* DropCard(int i) const { return Find("Drop Cards")->GetTransform()->GetChild(i)->Owner(); }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

} // namespace

// Each unit counts its own picture: the second part's pictures to place are the unit's.
TEST(CountingPlay, EachUnitIsCountedThenItsPicturesArePutOnTheThreeCards) {
    struct Case {
        int unit;
        int count;
        const char* picture;
        const char* wrongCard;
    };
    for (const Case c : {Case{1, 3, "Counting_apple", "Card 4"}, Case{2, 5, "Counting_bee", "Card 3"}}) {
        SCOPED_TRACE(c.picture);
        Play p;
        ASSERT_TRUE(p.Start(c.unit));
        p.world().Steps(60);
        EXPECT_EQ(p.ShownItems(), c.count);
        EXPECT_NE(p.Find("Items/Item 1")->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr) << "the unit's picture is loaded";
        const std::string counted = "Cards/Card " + std::to_string(c.count);
        EXPECT_NE(p.Find(counted + "/Finger"), nullptr) << "the finger sits on the counted card";
        EXPECT_EQ(p.Find(std::string("Cards/") + c.wrongCard + "/Finger"), nullptr);
        EXPECT_NEAR(p.Find("Cards/Card 5")->GetTransform()->LocalScale().x, 1, 1e-4);
        p.world().Steps(60 * 5); // the cards light in turn, then they can be tapped
        EXPECT_TRUE(p.logic->IsShow());
        p.Tap(p.Find(std::string("Cards/") + c.wrongCard));
        p.world().Steps(40);
        EXPECT_EQ(p.Value("CorrectTimes"), 0);
        EXPECT_FALSE(p.Finished());
        p.Tap(p.Find(counted));
        p.world().Steps(2);
        EXPECT_EQ(p.Value("CorrectTimes"), 1);

        // The second part: the first part's cards and row are gone; six pictures, three of them the unit's.
        ASSERT_TRUE(p.world().StepUntil([&] { return p.Find("Tray") && p.Find("Tray")->ChildCount() == 6; }, 5));
        p.world().Steps(5);
        EXPECT_EQ(p.Find("Cards")->ChildCount(), 0);
        EXPECT_FALSE(p.Find("Items")->ActiveSelf());
        ASSERT_EQ(p.Find("Drop Cards")->ChildCount(), 3);
        const auto pictures = p.Pictures(c.picture);
        ASSERT_EQ(pictures.size(), 3u);
        for (const char* other : {"Card_banana", "Card_ball", "Card_cat"}) EXPECT_EQ(p.Pictures(other).size(), 1u) << other;
        for (int i = 0; i + 1 < 3; ++i)
            EXPECT_LT(p.DropCard(i)->GetTransform()->Position().x + 1.6f, p.DropCard(i + 1)->GetTransform()->Position().x) << "the cards lie apart";

        // A banana is not taken: it goes back and shows again in the tray.
        auto* banana = p.Pictures("Card_banana").front();
        p.Drag(banana, p.DropCard(0)->GetTransform()->Position());
        p.world().Steps(30);
        EXPECT_EQ(p.Value("Filled"), 0);
        EXPECT_TRUE(p.DropCard(0)->GetComponent<ZestLib::DragTarget>()->Enabled());
        EXPECT_TRUE(banana->GetComponent<engine::SpriteRenderer>()->Enabled());
        EXPECT_EQ(banana->Parent()->Find("Item(Clone)"), nullptr) << "the dragged copy went back and was removed";

        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(p.Finished());
            p.Drag(pictures[i], p.DropCard(i)->GetTransform()->Position());
            p.world().Steps(5);
            EXPECT_EQ(p.Value("Filled"), i + 1);
            EXPECT_FALSE(p.DropCard(i)->GetComponent<ZestLib::DragTarget>()->Enabled()) << "a filled card takes no more";
            EXPECT_FALSE(p.DropCard(i)->Find("Open")->ActiveSelf());
            EXPECT_FALSE(pictures[i]->GetComponent<engine::SpriteRenderer>()->Enabled()) << "its tray place is empty";
        }
        EXPECT_EQ(p.Value("CorrectTimes"), 4);
        p.ExpectNoErrors();
        ASSERT_TRUE(p.StepUntilFinished());
        EXPECT_TRUE(p.StepUntilCompletionDelivered());
    }
}
