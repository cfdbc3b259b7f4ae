// The word choices, the letter row's places and the letters opened one at a time, on a scene made in code.
#include "activities/seethesights/SeetheSightsLogic.h"

#include "widgets/clickables/Clickable.h"

#include "learning/encounters/Question.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Checks the logic's rules one at a time on a hand-made scene, calling its methods directly
// instead of playing the activity. Words turns plain strings into the JSON that the word list
// loads, and Scene wires a logic to that list, three choices, a letter row, its frame and an
// animator. The word index counts from one, so a test calls GoToNext to reach the first word and
// then SetSelectWords to make it the target; the row's place and the animator's number follow from
// that target's length.
std::string Words(const std::vector<std::string>& words) {
    std::string json = "[";
    for (const auto& w : words) {
        // A size above 1 means something already follows the opening bracket, so commas fall only
        // between entries. The words go in unescaped and must hold no quotes or backslashes.
        if (json.size() > 1) json += ",";
        json += R"({"wordText": ")" + w + R"(", "wordAudio": {"$type": "ZestLib.AudioValue", "resource": "Word_)" + w +
                R"(", "lazyLoad": true}})";
    }
    return json + "]";
}

struct Scene {
    testing_support::TestWorld w;
    SeetheSightsLogic* logic = nullptr;
    ZestLib::ListValue* words = nullptr;
    ZestLib::Question* question = nullptr;
    ZestLib::AudioValue* target = nullptr;
    std::vector<ZestLib::StringValue*> texts;
    std::vector<ZestLib::AudioValue*> audio;
    SceneObject* letters = nullptr;
    SceneObject* box = nullptr;
    engine::Animator* animator = nullptr;

    Scene() {
        words = w.Create("Words")->AddComponent<ZestLib::ListValue>();
        question = w.Create("Question")->AddComponent<ZestLib::Question>();
        target = w.Create("Target")->AddComponent<ZestLib::AudioValue>();
        letters = w.Create("Letters");
        // A starting place that no placed row uses, so a row the logic leaves alone can be
        // recognised by its 5.
        letters->GetTransform()->SetPosition({5, 5, 0});
        // All six letters start disabled, so OpenLetters counts just those the logic has opened.
        for (int i = 0; i < 6; ++i) {
            auto* c = w.Create("Letter" + std::to_string(i), letters)->AddComponent<ZestLib::Clickable>();
            c->SetEnabled(false);
        }
        box = w.Create("Box");
        animator = w.Create("Anim")->AddComponent<engine::Animator>();
        // The animator needs a controller that declares LetterNum, the parameter the tests read
        // back after SetAnimatorInteger.
        animator->SetRuntimeAnimatorController(engine::AnimatorController::FromJson(
            R"({"name": "Row", "parameters": [{"name": "LetterNum", "type": "Int"}], "states": [{"name": "Shown", "length": 1}]})"));
        logic = w.Create("Logic")->AddComponent<SeetheSightsLogic>();
        // Texts and sounds are appended in the same pass, so one index means the same choice in
        // both of the logic's lists.
        for (int i = 0; i < 3; ++i) {
            auto* choice = w.Create("Choice" + std::to_string(i));
            texts.push_back(choice->AddComponent<ZestLib::StringValue>());
            audio.push_back(w.Create("Audio", choice)->AddComponent<ZestLib::AudioValue>());
            logic->SelectWordStringList.emplace_back(texts.back());
            logic->SelectWordAudioList.emplace_back(audio.back());
        }
        logic->Words = words;
        logic->SelectWordQuestion = question;
        logic->TargetWordAudio = target;
        logic->Letters = letters->GetTransform();
        logic->LetterBox = box->GetTransform();
        logic->SeeTheSightsAnim = animator;
        // Stepped only after the references are set, so whatever the logic does in its first frame
        // finds them in place.
        w.Step();
    }

