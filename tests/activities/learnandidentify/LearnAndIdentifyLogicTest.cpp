// The logic on a small scene made in code: four category objects, two position sets, a card template
// and lists of items, played by calling the operations as the activity's scene does and by dragging.
#include "activities/learnandidentify/LearnAndIdentifyLogic.h"

#include "widgets/WidgetWorld.h"

#include "widgets/drag/DragAndDrop.h"

#include "behaviours/setters/ImageSetter.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using Tessel::Tidbits::DragAndDrop;

namespace {

// Writes the words as the JSON text a ListValue loads. Every item has the same picture but a sound
// named after its word, so a test can tell cards apart by word and sound. Words go in unescaped,
// so they must not hold quotes or backslashes; no words give "[]".
std::string Items(const std::vector<std::string>& words) {
    std::string json = "[";
    for (const auto& w : words) {
        // The text starts as "[", one character long, so the comma is left out only before the
        // first item.
        if (json.size() > 1) json += ",";
        json += R"({"Word": ")" + w + R"(", "Icon": {"$type": "ZestLib.ImageValue", "resource": "Fruit_apple"},)"
                R"( "Sound": {"$type": "ZestLib.AudioValue", "resource": "Word_)" + w + R"(", "lazyLoad": true}})";
    }
    return json + "]";
}

// Builds and wires everything the logic refers to, and records the words of its two drop events.
// Nothing is loaded or started here, so a test can first change the category, lists or objects.
struct Scene : widgets_test::WidgetWorld {
    LearnAndIdentifyLogic* logic = nullptr;
    ZestLib::StringValue* category = nullptr;
    ZestLib::ListValue *correct = nullptr, *second = nullptr, *incorrect = nullptr;
    SceneObject* characters = nullptr;
    SceneObject* positions = nullptr;
    SceneObject* cards = nullptr;
    // onTarget gets the words of correct cards dropped on the character, offTarget those of wrong
    // cards dropped there.
    std::vector<std::string> onTarget, offTarget;

    Scene() {
        category = Value<ZestLib::StringValue>("Category");
        correct = Value<ZestLib::ListValue>("Correct");
        second = Value<ZestLib::ListValue>("Second");
        incorrect = Value<ZestLib::ListValue>("Incorrect");

        // Each category: sparkles first, then its character(s) with a holding point.
        characters = w.Create("Characters");
        // The order matters: a category given as a number picks by position from 0, so "3" means
        // Animals.
        for (const char* name : {"Food", "Toys", "Clothes", "Animals"}) {
            auto* group = w.Create(name, characters);
            group->SetActive(false);
            // This first child has no animator, so the logic cannot simply take a group's first
            // child as the character.
            w.Create("Sparkles", group)->SetActive(false);
            // Toys has two characters, both switched off, so the intro must choose one and switch
            // it on. Their holding point lies below a body, one level deeper than in the other
            // groups.
            if (std::string(name) == "Toys") {
                for (const char* toy : {"Robot", "Teddy"}) {
                    auto* character = w.Create(toy, group);
                    character->AddComponent<engine::Animator>();
                    w.Create("Hold", w.Create("Body", character));
                    character->SetActive(false);
                }
            } else {
                auto* character = w.Create(std::string(name) + " Face", group);
                character->GetTransform()->SetPosition({0, 3, 0});
                character->AddComponent<engine::Animator>();
                // With the character at (0, 3), the holding point is at (0, 2.5) in the world;
                // this is where tests drop cards.
                w.Create("Hold", character)->GetTransform()->SetLocalPosition({0, -0.5f, 0});
            }
        }
        positions = w.Create("Positions");
        // Set 0 has five points at y = -3 with x from -4 to 4, and set 1 has three at y = -4 with
        // x from -4 to 0, so no two points coincide.
        for (int set = 0; set < 2; ++set) {
            auto* points = w.Create(set == 0 ? "Five" : "Three", positions);
            for (int i = 0; i < (set == 0 ? 5 : 3); ++i)
                w.Create("P" + std::to_string(i), points)->GetTransform()->SetPosition({-4.0f + 2 * i, -3.0f - set, 0});
        }
        cards = w.Create("Cards");
        // The template stands outside "Cards", so that object's children are only the cards the
        // logic has spawned.
        auto* card = w.Create("Card");
        card->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        auto* drag = card->AddComponent<DragAndDrop>();
        auto* image = w.Create("Image", card);
        image->AddComponent<engine::SpriteRenderer>();
        image->AddComponent<Tessel::Tidbits::ImageSetter>();
        // The names of these children matter: the tests read a card's word, picture and sound by
        // looking them up.
        w.Create("SkillConcept", card)->AddComponent<ZestLib::StringValue>();
        w.Create("Sound", card)->AddComponent<ZestLib::AudioValue>();
        // The template is switched off, so a spawned card must be switched on by the logic to be
        // seen.
        card->SetActive(false);

        auto* o = w.Create("Logic");
        logic = o->AddComponent<LearnAndIdentifyLogic>();
        logic->categoryType = category;
        logic->correctListValue = correct;
        logic->correctSecondListValue = second;
        logic->incorrectListValue = incorrect;
        logic->animatorsParentTrans = characters->GetTransform();
        logic->dragCardParent = cards->GetTransform();
        logic->dragCardTemplete = drag;
        logic->audioCardPosParent = positions->GetTransform();
        logic->dragOffOnTargetEvent.AddListener([this](const std::string& word) { onTarget.push_back(word); });
        logic->dragOffEvent.AddListener([this](const std::string& word) { offTarget.push_back(word); });
    }

