// The pairs game on a small scene made in code: cards with the seven children the logic reads, two
// layouts, and the operations called as the template's flow calls them.
#include "activities/memory/MemoryCard.h"
#include "activities/memory/MemoryLogic.h"
#include "activities/memory/WinningStateCard.h"

#include "widgets/layout/GridLayout.h"

#include "scripting/conditions/Block.h"

#include "foundation/values/GuidValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/animation/Animator.h"
#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/transform/Transform.h"

#include "activities/TriggerController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::SceneObject;

namespace {

// The parse result is dereferenced unchecked while the program starts, so the text must stay a
// valid id or no test here gets to run.
const ZestLib::Guid kCatEncounter = *ZestLib::GuidUtility::TryParse("c1000000-0000-0000-0000-0000000000ca");

// One world with the logic, two grid layouts and the sprites that cards share. The members are set
// up in order, with w first, and the tests drive the logic directly by calling its operations in
// the order of a turn: click, click, compare, then either highlight, fade and disable, or flip
// back.
struct Scene {
    testing_support::TestWorld w;
    MemoryLogic* logic = nullptr;
    ZestLib::GridLayout *top = nullptr, *bottom = nullptr;
    // The triggers the tests read back through Triggered, all on one controller that every card
    // shares.
    std::shared_ptr<const engine::AnimatorController> triggers = activities_test::TriggerController({"forward", "correct", "back", "fadeout", "CardClickedTrigger"});
    std::shared_ptr<engine::Sprite> cat = engine::Resources::Load<engine::Sprite>("Card_cat");
    std::shared_ptr<engine::Sprite> dog = engine::Resources::Load<engine::Sprite>("Card_dog");

    Scene() {
        logic = w.Create("Logic")->AddComponent<MemoryLogic>();
        top = w.Create("Top")->AddComponent<ZestLib::GridLayout>();
        bottom = w.Create("Bottom")->AddComponent<ZestLib::GridLayout>();
        // Both layouts start at one column, so a 3 or 4 found later can only come from
        // SetCardCount.
        top->columns = bottom->columns = 1;
        logic->gridLayouts = {top, bottom};
    }

    /// A card as the template makes it: a block with "EncounterID", children 3, 5 and 6 by position.
    MemoryCard* Card(const std::string& word, std::shared_ptr<engine::Sprite> sprite, int children = 7) {
        SceneObject* o = w.Create("Card " + word);
        // The sibling index gives each card its own x, so a stored start position can be told from
        // that of another card.
        o->GetTransform()->SetPosition({static_cast<float>(o->GetTransform()->GetSiblingIndex()), 1, 0});
        auto* animator = o->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(triggers);
        auto* values = o->AddComponent<ZestLib::TupleValue>();
        auto* block = o->AddComponent<ZestLib::Block>();
        block->parameters = values;
        for (int i = 0; i < children; ++i) {
            SceneObject* child = w.Create("Child " + std::to_string(i), o);
            if (i == MemoryCard::kPictureChild) child->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
            if (i == MemoryCard::kAudioChild) child->AddComponent<ZestLib::AudioValue>()->resource = "Word_" + word;
            if (i == MemoryCard::kConceptChild) child->AddComponent<ZestLib::StringValue>()->SetValue(word);
        }
        // Made after the numbered children, so it does not shift the positions the logic reads. It
        // still counts as a child: a card asked for with 5 has 6. Only the word "cat" gets the
        // known encounter; "kitten" and "cat too" get an empty one, which shows whose encounter a
        // match took.
        w.Create("EncounterID", o)->AddComponent<ZestLib::GuidValue>()->SetValue(word == "cat" ? ZestLib::StringyGuid(kCatEncounter) : ZestLib::StringyGuid{});
        auto* card = o->AddComponent<MemoryCard>();
        card->cardBlock = block;
        card->memoryLogic = logic;
        w.Step(); // Start finds the animator
        return card;
    }

