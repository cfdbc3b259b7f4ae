// Memory as a session plays it: the template launched with a unit of the course and played by taps,
// pairs found by the words the cards hold, until its task "Finished".
#include "activities/memory/MemoryCard.h"
#include "activities/memory/MemoryLogic.h"

#include "support/ActivityHarness.h"

#include "learning/service/LocalData.h"

#include "widgets/layout/GridLayout.h"

#include "foundation/values/StringValue.h"

#include "engine/image/Sprite.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

constexpr const char* kMemoryActivity = "cd3f0c5d-6128-5f1d-a142-846fce28000c";

struct Play : testing_support::ActivityHarness {
    MemoryLogic* logic = nullptr;

    /// Launches this activity's unit on a wide screen and waits for the play state.
    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        launcher().LaunchActivity(*ZestLib::GuidUtility::TryParse(kMemoryActivity), unit, {});
        if (!launcher().IsActivityRunning()) return false;
        world().Step();
        logic = Find("Logic")->GetComponent<MemoryLogic>();
        if (!world().StepUntil([&] { return !Cards().empty() && Cards().size() == static_cast<std::size_t>(logic->remainingCards); }, 10))
            return false;
        world().Steps(90); // the prompt's second before play
        return true;
    }

    std::vector<MemoryCard*> Cards() const {
        std::vector<MemoryCard*> out;
        for (auto& c : Find("Board")->Children())
            if (c->ActiveSelf()) out.push_back(c->GetComponent<MemoryCard>());
        return out;
    }
    /// The active cards by the word they hold.
    std::map<std::string, std::vector<MemoryCard*>> ByWord() const {
        std::map<std::string, std::vector<MemoryCard*>> out;
        for (auto* card : Cards()) out[card->Concept()->value.value_or("")].push_back(card);
        return out;
    }
    /// Taps and waits until the turn is over.
    void Turn(MemoryCard* a, MemoryCard* b) {
        Tap(a->Owner());
        Tap(b->Owner());
        ASSERT_TRUE(world().StepUntil([&] { return logic->TapCount() == 0; }, 10));
    }
    /// Nor warnings: a card whose animator lost its controller only warns, and then stands still.
    void ExpectNoErrors() {
        for (const auto& e : world().Log())
            EXPECT_TRUE(e.type != engine::LogType::Error && e.type != engine::LogType::Warning) << e.message;
    }
};

TEST(MemoryPlay, TheAnimalPairsArePlayedByTappingToTheStar) {
    Play p;
    auto* data = ZestLib::LocalData::Instance();
    data->Execute("insert into TrackedActivity (ActivityID) values (:ActivityID)", {{"ActivityID", std::string(kMemoryActivity)}});
    ASSERT_TRUE(p.Start(1));
    EXPECT_EQ(p.logic->remainingCards, 6);
    EXPECT_EQ(p.Find("Board")->GetComponent<ZestLib::GridLayout>()->columns, 3);
    auto pairs = p.ByWord();
    ASSERT_EQ(pairs.size(), 3u);
    for (auto& [word, cards] : pairs) {
        ASSERT_EQ(cards.size(), 2u) << word;
        // The two cards of a pair show the one picture.
        ASSERT_NE(cards[0]->Picture()->GetSprite(), nullptr);
        EXPECT_EQ(cards[0]->Picture()->GetSprite()->Name(), "Card_" + word);
        EXPECT_EQ(cards[1]->Picture()->GetSprite()->Name(), "Card_" + word);
    }
    // The cards lie apart on the board, within reach.
    for (auto* card : p.Cards()) EXPECT_LE(std::abs(card->Owner()->GetTransform()->Position().x), 4.5f);

    // Two different cards turn back; a second tap on the first card is no turn.
    MemoryCard* cat = pairs["cat"][0];
    MemoryCard* dog = pairs["dog"][0];
    p.Tap(cat->Owner());
    p.Tap(cat->Owner());
    EXPECT_EQ(p.logic->TapCount(), 1);
    p.Turn(cat, dog);
    EXPECT_EQ(p.logic->remainingCards, 6);
    EXPECT_EQ(p.Cards().size(), 6u);

    for (const char* word : {"cat", "dog", "frog"}) {
        SCOPED_TRACE(word);
        p.Turn(pairs[word][0], pairs[word][1]);
        EXPECT_EQ(p.logic->targetConcept, word);
        // The pair's word is said, and the cards played their turn-over.
        auto* said = p.Find("Sounds/Word")->GetComponent<engine::AudioSource>();
        ASSERT_TRUE(said->Clip());
        EXPECT_EQ(said->Clip()->Name(), std::string("Word_") + word);
        EXPECT_FALSE(pairs[word][0]->Owner()->ActiveSelf());
    }
    EXPECT_EQ(p.logic->remainingCards, 0);
    SceneObject* star = p.Find("Winning Card");
    ASSERT_TRUE(p.world().StepUntil([&] { return star->ActiveSelf(); }, 5));
    EXPECT_FALSE(p.Finished());
    p.Tap(star);
    ASSERT_TRUE(p.StepUntilFinished());

    // Each pair was answered under its encounter: one right result each on the device.
    const auto rows = data->WithReader("select EncounterID, Result from Progress where ActivityID = :A order by EncounterID",
                                       [](ZestLib::SqlReader& r) {
                                           std::vector<std::pair<std::string, double>> out;
                                           while (r.Read()) out.emplace_back(r.GetString(0), r.GetDouble(1));
                                           return out;
                                       },
                                       {{"A", std::string(kMemoryActivity)}});
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& [id, result] : rows) EXPECT_EQ(result, 1.0) << id;
    p.ExpectNoErrors();
}

TEST(MemoryPlay, TheSecondUnitLaysEightCardsInFourColumns) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_EQ(p.logic->remainingCards, 8);
    EXPECT_EQ(p.Find("Board")->GetComponent<ZestLib::GridLayout>()->columns, 4);
    auto pairs = p.ByWord();
    ASSERT_EQ(pairs.size(), 4u);
    for (auto& [word, cards] : pairs) p.Turn(cards[0], cards[1]);
    ASSERT_TRUE(p.world().StepUntil([&] { return p.Find("Winning Card")->ActiveSelf(); }, 5));
    p.Tap(p.Find("Winning Card"));
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

} // namespace