    template <class T>
    T* Value(const char* name) {
        return w.Create(name)->AddComponent<T>();
    }

    // The order is needed: Initialized reads the correct items, PlayIntro chooses the character
    // and the card positions, and SpawnDragCards uses both. The lists and category must therefore
    // be filled before the first call.
    void Start(const std::string& kind, const std::vector<std::string>& right, const std::vector<std::string>& wrong) {
        category->SetValue(kind);
        correct->LoadText(Items(right));
        incorrect->LoadText(Items(wrong));
        logic->Initialized();
        logic->PlayIntro();
        logic->SpawnDragCards();
        w.Step();
    }

    std::vector<SceneObject*> Cards() const {
        std::vector<SceneObject*> out;
        for (auto& c : cards->Children()) out.push_back(c.get());
        return out;
    }
    // Finds a spawned card by its word, since its place differs from run to run. Gives null for a
    // word that was not spawned, and the tests use the result unchecked.
    SceneObject* Card(const std::string& word) const {
        for (auto* c : Cards())
            if (c->Find("SkillConcept")->GetComponent<ZestLib::StringValue>()->value == word) return c;
        return nullptr;
    }
    static engine::Vector2 Pixel(Vector3 p) { return WidgetWorld::Pixel(p.x, p.y); }

    /// Drags the card by the pointer to the point; over the character the scene has enabled the drop.
    void Drag(SceneObject* card, Vector3 to, bool onTarget) {
        const Vector3 from = card->GetTransform()->Position();
        w.PressPointer(Pixel(from));
        w.Step();
        // The finger first moves half a unit and then to the goal, with frames after each move, so
        // the card is dragged along as by a hand and not moved in one jump.
        w.MovePointer(Pixel(from + Vector3{0.5f, 0, 0}));
        w.Steps(2);
        w.MovePointer(Pixel(to));
        w.Steps(2);
        // Must come before the release, so that the drop is already allowed when the finger goes
        // up.
        if (onTarget) card->GetComponent<DragAndDrop>()->EnableDrop();
        w.ReleasePointer();
        w.Step();
    }
};

} // namespace

TEST(LearnAndIdentifyLogic, TheCorrectItemsAreTheFirstThreeOrAllOfTheSecondList) {
    struct Case {
        const char* what;
        std::vector<std::string> correct, second;
        std::vector<std::string> used;
    };
    const std::vector<std::string> five{"apple", "banana", "bread", "milk", "egg"};
    // With five correct items only the first three are used. A filled second list replaces the
    // first one altogether and has no such limit: "apple" is dropped and all five animals are
    // used.
    for (const Case& c : {Case{"five correct items", five, {}, {"apple", "banana", "bread"}},
                          Case{"two correct items", {"apple", "pear"}, {}, {"apple", "pear"}},
                          Case{"a second list of five", {"apple"}, {"cat", "dog", "cow", "hen", "pig"}, {"cat", "dog", "cow", "hen", "pig"}}}) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.correct->LoadText(Items(c.correct));
        s.second->LoadText(Items(c.second));
        s.logic->Initialized();
        EXPECT_EQ(s.logic->_correctSkillConceptStr, c.used);
        EXPECT_EQ(s.logic->DragItemCount(), static_cast<int>(c.used.size()));
    }
}