    // An unset value reads as "<null>", which keeps it apart from the empty string expected of a
    // cleared choice.
    std::string Choice(int i) const { return texts[static_cast<std::size_t>(i)]->value.value_or("<null>"); }
    ZestLib::Clickable* Letter(int i) const { return letters->GetChild(i)->GetComponent<ZestLib::Clickable>(); }
    int OpenLetters() const {
        int n = 0;
        for (int i = 0; i < letters->ChildCount(); ++i) n += Letter(i)->Enabled() ? 1 : 0;
        return n;
    }
    // Raises the click event directly, without pointer input or a frame in between, so one letter
    // can be tapped twice in a row.
    void Tap(int i) { Letter(i)->onClick.Invoke(letters->GetChild(i)); }
};

} // namespace

TEST(SeetheSightsLogic, TheLetterRowAndItsFrameGoWhereTheWordsLengthSays) {
    struct Case {
        const char* word;
        float lettersX;
        float boxX, boxScale;
    };
    // Lengths share places in pairs: 1 and 2 letters put the row at 0.45, 3 and 4 at 0.58, 5 and 6
    // at 0.19. Seven letters also shift the frame to 0.63 and widen it to 1.15. For eight the row
    // stays where it was, while the frame still gets its usual place.
    for (const Case& c : {Case{"a", 0.45f, 0.19f, 1}, Case{"at", 0.45f, 0.19f, 1}, Case{"cat", 0.58f, 0.19f, 1},
                          Case{"frog", 0.58f, 0.19f, 1}, Case{"house", 0.19f, 0.19f, 1}, Case{"jumped", 0.19f, 0.19f, 1},
                          Case{"because", 0.6f, 0.63f, 1.15f}, Case{"together", 5, 0.19f, 1}}) {
        SCOPED_TRACE(c.word);
        // A new scene for each case, because the eight-letter case depends on a row that no
        // earlier word has moved.
        Scene s;
        s.words->LoadText(Words({c.word}));
        // The order matters: GoToNext takes the index from 0 to 1, SetSelectWords makes word 1 the
        // target, and only then is there a length to place the letters by.
        s.logic->GoToNext();
        s.logic->SetSelectWords();
        // Starts from a wrong scale, so the check below proves that all three axes are written,
        // even when the result is 1.
        s.box->GetTransform()->SetLocalScale({2, 2, 2});
        s.logic->SetLettersPosition();
        const auto letters = s.letters->GetTransform()->Position();
        EXPECT_FLOAT_EQ(letters.x, c.lettersX);
        // An expected x of 5 marks the untouched row, whose y must then be 5 as well.
        EXPECT_FLOAT_EQ(letters.y, c.lettersX == 5 ? 5 : -0.76f);
        EXPECT_FLOAT_EQ(s.box->GetTransform()->Position().x, c.boxX);
        EXPECT_FLOAT_EQ(s.box->GetTransform()->Position().y, -0.69f);
        EXPECT_EQ(s.box->GetTransform()->LocalScale(), (engine::Vector3{c.boxScale, 1, 1}));
        // False sends the word's length to the animator, for example 3 for "cat"; true sets the
        // number back to 0.
        s.logic->SetAnimatorInteger(false);
        EXPECT_EQ(s.animator->GetInteger("LetterNum"), static_cast<int>(std::string(c.word).size()));
        s.logic->SetAnimatorInteger(true);
        EXPECT_EQ(s.animator->GetInteger("LetterNum"), 0);
    }
}

TEST(SeetheSightsLogic, IsFinishedHoldsUntilTheIndexPassesTheLastWord) {
    Scene s;
    s.words->LoadText(Words({"cat", "dog", "sun"}));
    for (int index = 0; index <= 5; ++index) {
        s.logic->SetSelectWordIndex(index);
        // With three words the result is true for indexes 0 to 3 and false for 4 and 5, so callers
        // must read true as "not yet past the last word".
        EXPECT_EQ(s.logic->IsFinished(), index <= 3) << index;
    }
}

