// The letters dealt onto the answer card and the recording's prefix, on a scene made in code.
#include "activities/basketcase/BasketCaseLogic.h"

#include "behaviours/setters/TextSetter.h"

#include "learning/encounters/Question.h"

#include "scripting/bindings/TextConverters.h"

#include "foundation/values/StringValue.h"

#include "engine/core/Random.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Builds a target letter, a row of letter values and a basket whose answer card has one text face
// for capitals and one for small letters, all wired to one BasketCaseLogic. A test sets the target
// and calls Deal, which makes the logic fill the row with neighbours and put one letter on the
// card. The tests then read the row, the card, the faces or the log. The number of letter values
// can be changed to see how dealing copes with a short row.
struct Scene {
    testing_support::TestWorld w;
    BasketCaseLogic* logic = nullptr;
    ZestLib::StringValue* target = nullptr;
    SceneObject* root = nullptr;
    ZestLib::StringValue* card = nullptr;
    engine::TextMesh *capital = nullptr, *small = nullptr;

    explicit Scene(int letterValues = 3) {
        auto* content = w.Create("Content");
        target = w.Create("Target", content)->AddComponent<ZestLib::StringValue>();
        root = w.Create("Distractors", content);
        for (int i = 0; i < letterValues; ++i) w.Create("Letter" + std::to_string(i), root)->AddComponent<ZestLib::StringValue>();
        auto* basket = w.Create("Basket");
        auto* answerObject = w.Create("Answer", basket);
        card = answerObject->AddComponent<ZestLib::StringValue>();
        auto* answer = answerObject->AddComponent<ZestLib::Answer>();
        capital = Face(basket, "Capital");
        small = Face(basket, "Small");
        logic = w.Create("Logic")->AddComponent<BasketCaseLogic>();
        logic->distractorsRoot = root->GetTransform();
        logic->distractorAnswer = answer;
        w.Step();
    }
    engine::TextMesh* Face(SceneObject* parent, const char* name) {
        auto* face = w.Create(name, parent);
        auto* text = face->AddComponent<engine::TextMesh>();
        // With the case left unchanged a face shows the letter exactly as dealt, so a letter on
        // the wrong face can't be hidden by a conversion.
        face->AddComponent<TextSetter>()->caseOptions = CaseOptions::Unchanged;
        return text;
    }
    std::vector<std::string> Neighbours() const {
        std::vector<std::string> out;
        for (int i = 0; i < root->ChildCount(); ++i) out.push_back(root->GetChild(i)->GetComponent<ZestLib::StringValue>()->value.value_or(""));
        return out;
    }
    // The logic returns nothing here; the dealt letter is read back from the answer card's value.
    std::string Deal() {
        logic->RandomCurrentDistractor();
        return card->value.value_or("");
    }
};

} // namespace

TEST(BasketCaseLogic, TheNeighboursAreTheThreeLettersAfterTheTarget) {
    struct Case {
        const char* target;
        std::vector<std::string> neighbours;
    };
    // The alphabet wraps round and keeps its case, so "y" gives z, a, b. A target that is no
    // letter gives "B" three times, and only the empty one also logs a warning.
    for (const Case& c : {Case{"y", {"z", "a", "b"}}, Case{"Y", {"Z", "A", "B"}}, Case{"m", {"n", "o", "p"}},
                          Case{"7", {"B", "B", "B"}}, Case{"", {"B", "B", "B"}}}) {
        SCOPED_TRACE(c.target);
        Scene s;
        s.target->SetValue(c.target);
        // The row is filled by dealing, so one deal must come before the neighbours are read.
        s.Deal();
        EXPECT_EQ(s.Neighbours(), c.neighbours);
        EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "target letter is empty"), std::string(c.target).empty() ? 1 : 0);
    }
}

TEST(BasketCaseLogic, EveryBatchOfFiveHoldsTheTargetTwiceAndEachNeighbourOnce) {
    Scene s;
    s.target->SetValue("y");
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        // Each seed deals fifteen letters, which is three full batches, so the next seed starts on
        // a fresh batch.
        engine::Random::InitState(seed);
        for (int batch = 0; batch < 3; ++batch) {
            std::map<std::string, int> dealt;
            for (int i = 0; i < 5; ++i) ++dealt[s.Deal()];
            EXPECT_EQ(dealt, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"y", 2}, {"z", 1}})) << seed << " " << batch;
        }
    }
}

TEST(BasketCaseLogic, ACapitalShowsOnTheCapitalFaceAndASmallLetterOnTheSmallOne) {
    for (const char* letter : {"Y", "y"}) {
        SCOPED_TRACE(letter);
        Scene s;
        s.target->SetValue(letter);
        const std::string dealt = s.Deal();
        // The dealt letter may be the target or a neighbour, so the expected face is worked out
        // from the letter itself.
        const bool isCapital = dealt[0] >= 'A' && dealt[0] <= 'Z';
        EXPECT_EQ(s.capital->GetText(), isCapital ? dealt : "");
        EXPECT_EQ(s.small->GetText(), isCapital ? "" : dealt);
    }
}

// Two neighbours and the target twice make a batch of four. The shortage is logged once, not at
// each deal.
TEST(BasketCaseLogic, FewerLetterValuesDealWhatExists) {
    Scene s(2);
    s.target->SetValue("c");
    std::map<std::string, int> dealt;
    for (int i = 0; i < 4; ++i) ++dealt[s.Deal()];
    EXPECT_EQ(dealt, (std::map<std::string, int>{{"c", 2}, {"d", 1}, {"e", 1}}));
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "2 letter values"), 1);
}

TEST(BasketCaseLogic, TheRecordingPrefixFollowsTheConceptsCase) {
    Scene s;
    auto* appender = s.w.Create("Prefix")->AddComponent<ZestLib::ConvertStringAppender>();
    s.logic->targetAudioNamePrefix = appender;
    // The trailing underscore is needed because concept is a keyword from C++20 on.
    auto* concept_ = s.w.Create("Concept")->AddComponent<ZestLib::StringValue>();
    // An empty text counts as small. The same appender is used throughout, so each call must
    // overwrite the prefix of the one before.
    for (auto [text, prefix] : {std::pair{"B", "capital_"}, std::pair{"b", "small_"}, std::pair{"", "small_"}}) {
        concept_->SetValue(text);
        s.logic->GetTargetAudio(concept_);
        EXPECT_EQ(appender->prefix, prefix) << text;
    }
}