TEST(LearnAndIdentifyLogic, TheCategoryPicksItsCharacterAndPositionSet) {
    struct Case {
        const char* text;
        const char* group;
        const char* set;
    };
    // Food and Clothes use the first position set, Animals the second. A word that is no category,
    // such as "Vegetables", falls back to Food.
    for (const Case& c : {Case{"Food", "Food", "Five"}, Case{"Clothes", "Clothes", "Five"}, Case{"Animals", "Animals", "Three"},
                          Case{"3", "Animals", "Three"}, Case{"Vegetables", "Food", "Five"}, Case{"", "Food", "Five"}}) {
        SCOPED_TRACE(c.text);
        Scene s;
        s.category->SetValue(c.text);
        // The intro alone is enough here: choosing the character and positions needs no item
        // lists.
        s.logic->PlayIntro();
        auto* group = s.characters->Find(c.group);
        EXPECT_EQ(s.logic->currentAnimatorTrans.Get(), group->GetTransform());
        EXPECT_TRUE(group->ActiveSelf());
        ASSERT_TRUE(s.logic->currentAnimator);
        EXPECT_EQ(s.logic->currentAnimator->Owner()->Name(), std::string(c.group) + " Face");
        EXPECT_EQ(s.logic->_aniTargetDragCardTrans->Owner()->Name(), "Hold");
        ASSERT_EQ(s.logic->_audioCardsTrans.size(), s.positions->Find(c.set)->ChildCount());
        // The positions are shuffled, so the test asks which set the first one belongs to, not
        // which point it is.
        EXPECT_EQ(s.logic->_audioCardsTrans[0]->Parent()->Owner()->Name(), c.set);
    }
}

TEST(LearnAndIdentifyLogic, ToysDrawTheirCharacterAtEachIntro) {
    Scene s;
    s.category->SetValue("Toys");
    std::set<std::string> drawn;
    // If both toys are equally likely, 20 draws show only one of them about once in 500,000 runs.
    for (int i = 0; i < 20; ++i) {
        s.logic->PlayIntro();
        ASSERT_TRUE(s.logic->currentAnimator);
        SceneObject* toy = s.logic->currentAnimator->Owner();
        EXPECT_TRUE(toy->ActiveSelf());
        // The holding point must belong to the toy drawn this time, not to one from an earlier
        // intro.
        EXPECT_EQ(s.logic->_aniTargetDragCardTrans.Get(), toy->Find("Body/Hold")->GetTransform());
        drawn.insert(toy->Name());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Robot", "Teddy"}));
    EXPECT_EQ(s.logic->_audioCardsTrans.size(), 3u) << "toys use the second position set";
}

TEST(LearnAndIdentifyLogic, ANumberOutsideTheCategoriesIsLoggedAndChangesNothing) {
    // A number is taken as a position in the list of categories, so one out of range is an error
    // and does not fall back to Food as an unknown word does.
    for (const char* text : {"5", "-1"}) {
        Scene s;
        s.category->SetValue(text);
        s.logic->PlayIntro();
        EXPECT_EQ(s.w.CountLog(engine::LogType::Error, std::string("There is no such ") + text + " type"), 1);
        EXPECT_FALSE(s.logic->currentAnimatorTrans);
        EXPECT_FALSE(s.logic->currentAnimator);
        EXPECT_TRUE(s.logic->_audioCardsTrans.empty());
    }
}

TEST(LearnAndIdentifyLogic, FiveCardsOnFivePositionsFillEachOnceDistractorsFirst) {
    Scene s;
    s.Start("Food", {"apple", "banana", "bread"}, {"ball", "hat"});
    const auto cards = s.Cards();
    ASSERT_EQ(cards.size(), 5u);
    // Collects the places in a set: five different entries for five cards mean that no position
    // was used twice.
    std::set<std::pair<float, float>> taken;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Vector3 p = cards[i]->GetTransform()->Position();
        EXPECT_EQ(p, s.logic->_audioCardsTrans[i]->Position()) << "card " << i << " takes the shuffled position " << i;
        taken.insert({p.x, p.y});
        EXPECT_TRUE(cards[i]->ActiveSelf());
    }
    EXPECT_EQ(taken.size(), 5u);
    // The wrong items are spawned before the correct ones, so they are the first children.
    EXPECT_EQ(s.Card("ball")->GetSiblingIndex(), 0);
    EXPECT_EQ(s.Card("hat")->GetSiblingIndex(), 1);
    // Only the correct cards are kept in this list; it shrinks as they are dropped on the
    // character.
    EXPECT_EQ(s.logic->_cacheCorrectTrans.size(), 3u);
    EXPECT_EQ(s.logic->_cardIndex, 0) << "wrapped after the last position";
    // Each card shows its picture and carries its sound.
    auto* banana = s.Card("banana");
    EXPECT_EQ(banana->Find("Image")->GetComponent<Tessel::Tidbits::ImageSetter>()->spriteName, "Fruit_apple");
    EXPECT_EQ(banana->Find("Sound")->GetComponent<ZestLib::AudioValue>()->resource, "Word_banana");
}

