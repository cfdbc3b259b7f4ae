// Counting on a small scene made in code: a palette, three number cards with a text value and a tween,
// three spots, a finger, two lists of number items, a drop card template and three displays.
#include "activities/counting/CountingLogic.h"

#include "hub/hive/HoneyCombSource.h"

#include "widgets/dragdrop/DragTarget.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/TweenToTarget.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/Random.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::Color;
using engine::SceneObject;

namespace {

// Checks the two parts of a counting game: number cards that grow in while displays light in turn,
// then lists and drop cards for placing pictures. The fixture builds a full scene, links it to the
// logic and takes one step. The tests call the logic's methods directly and step time for tweens
// and delays. The last test cuts the finished scene down and expects logged errors together with
// play that goes on. Palette order matters, because the logic picks colours by their place below
// one parent.
const Color kPalette[] = {{1, 0, 0, 1}, {0.2f, 0.2f, 0.2f, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

struct Counting {
    testing_support::TestWorld w;
    CountingLogic* logic = nullptr;
    SceneObject *cards = nullptr, *spots = nullptr, *finger = nullptr, *dropCards = nullptr;
    ZestLib::StringValue* counted = nullptr;
    ZestLib::IntValue* correctTimes = nullptr;
    ZestLib::ListValue *firstSource = nullptr, *firstList = nullptr, *secondSource = nullptr, *secondList = nullptr;
    std::vector<engine::SpriteRenderer*> displayPictures;
    int honey = 0;

    // Puts a component on an object of its own and returns the component, which is what the
    // logic's fields are linked to.
    template <class T>
    T* Value(const std::string& name) {
        return w.Create(name)->AddComponent<T>();
    }

    Counting() {
        logic = w.Create("Counting")->AddComponent<CountingLogic>();
        auto* colors = w.Create("Colors");
        for (const auto& c : kPalette) w.Create("Color", colors)->AddComponent<Tessel::Tidbits::ColorHolder>()->color = c;
        counted = Value<ZestLib::StringValue>("Counted");
        // Matches the text of Card 1 and no other, so there is one right place for the finger.
        counted->SetValue("two");
        cards = w.Create("Cards");
        spots = w.Create("Spots");
        for (int i = 0; i < 3; ++i) {
            auto* card = w.Create("Card " + std::to_string(i), cards);
            auto* tween = card->AddComponent<Tessel::Tidbits::TweenToTarget>();
            tween->moveLocal = false;
            tween->tweenTime = 0.1f;
            w.Create("Text", card)->AddComponent<ZestLib::StringValue>()->SetValue(i == 0 ? "one" : i == 1 ? "two" : "three");
            // Off at the start, so the clickable switch has something to change.
            w.Create("Hit", card)->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);
            auto* spot = w.Create("Spot " + std::to_string(i), spots);
            spot->GetTransform()->SetPosition({-2.0f + 2 * i, 0, 0});
            // A scale other than 1 shows that a card grows to the size of its spot and not just to
            // its normal size.
            spot->GetTransform()->SetLocalScale({1.5f, 1.5f, 1});
        }
        finger = w.Create("Finger");
        finger->GetTransform()->SetLocalScale({0, 0, 0});
        firstSource = Value<ZestLib::ListValue>("First Source");
        firstSource->SetFromStringList({"1", "2", "3", "4"});
        firstList = Value<ZestLib::ListValue>("First List");
        secondSource = Value<ZestLib::ListValue>("Second Source");
        // One item more than the logic takes, so a test can see what stays behind in the source.
        secondSource->SetFromStringList({"a", "b", "c", "d", "e"});
        secondList = Value<ZestLib::ListValue>("Second List");
        dropCards = w.Create("Drop Cards");
        auto* dropCard = w.Create("Drop Card");
        // The template is disabled and lies outside Drop Cards. Copies found there must therefore
        // have been made and enabled by the logic.
        dropCard->AddComponent<ZestLib::DragTarget>()->SetEnabled(false);
        correctTimes = Value<ZestLib::IntValue>("Correct Times");
        auto* honeySource = w.Create("Honey")->AddComponent<HoneyCombSource>();
        honeySource->honeyAmount = 0; // completes at once: each send is counted
        honeySource->onSendingComplete.AddListener([this] { ++honey; });

        logic->Colors = colors->GetTransform();
        logic->FirstCurrentString = counted;
        logic->FirstNumberContain = cards->GetTransform();
        logic->TargetPosition = spots->GetTransform();
        logic->Finger = finger->GetTransform();
        logic->FirstCurrentNumbers = firstSource;
        logic->FirstNumberList = firstList;
        logic->SecondCurrentNumbers = secondSource;
        logic->SecondNumberList = secondList;
        logic->SecondNumberContain = dropCards->GetTransform();
        logic->SecondTargetCard = dropCard->GetTransform();
        logic->CorrectTimes = correctTimes;
        logic->HonerAward = honeySource;
        for (int i = 0; i < 3; ++i) {
            // Display i puts its picture and its text at index i of two separate lists; the logic
            // pairs them by that index.
            auto* display = w.Create("Display " + std::to_string(i));
            displayPictures.push_back(display->AddComponent<engine::SpriteRenderer>());
            logic->DisplayImageColorSetter.emplace_back(display->AddComponent<Tessel::Tidbits::ColorSetter>());
            auto* text = w.Create("Text", display);
            text->AddComponent<engine::SpriteRenderer>();
            logic->DisplayTextColorSetter.emplace_back(text->AddComponent<Tessel::Tidbits::ColorSetter>());
        }
        w.Step();
    }
    // Reads which pictures are lit, in display order. The lit colour, magenta, is not in the
    // palette, so neither a resting picture nor one in a palette colour counts. The texts are not
    // looked at.
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (auto* p : displayPictures) lit.push_back(p->GetColor() == Color{1, 0, 1, 1});
        return lit;
    }
};

} // namespace

