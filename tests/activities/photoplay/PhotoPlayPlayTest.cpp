// Photo Play as a session plays it: the template launched with a unit of the course, each spoken word
// answered by tapping its card, until its task "Finished".
#include "activities/photoplay/PhotoPlayLogic.h"

#include "support/ActivityHarness.h"

#include "learning/service/LocalData.h"

#include "scripting/conditions/Task.h"
#include "scripting/statemachine/StateMachine.h"
#include "widgets/clickables/Clickable.h"

#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

constexpr const char* kPhotoPlayActivity = "cbd933dd-3cf3-5a55-8e25-0d15c3822fec";

struct Play : testing_support::ActivityHarness {
    PhotoPlayLogic* logic = nullptr;
    ZestLib::StateMachine* flow = nullptr;

    /// Launches the unit on a wide screen and waits until the first word is asked.
    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("PhotoPlay", unit)) return false;
        logic = Find("Logic")->GetComponent<PhotoPlayLogic>();
        flow = Find("Flow")->GetComponent<ZestLib::StateMachine>();
        return WaitForState("Listen");
    }
    bool WaitForState(const std::string& name) {
        return world().StepUntil([&] { return flow->ActiveStateName() == name; }, 15);
    }

    std::vector<SceneObject*> Cards() const {
        std::vector<SceneObject*> out;
        for (auto& c : Find("Cards")->Children()) out.push_back(c.get());
        return out;
    }
    static std::string WordOf(SceneObject* card) {
        return card->Find("Word")->GetComponent<ZestLib::StringValue>()->value.value_or("");
    }
    std::map<std::string, SceneObject*> ByWord() const {
        std::map<std::string, SceneObject*> out;
        for (auto* card : Cards()) out[WordOf(card)] = card;
        return out;
    }
    std::string Asked() const { return Find("Asked/Word")->GetComponent<ZestLib::StringValue>()->value.value_or(""); }
    std::string SaidClip() const {
        auto* said = Find("Asked/Sound")->GetComponent<engine::AudioSource>();
        return said->Clip() ? said->Clip()->Name() : "";
    }
    static SceneObject* Look(SceneObject* card) { return card->Find("Look"); }
    static float VeilAlpha(SceneObject* card) {
        return Look(card)->Find("Veil")->GetComponent<engine::SpriteRenderer>()->GetColor().a;
    }
    static bool Done(SceneObject* card) { return card->GetComponent<Task>()->IsComplete(); }
    static bool Clickable(SceneObject* card) { return card->GetComponent<ZestLib::Clickable>()->Enabled(); }

    /// Taps the card of the word asked and follows its photo to the spot and back to its place.
    void AnswerWith(SceneObject* card) {
        const engine::Vector3 home = card->GetTransform()->Position();
        Tap(card);
        EXPECT_TRUE(Done(card));
        EXPECT_EQ(logic->currentSelected.Get(), card->GetTransform());
        ASSERT_TRUE(world().StepUntil([&] { return (Look(card)->GetTransform()->Position() - Find("Photo Spot")->GetTransform()->Position()).Magnitude() < 0.01f; }, 5));
        // On its way it is drawn over the cards it passes, and they keep their places.
        EXPECT_EQ(Cards().back(), card);
        ASSERT_TRUE(world().StepUntil([&] { return VeilAlpha(card) == 0.0f; }, 5)); // the photo fades in
        // Back at its place, just in front of where it left (the depth step the fade-in gives).
        ASSERT_TRUE(world().StepUntil([&] { return (Look(card)->GetTransform()->Position() - home - engine::Vector3(0, 0, 0.1f)).Magnitude() < 0.01f; }, 5));
    }
    /// Nothing went wrong on the way: neither an error nor a warning was logged.
    void ExpectCleanLog() {
        std::string said;
        for (const auto& e : world().Log())
            if (e.type == engine::LogType::Error || e.type == engine::LogType::Warning) said += e.message + "\n";
        EXPECT_EQ(said, "");
    }
};