TEST(LearnAndIdentifyLogic, MoreCardsThanPositionsReuseThemAndNoPositionsLeaveCardsAtTheOrigin) {
    Scene s;
    s.Start("Animals", {"cat", "dog"}, {"ball", "hat"}); // four cards on three positions
    const auto cards = s.Cards();
    ASSERT_EQ(cards.size(), 4u);
    // The fourth card wraps round to the first position: index 3 of three positions becomes 0.
    EXPECT_EQ(cards[3]->GetTransform()->Position(), cards[0]->GetTransform()->Position());

    Scene empty;
    auto* set = empty.positions->Find("Five"); // the set stays, its points go
    while (set->ChildCount() > 0) empty.w->DestroyImmediate(set->GetChild(0));
    // The card parent is moved off the world's origin, to show that a card without a position lies
    // at its parent and not at (0, 0, 0).
    empty.cards->GetTransform()->SetPosition({1, 1, 0});
    empty.Start("Food", {"apple"}, {});
    ASSERT_EQ(empty.Cards().size(), 1u);
    EXPECT_EQ(empty.Cards()[0]->GetTransform()->Position(), Vector3(1, 1, 0));
    EXPECT_EQ(empty.w.CountLog(engine::LogType::Error, "no card positions"), 1);
}

TEST(LearnAndIdentifyLogic, ACorrectCardOnTheCharacterJoinsItAndStaysThere) {
    Scene s;
    s.Start("Food", {"apple", "banana", "bread"}, {"ball", "hat"});
    auto* apple = s.Card("apple");
    // Read after the start, because the holding point is not known until the intro has chosen the
    // character.
    const Vector3 mouth = s.logic->_aniTargetDragCardTrans->Position();
    s.Drag(apple, mouth, true);
    EXPECT_EQ(s.onTarget, std::vector<std::string>{"apple"}) << "one event per drop: the card's events are subscribed once";
    EXPECT_TRUE(s.offTarget.empty());
    // The dropped card leaves the list of those still to be found, from 3 to 2, while
    // DragItemCount stays at the number the round began with.
    EXPECT_EQ(s.logic->_cacheCorrectTrans.size(), 2u);
    EXPECT_EQ(s.logic->DragItemCount(), 3);
    // SetAnimaParent hangs the dropped card on the holding point, exactly at its origin, so it
    // moves with the character. SetCardContainerParent later puts it back under the cards.
    s.logic->SetAnimaParent();
    EXPECT_EQ(apple->GetTransform()->Parent(), s.logic->_aniTargetDragCardTrans.Get());
    EXPECT_EQ(apple->GetTransform()->LocalPosition(), Vector3());
    s.logic->SetCardContainerParent();
    EXPECT_EQ(apple->GetTransform()->Parent(), s.cards->GetTransform());

    // Picked up again, it would be counted twice.
    s.Drag(apple, mouth + Vector3{-3, -3, 0}, true);
    // The second drag raises no event, and the card has not moved from the place of its first
    // drop.
    EXPECT_EQ(s.onTarget.size(), 1u);
    EXPECT_NEAR((apple->GetTransform()->Position() - mouth).Magnitude(), 0, 1e-3f);
}