    // Reads a trigger as a bool, set while it is pending. It needs the animator that Start finds,
    // which is why Card steps the world before returning.
    static bool Triggered(MemoryCard* card, const char* trigger) { return card->animator->GetBool(trigger); }
};

TEST(MemoryLogic, ColumnsAreHalfTheCardsUpToFourAndNeverNone) {
    struct Case {
        int cards;
        int columns;
        bool warned;
    };
    // Half the cards, held between 1 and 4: 10 gives 5, cut to 4; 6 gives 3; 2 gives 1; 16 gives
    // 8, cut to 4. A single card halves to 0, which is raised to 1 with a warning. Two cards also
    // end at 1, but without one.
    for (const Case c : {Case{10, 4, false}, Case{6, 3, false}, Case{2, 1, false}, Case{1, 1, true}, Case{16, 4, false}}) {
        SCOPED_TRACE(c.cards);
        Scene s;
        auto* set = s.w.Create("Set")->AddComponent<ZestLib::ListValue>();
        std::vector<std::string> items(static_cast<std::size_t>(c.cards), "x");
        for (int i = 0; i < c.cards; ++i) items[static_cast<std::size_t>(i)] = "card" + std::to_string(i);
        set->SetFromStringList(items);
        s.logic->SetCardCount(set);
        EXPECT_EQ(s.logic->remainingCards, c.cards);
        EXPECT_EQ(s.top->columns, c.columns);
        EXPECT_EQ(s.bottom->columns, c.columns);
        EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "too few"), c.warned ? 1 : 0);
    }
}