TEST(SeetheSightsLogic, ChoiceZeroIsTheWordAndTheOthersAreTwoDifferentOnes) {
    const std::vector<std::string> all{"cat", "dog", "sun", "hat", "pig"};
    Scene s;
    s.words->LoadText(Words(all));
    std::set<std::string> seenSecond;
    // The other choices are drawn at random; twenty fixed seeds make the draws varied yet
    // repeatable.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        // Back before the first word, so that the n-th GoToNext below lands on word n, stored at n
        // - 1.
        s.logic->SetSelectWordIndex(0);
        for (int n = 1; n <= 5; ++n) {
            s.logic->GoToNext();
            s.logic->SetSelectWords();
            const std::string word = all[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(s.Choice(0), word);
            EXPECT_EQ(s.audio[0]->resource, "Word_" + word);
            EXPECT_EQ(s.target->resource, "Word_" + word);
            EXPECT_EQ(s.question->correctConcept, word);
            EXPECT_NE(s.Choice(1), word);
            EXPECT_NE(s.Choice(2), word);
            EXPECT_NE(s.Choice(1), s.Choice(2));
            EXPECT_EQ(s.audio[1]->resource, "Word_" + s.Choice(1));
            // Only draws for "cat" are collected, which leaves dog, sun, hat and pig as the four
            // possible values.
            if (n == 1) seenSecond.insert(s.Choice(1));
        }
    }
    EXPECT_EQ(seenSecond.size(), 4u); // every other word is drawn
}

TEST(SeetheSightsLogic, FewWordsClearTheChoicesLeftAndAWrongIndexDoesNothing) {
    Scene s;
    s.words->LoadText(Words({"cat", "dog"}));
    s.logic->GoToNext();
    s.logic->SetSelectWords();
    EXPECT_EQ(s.Choice(0), "cat");
    EXPECT_EQ(s.Choice(1), "dog");
    // Two words leave one other to offer, so the third choice is emptied, text and sound alike,
    // and a single error is logged.
    EXPECT_EQ(s.Choice(2), "");
    EXPECT_EQ(s.audio[2]->resource, "");
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "too few words"), 1);
    // For two words the valid indexes are 1 and 2, so 0 and 3 lie just outside. Each logs one
    // error and leaves "cat" from the earlier call in place.
    for (int index : {0, 3}) {
        s.logic->SetSelectWordIndex(index);
        s.logic->SetSelectWords();
        EXPECT_EQ(s.Choice(0), "cat") << index;
    }
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "is not among"), 2);
}

TEST(SeetheSightsLogic, LettersOpenOneAtATimeAndASecondWordStartsAfresh) {
    Scene s;
    s.words->LoadText(Words({"cat", "dog", "sun"}));
    s.logic->MakeLettersClickable(0);
    EXPECT_EQ(s.OpenLetters(), 1);
    EXPECT_EQ(s.logic->LetterPosition.Get(), s.Letter(0)->Owner()->GetTransform());
    s.Tap(0);
    s.Tap(0); // a tapped letter stays open and opens nothing more
    // Letter 0 and letter 1 are open; had the second tap counted, there would be three.
    EXPECT_EQ(s.OpenLetters(), 2);
    s.Tap(1);
    EXPECT_EQ(s.OpenLetters(), 3);
    EXPECT_EQ(s.logic->LetterPosition.Get(), s.Letter(2)->Owner()->GetTransform());

    // Closes the row by hand, as a new word would need it, while the first round's taps have
    // already reached letter 2.
    for (int i = 0; i < 6; ++i) s.Letter(i)->SetEnabled(false);
    s.logic->MakeLettersClickable(0);
    s.Tap(0);
    // Anything left over from the first round that still reacted to this tap would open more than
    // letter 1 or move LetterPosition elsewhere.
    EXPECT_EQ(s.OpenLetters(), 2);
    EXPECT_EQ(s.logic->LetterPosition.Get(), s.Letter(1)->Owner()->GetTransform());
    // The tap on letter 5 has no next letter to open and must pass without a warning.
    for (int i = 1; i < 6; ++i) s.Tap(i);
    EXPECT_EQ(s.OpenLetters(), 6);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning), 0);
}