TEST(CountingLogic, HoneyOnlyForTheFirstCorrectAnswer) {
    Counting scene;
    // The four counts stand for successive answers, and one send is allowed over the whole run. No
    // step is needed in between, because a send of zero honey completes within the call.
    for (int times : {0, 1, 2, 3}) {
        scene.correctTimes->value = times;
        scene.logic->SetHoneyAward(scene.cards->GetTransform());
    }
    EXPECT_EQ(scene.honey, 1);
}

TEST(CountingLogic, CardsGrowAtTheirSpotsOneAfterAnotherAndTheFingerFindsTheCountedCard) {
    Counting scene;
    scene.logic->ShowNumbers();
    // Checked before any step: the cards stand at their spots at once, and just their size is left
    // to the tween.
    for (int i = 0; i < 3; ++i) {
        auto* card = scene.cards->GetTransform()->GetChild(i);
        EXPECT_EQ(card->Position(), scene.spots->GetTransform()->GetChild(i)->Position());
        EXPECT_EQ(card->Owner()->GetComponent<Tessel::Tidbits::TweenToTarget>()->target.Get(), scene.spots->GetTransform()->GetChild(i));
    }
    EXPECT_EQ(scene.finger->GetTransform()->Parent(), scene.cards->GetTransform()->GetChild(1)) << "the card whose text is \"two\"";
    // The fixture gave the finger a scale of zero, so a scale of 1 shows that the logic made it
    // visible.
    EXPECT_EQ(scene.finger->GetTransform()->LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(scene.finger->GetTransform()->LocalPosition(), (engine::Vector3{}));

    scene.w.Step(0.1);
    auto scaleOf = [&](int i) { return scene.cards->GetTransform()->GetChild(i)->LocalScale().x; };
    EXPECT_GT(scaleOf(0), 0);
    EXPECT_EQ(scaleOf(2), 0) << "the third starts 0.4 s in";
    // Six more steps bring the clock to 0.7 s. The third card starts at 0.4 s and needs 0.1 s, so
    // it is full size by about 0.5 s.
    for (int s = 0; s < 6; ++s) scene.w.Step(0.1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(scaleOf(i), 1.5f, 1e-4) << i;

    scene.logic->SetNumberImageClickable(true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(scene.cards->GetTransform()->GetChild(i)->Owner()->Find("Hit")->GetComponent<engine::BoxCollider2D>()->Enabled());
    scene.logic->DestroyNumbers(scene.cards->GetTransform());
    // The children are counted after a step, which gives the removal time to take effect. The
    // finger is a child of a card by now, so nothing further down reads it.
    scene.w.Step();
    EXPECT_EQ(scene.cards->GetTransform()->ChildCount(), 0);
}

TEST(CountingLogic, TheDisplaysLightInTurnOnlyOnce) {
    Counting scene;
    scene.logic->Display();
    // The second call comes while the first sequence runs and must change nothing; the checks
    // below would show a sequence started twice.
    scene.logic->Display();
    EXPECT_TRUE(scene.logic->IsShow());
    EXPECT_EQ(scene.Lit(), (std::vector<bool>{true, false, false}));
    auto stepFor = [&](double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest step, so a product just under a
        // whole number loses none: 1.2 s gives 24 steps and 1.1 s gives 22.
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) scene.w.Step(0.05);
    };
    stepFor(1.2);
    EXPECT_EQ(scene.Lit(), (std::vector<bool>{false, true, false}));
    // A picture whose turn is over takes the second palette colour, the dark grey.
    EXPECT_EQ(scene.displayPictures[0]->GetColor(), kPalette[1]);
    stepFor(1.1);
    EXPECT_EQ(scene.Lit(), (std::vector<bool>{false, false, true}));
    stepFor(1.1);
    EXPECT_EQ(scene.Lit(), (std::vector<bool>{false, false, false})) << "a second sequence would light the first again";
    // The readings so far were at 1.2, 2.3 and 3.4 s. This one, at 4.5 s, checks that the sequence
    // does not start over.
    stepFor(1.1);
    EXPECT_EQ(scene.Lit(), (std::vector<bool>{false, false, false}));
}

TEST(CountingLogic, TheNumberListsAndTheDropCards) {
    Counting scene;
    scene.logic->SetFirstNumberList();
    EXPECT_EQ(scene.firstList->GetStrings(), (std::vector<std::string>{"1", "2", "3"}));
    scene.logic->SetSecondNumberList();
    // The first four items move over, then the first of them is added twice more. That makes three
    // equal pictures among six, one for each of the three drop cards. The fifth item stays in the
    // source.
    EXPECT_EQ(scene.secondList->GetStrings(), (std::vector<std::string>{"a", "b", "c", "d", "a", "a"}));
    EXPECT_EQ(scene.secondSource->GetStrings(), (std::vector<std::string>{"e"}));
    std::vector<ZestLib::DragTarget*> targets;
    scene.dropCards->GetComponentsInChildren(targets, true);
    ASSERT_EQ(targets.size(), 3u);
    for (auto* t : targets) EXPECT_TRUE(t->Enabled());

    // Seeded here, so the draws below are the same in each run.
    engine::Random::InitState(8);
    std::set<float> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(scene.logic->RandomColor().r + 10 * scene.logic->RandomColor().b);
    EXPECT_GE(drawn.size(), 4u);
}

TEST(CountingLogic, AThinSceneIsLoggedAndPlayedWithWhatIsThere) {
    Counting scene;
    // Two colours, three pictures but two texts, one card and two spots.
    auto* colors = scene.logic->Colors.Get();
    while (colors->ChildCount() > 2) scene.w->DestroyImmediate(colors->GetChild(2)->Owner());
    // The third picture loses its partner, so two pairs are left to light.
    scene.logic->DisplayTextColorSetter.pop_back();
    while (scene.cards->GetTransform()->ChildCount() > 1) scene.w->DestroyImmediate(scene.cards->GetTransform()->GetChild(1)->Owner());
    // The removal takes effect within the call. The loop above depends on that, since it reads the
    // child count again after each removal.
    scene.w->DestroyImmediate(scene.spots->GetTransform()->GetChild(2)->Owner());
    scene.secondSource->SetFromStringList({"a", "b"});

    for (int i = 0; i < 20; ++i) {
        const Color c = scene.logic->RandomColor();
        // A draw has to stay within the two colours left, even though the full palette has five.
        EXPECT_TRUE(c == kPalette[0] || c == kPalette[1]);
    }
    EXPECT_GT(scene.w.CountLog(engine::LogType::Error, "of its five colours"), 0);

    // The card left says "one" while the counted text is still "two", so this call also runs
    // without a card for the finger.
    scene.logic->ShowNumbers();
    EXPECT_GT(scene.w.CountLog(engine::LogType::Error, "1 cards and 2 spots"), 0);
    EXPECT_EQ(scene.cards->GetTransform()->GetChild(0)->Position(), scene.spots->GetTransform()->GetChild(0)->Position());

    scene.logic->SetSecondNumberList();
    // With two items instead of four the same rule holds: what is there moves over, then the first
    // is added twice.
    EXPECT_EQ(scene.secondList->GetStrings(), (std::vector<std::string>{"a", "b", "a", "a"}));
    EXPECT_GT(scene.w.CountLog(engine::LogType::Error, "2 of its four items"), 0);

    scene.logic->Display();
    EXPECT_GT(scene.w.CountLog(engine::LogType::Error, "the shorter list counts"), 0);
    // 60 steps of 0.05 s make 3 s, past the turns of the two complete pairs.
    for (int i = 0; i < 60; ++i) scene.w.Step(0.05);
    EXPECT_EQ(scene.Lit(), (std::vector<bool>{false, false, false})) << "the third picture, without a text, never lights";
}