TEST(MemoryLogic, TwoEqualPicturesMatchWithTheFirstCardsConceptRecordingAndEncounter) {
    Scene s;
    // Set by hand so that the count after the pair leaves, 4 - 2 = 2, does not depend on the
    // default.
    s.logic->remainingCards = 4;
    MemoryCard* first = s.Card("cat", s.cat);
    // Same sprite but another word and encounter: the picture alone decides the match, and the
    // checks on concept, recording and encounter can tell the first card from the second.
    MemoryCard* second = s.Card("kitten", s.cat);

    s.logic->OnClickCard(first);
    EXPECT_TRUE(s.logic->isFirstClick);
    EXPECT_FALSE(s.logic->isSecondClick);
    EXPECT_TRUE(Scene::Triggered(first, "forward"));
    EXPECT_EQ(s.logic->firstCardTransform.Get(), first->Owner()->GetTransform());
    EXPECT_EQ(s.logic->firstCardStartPos, first->Owner()->GetTransform()->Position());
    s.logic->OnClickCard(second);
    EXPECT_TRUE(s.logic->isSecondClick);
    EXPECT_EQ(s.logic->secondCardAnimator.Get(), second->animator.Get());
    EXPECT_EQ(s.logic->TapCount(), 2);

    // Comparing comes after the second click, since it works on the two cards the clicks stored.
    s.logic->CompareCards();
    EXPECT_FALSE(s.logic->isNotMatch);
    EXPECT_EQ(s.logic->targetConcept, "cat");
    EXPECT_EQ(s.logic->targetAudio, "Word_cat");
    EXPECT_EQ(s.logic->encounterID, kCatEncounter);

    s.logic->HighlightCards();
    s.logic->FadeOut();
    for (MemoryCard* card : {first, second}) {
        EXPECT_TRUE(Scene::Triggered(card, "correct"));
        EXPECT_TRUE(Scene::Triggered(card, "fadeout"));
    }
    // The pair is taken off the count before DisableTargetCards hides it.
    EXPECT_EQ(s.logic->remainingCards, 2);
    s.logic->DisableTargetCards();
    EXPECT_FALSE(first->Owner()->ActiveSelf());
    EXPECT_FALSE(second->Owner()->ActiveSelf());

    // A new turn.
    s.logic->ResetGlobalVariablesToDefault();
    EXPECT_EQ(s.logic->TapCount(), 0);
    EXPECT_FALSE(s.logic->isFirstClick || s.logic->isSecondClick);
    EXPECT_EQ(s.logic->FirstCard(), nullptr);
    EXPECT_EQ(s.logic->SecondCard(), nullptr);
    for (const auto& e : s.w.Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}

TEST(MemoryLogic, DifferentPicturesFlipBackAndATurnTakesTwoCardsOnly) {
    Scene s;
    MemoryCard* cat = s.Card("cat", s.cat);
    MemoryCard* dog = s.Card("dog", s.dog);
    // This card would match the first, so taking it in place of the dog would turn the mismatch
    // into a pair.
    MemoryCard* third = s.Card("cat too", s.cat);

    s.logic->OnClickCard(cat);
    s.logic->OnClickCard(cat); // the first card again is no second card
    EXPECT_EQ(s.logic->TapCount(), 1);
    EXPECT_FALSE(s.logic->isSecondClick);
    s.logic->OnClickCard(dog);
    s.logic->OnClickCard(third); // past two taps
    EXPECT_EQ(s.logic->SecondCard(), dog);
    EXPECT_FALSE(Scene::Triggered(third, "forward"));

    // Cleared by hand, so the true below can only have been set by CompareCards.
    s.logic->isNotMatch = false;
    s.logic->CompareCards();
    EXPECT_TRUE(s.logic->isNotMatch);
    EXPECT_TRUE(s.logic->targetConcept.empty());
    s.logic->FlipBack();
    EXPECT_TRUE(Scene::Triggered(cat, "back"));
    EXPECT_TRUE(Scene::Triggered(dog, "back"));
    // A mismatch takes no cards away: the count keeps its starting value of 8.
    EXPECT_EQ(s.logic->remainingCards, 8);
}

TEST(MemoryLogic, WithoutBothCardsTheThreeOperationsLogTheirErrors) {
    Scene s;
    MemoryCard* cat = s.Card("cat", s.cat);
    // One click only, so there is a first card but no second, and every operation below meets half
    // a turn.
    s.logic->OnClickCard(cat);
    s.logic->CompareCards();
    s.logic->FadeOut();
    s.logic->DisableTargetCards();
    s.logic->HighlightCards();
    s.logic->FlipBack();
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "ComparedCards Method Failed"), 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "FadeOut Failed"), 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "DisableCards Failed"), 1);
    // The total proves that HighlightCards and FlipBack log nothing: the three errors are those
    // already counted above.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 3);
    // A failed FadeOut must not lower the count, or the game would end with cards still on the
    // table. The one card that was clicked also stays active and gets no trigger.
    EXPECT_EQ(s.logic->remainingCards, 8);
    EXPECT_TRUE(cat->Owner()->ActiveSelf());
    EXPECT_FALSE(Scene::Triggered(cat, "correct") || Scene::Triggered(cat, "back"));
}

TEST(MemoryLogic, ACardWithoutItsSevenChildrenIsNoMatch) {
    Scene s;
    MemoryCard* whole = s.Card("cat", s.cat);
    // Word and sprite equal those of the whole card, so the missing children are what prevents the
    // match. With its "EncounterID" this card has 6, one below the 7 needed; asking for 6 would
    // reach 7 and miss the case.
    MemoryCard* short_ = s.Card("cat", s.cat, 5);
    s.logic->OnClickCard(whole);
    s.logic->OnClickCard(short_);
    s.logic->isNotMatch = false;
    s.logic->CompareCards();
    EXPECT_TRUE(s.logic->isNotMatch);
    // Exactly one error: the whole card is not reported along with the short one.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "fewer than 7 children"), 1);
}

TEST(MemoryLogic, TheWinningCardTakesItsTrigger) {
    Scene s;
    SceneObject* o = s.w.Create("Winning Card");
    auto* card = o->AddComponent<WinningStateCard>();
    // The animator is assigned here directly, so unlike a card made by Card this one needs no
    // world step before its click.
    card->animator = o->AddComponent<engine::Animator>();
    card->animator->SetRuntimeAnimatorController(s.triggers);
    card->memoryLogic = s.logic;
    card->OnClick();
    EXPECT_TRUE(card->animator->GetBool("CardClickedTrigger"));
}

} // namespace