TEST(PhotoPlayPlay, EachSpokenWordIsAnsweredByItsCardToTheEnd) {
    Play p;
    auto* data = ZestLib::LocalData::Instance();
    data->Execute("insert into TrackedActivity (ActivityID) values (:ActivityID)", {{"ActivityID", std::string(kPhotoPlayActivity)}});
    ASSERT_TRUE(p.Start(1));

    // Four veiled photos in a row within reach, below the photo spot, on one of the backgrounds.
    auto cards = p.ByWord();
    ASSERT_EQ(cards.size(), 4u);
    std::set<float> xs;
    for (auto& [word, card] : cards) {
        const auto* photo = Play::Look(card)->Find("Photo")->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(photo->GetSprite(), nullptr) << word;
        EXPECT_EQ(photo->GetSprite()->Name(), "Card_" + word);
        const engine::Vector3 at = card->GetTransform()->Position();
        EXPECT_LE(std::abs(at.x), 4.5f - 0.75f) << word;
        EXPECT_GT(at.y, -5.0f + 0.9f) << word;
        EXPECT_LT(at.y + 0.9f, p.Find("Photo Spot")->GetTransform()->Position().y - 1.5f) << word;
        EXPECT_GT(Play::VeilAlpha(card), 0.5f);
        xs.insert(std::round(at.x * 10));
    }
    EXPECT_EQ(xs.size(), 4u);
    std::map<std::string, engine::Vector3> places;
    for (auto& [word, card] : cards) places[word] = card->GetTransform()->Position();
    const auto* bg = p.Find("Background")->GetComponent<engine::SpriteRenderer>()->GetSprite().get();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->Name() == "Meadow" || bg->Name() == "Seaside") << bg->Name();

    // The words come in the unit's order, each said aloud.
    std::vector<std::string> asked;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(p.WaitForState("Listen"));
        const std::string word = p.Asked();
        asked.push_back(word);
        EXPECT_EQ(p.SaidClip(), "Word_" + word);
        SceneObject* right = cards.at(word);
        if (round == 0) {
            // A wrong card wobbles and stays veiled; the word is said again.
            SceneObject* wrong = cards.at("frog");
            p.Tap(wrong);
            EXPECT_FALSE(Play::Done(wrong));
            EXPECT_TRUE(Play::Look(wrong)->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Wrong"));
            EXPECT_EQ(p.flow->ActiveStateName(), "Wrong");
            ASSERT_TRUE(p.WaitForState("Listen"));
            EXPECT_GT(Play::VeilAlpha(wrong), 0.5f);
        }
        if (round == 1) {
            // The finished card no longer answers.
            SceneObject* first = cards.at(asked[0]);
            EXPECT_FALSE(Play::Clickable(first));
            p.Tap(first);
            EXPECT_EQ(p.flow->ActiveStateName(), "Listen");
        }
        p.AnswerWith(right);
        EXPECT_EQ(Play::VeilAlpha(right), 0.0f);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"cat", "dog", "frog", "cow"}));
    for (auto& [word, card] : cards) EXPECT_EQ(card->GetTransform()->Position(), places[word]) << word;
    ASSERT_TRUE(p.StepUntilFinished());

    // One right result per word, and the one wrong tap counted against the first word.
    const auto rows = data->WithReader("select EncounterID, Result from Progress where ActivityID = :A",
                                       [](ZestLib::SqlReader& r) {
                                           std::map<std::string, std::vector<double>> out;
                                           while (r.Read()) out[r.GetString(0)].push_back(r.GetDouble(1));
                                           return out;
                                       },
                                       {{"A", std::string(kPhotoPlayActivity)}});
    ASSERT_EQ(rows.size(), 4u);
    int wrong = 0;
    for (const auto& [id, results] : rows) {
        EXPECT_EQ(results.back(), 1.0) << id;
        wrong += static_cast<int>(results.size()) - 1;
    }
    EXPECT_EQ(wrong, 1);
    p.ExpectCleanLog();
}

TEST(PhotoPlayPlay, TheSecondUnitAsksItsOwnWords) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    auto cards = p.ByWord();
    std::set<std::string> words;
    for (auto& [word, card] : cards) words.insert(word);
    EXPECT_EQ(words, (std::set<std::string>{"apple", "ball", "hat", "ship"}));
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(p.WaitForState("Listen"));
        p.AnswerWith(cards.at(p.Asked()));
    }
    EXPECT_TRUE(p.StepUntilFinished());
    p.ExpectCleanLog();
}

} // namespace