TEST(LearnAndIdentifyLogic, AWrongCardEndsGreyAtHomeAndCannotBeDraggedAgain) {
    Scene s;
    s.Start("Food", {"apple", "banana", "bread"}, {"ball", "hat"});
    // There is no card to send back before a wrong drop, so the call only warns.
    s.logic->PlayReturnAnimation(); // nothing dropped yet
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no wrong card"), 1);

    auto* ball = s.Card("ball");
    // Taken before the drag, because the return must end at the place the card was spawned at.
    const Vector3 home = ball->GetTransform()->Position();
    s.Drag(ball, s.logic->_aniTargetDragCardTrans->Position(), true);
    EXPECT_EQ(s.offTarget, std::vector<std::string>{"ball"});
    EXPECT_TRUE(s.onTarget.empty());
    // A wrong drop takes nothing away from the correct cards still to be found.
    EXPECT_EQ(s.logic->_cacheCorrectTrans.size(), 3u);
    s.logic->PlayReturnAnimation();
    // The way home is animated, so frames must pass before the place and the colour are checked.
    s.w.Steps(40);
    EXPECT_NEAR((ball->GetTransform()->Position() - home).Magnitude(), 0, 1e-3f);
    EXPECT_EQ(ball->Find("Image")->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    // This drag goes to an empty spot without a drop. A card that could still be moved would
    // follow the finger; this one stays at home and reports nothing more.
    s.Drag(ball, {3, 0, 0}, false);
    EXPECT_NEAR((ball->GetTransform()->Position() - home).Magnitude(), 0, 1e-3f);
    EXPECT_EQ(s.offTarget.size(), 1u);
}

TEST(LearnAndIdentifyLogic, TheHintStartsAtACardLeftOrOnTheCharacter) {
    Scene s;
    // With a single correct card, one drop leaves none, which brings about the second case below.
    s.Start("Food", {"apple"}, {"ball"});
    auto* apple = s.Card("apple");
    EXPECT_EQ(s.logic->FingerStartPos(), apple->GetTransform()->Position());
    s.Drag(apple, s.logic->_aniTargetDragCardTrans->Position(), true);
    // With no correct card left, the hint falls back to the character's holding point and warns.
    // The earlier call, with the apple still there, adds no warning, so the count is 1.
    EXPECT_EQ(s.logic->FingerStartPos(), s.logic->_aniTargetDragCardTrans->Position());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no correct card is left"), 1);
}

TEST(LearnAndIdentifyLogic, UnsetValuesAndAMissingAnimatorAreLoggedAndDoNothing) {
    Scene s;
    // The references are cleared one after another, so that each call meets its own gap:
    // Initialized without both correct lists, SpawnDragCards without the incorrect list and
    // PlayIntro without the category. Together they log the three errors counted below.
    s.logic->correctListValue.Reset(nullptr);
    s.logic->correctSecondListValue.Reset(nullptr);
    s.logic->Initialized();
    s.logic->incorrectListValue.Reset(nullptr);
    s.logic->SpawnDragCards();
    EXPECT_TRUE(s.Cards().empty());
    s.logic->categoryType.Reset(nullptr);
    s.logic->PlayIntro();
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "LearnAndIdentifyLogic"), 3);

    Scene noAnimator;
    // Only the character is switched off; the intro still switches on its group, so the search
    // finds no active animator there.
    noAnimator.characters->Find("Clothes/Clothes Face")->SetActive(false);
    noAnimator.category->SetValue("Clothes");
    noAnimator.logic->PlayIntro();
    EXPECT_FALSE(noAnimator.logic->currentAnimator);
    EXPECT_EQ(noAnimator.w.CountLog(engine::LogType::Error, "no active animator"), 1);
    // The warning names the trigger that could not be played, which is how it is found in the log.
    noAnimator.logic->PlayAnimatorByTriger("Eat"); // no character: a warning only
    EXPECT_EQ(noAnimator.w.CountLog(engine::LogType::Warning, "Eat"), 1);
}
