// The sounds game's pictures, hint, coloured letters and prompt choice, and the practice panel's checks,
// on small scenes made in code.
#include "activities/firstandlastsound/FirstAndLastSound.h"
#include "activities/firstandlastsound/FirstAndLastSoundsIntro.h"

#include "scripting/bindings/Binding.h"

#include "foundation/values/ListIterator.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/Text.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Checks the sounds game and its practice panel by calling their methods on hand-built objects. In
// Scene, Pictures builds the object tree that LoadContent collects, and Hints reads back which
// sparkles play, so a test can compare the whole row at once. IntroScene serves the panel:
// LetterList puts the letter iterator on its first item, and PromptBinding supplies a binding
// whose refresh changes the prompt text. Question data is written as JSON and turned into value
// objects, and results are read from texts, prompt names, active flags and the log.
struct Scene {
    testing_support::TestWorld w;
    SceneObject* root = w.Create("FirstAndLastSound");
    FirstAndLastSound* game = root->AddComponent<FirstAndLastSound>();
    std::vector<SceneObject*> backgrounds; // correct ones first

    /// Pictures with "Background/HintSparkles" under each of the two pictures objects.
    void Pictures(int correct, int incorrect) {
        // The inner calls run first: Canvas under the root, then BG, then Pictures. The whole tree
        // has to stand before LoadContent at the end, which collects the pictures from it.
        SceneObject* pictures = w.Create("Pictures", w.Create("BG", w.Create("Canvas", root)));
        for (auto [name, count] : {std::pair{"CorrectPictures", correct}, std::pair{"IncorrectPictures", incorrect}}) {
            SceneObject* parent = w.Create(name, pictures);
            for (int i = 0; i < count; ++i) {
                SceneObject* background = w.Create("Background", w.Create("Picture" + std::to_string(i), parent));
                // Stopped and cleared, so a sparkle found playing later was started by the hint.
                w.Create("HintSparkles", background)->AddComponent<engine::ParticleSystem>()->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
                backgrounds.push_back(background);
            }
        }
        game->LoadContent();
    }
    static bool Playing(SceneObject* background) { return background->Find("HintSparkles")->GetComponent<engine::ParticleSystem>()->IsPlaying(); }
    /// Which hints play, in picture order.
    std::vector<bool> Hints() const {
        // After Pictures(3, 3), entries 0 to 2 are the correct pictures and 3 to 5 the incorrect
        // ones.
        std::vector<bool> out;
        for (auto* b : backgrounds) out.push_back(Playing(b));
        return out;
    }
};

TEST(FirstAndLastSound, TheDigraphIsColouredAtItsFirstPlaceOrTheTextStays) {
    struct Case {
        const char* digraph;
        const char* word;
        // Only the first occurrence is wrapped, so the second "sh" of "shush" stays plain; in
        // "fish" the letters start at index 2 and "fi" stays before the tag. The empty digraph is
        // a case of its own because std::string finds an empty string at position 0, which could
        // put an empty tag pair in front of "cat".
        const char* expected;
    } cases[] = {
        {"sh", "fish", "fi<color=#FF0000>sh</color>"},
        {"sh", "ship", "<color=#FF0000>sh</color>ip"},
        {"sh", "shush", "<color=#FF0000>sh</color>ush"},
        {"sh", "cat", "cat"},
        {"", "cat", "cat"},
    };
    Scene s;
    auto* letters = s.w.Create("Letters")->AddComponent<engine::Text>();
    auto* word = s.w.Create("Word")->AddComponent<engine::Text>();
    s.game->currentDigraphs = letters;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digraph) + " in " + c.word);
        letters->SetText(c.digraph);
        // HighlightDigraphs rewrites the text in place, so each case sets the word afresh, without
        // the tags of the case before.
        word->SetText(c.word);
        s.game->HighlightDigraphs(word);
        EXPECT_EQ(word->GetText(), c.expected);
    }
}

TEST(FirstAndLastSound, ThePromptIsNamedByWhereTheLettersStandInTheWord) {
    struct Case {
        engine::Json params;
        // The first target word decides. In "lunch" the letters stand last, in "pocket" neither
        // first nor last, and for "chin" followed by "lunch" the start of "chin" counts.
        const char* expected;
    } cases[] = {
        {{{"Letter", "ch"}, {"Targets", {{{"Word", "lunch"}}}}}, "FindWordsLastSound_prompt"},
        {{{"Letter", "ck"}, {"Targets", {{{"Word", "pocket"}}}}}, "Prompt_FindWordsMiddleSound"},
        {{{"Letter", "ch"}, {"Targets", {{{"Word", "chin"}}, {{"Word", "lunch"}}}}}, "FindWordsFirstSound_prompt"},
        // A single letter keeps the scene's prompt; so does a question without its word.
        {{{"Letter", "b"}, {"Targets", {{{"Word", "bat"}}}}}, "Scene_prompt"},
        {{{"Letter", "ch"}}, "Scene_prompt"},
        {{{"Letter", "ch"}, {"Targets", engine::Json::array()}}, "Scene_prompt"},
    };
    Scene s;
    auto* prompt = s.w.Create("Prompt")->AddComponent<ZestLib::AudioValue>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        auto* params = ZestLib::ValueBase::Create(s.w.world(), c.params, true, "Params");
        s.game->currentParams = dynamic_cast<ZestLib::TupleValue*>(params);
        // Put back for each case, so a prompt that was left alone can be told from one chosen by
        // the case before.
        prompt->resource = "Scene_prompt";
        s.game->SetPromptAudio(prompt);
        EXPECT_EQ(prompt->resource.value_or(""), c.expected);
    }
    // Two cases lack a word, one without Targets and one with an empty list. The single letter
    // keeps its prompt without a warning.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no Targets word"), 2);
}

TEST(FirstAndLastSound, TheTapHintPlaysOnceOnTheFirstActivePictureCorrectBeforeIncorrect) {
    {
        Scene s;
        s.Pictures(3, 3);
        s.game->PlayTapHint();
        EXPECT_EQ(s.Hints(), (std::vector<bool>{true, false, false, false, false, false}));
    }
    {
        Scene s;
        s.Pictures(3, 3);
        // With entries 0 to 3 off, the first picture still active is entry 4, the second incorrect
        // one.
        for (int i : {0, 1, 2, 3}) s.backgrounds[static_cast<std::size_t>(i)]->SetActive(false);
        s.game->PlayTapHint();
        EXPECT_EQ(s.Hints(), (std::vector<bool>{false, false, false, false, true, false}));
    }
    {
        Scene s;
        s.Pictures(3, 3);
        for (auto* b : s.backgrounds) b->SetActive(false);
        s.game->PlayTapHint();
        EXPECT_EQ(s.Hints(), std::vector<bool>(6, false));
    }
}

TEST(FirstAndLastSound, FewerPicturesFillWhatExistsAndTheHintSkipsTheEmptySlots) {
    Scene s;
    // Each side has three slots. Here one correct and two incorrect slots are filled, and the rest
    // keep a null transform.
    s.Pictures(1, 2);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "CorrectPictures has 1 of 3"), 1);
    EXPECT_NE(s.game->CorrectPictures()[0].transform, nullptr);
    EXPECT_EQ(s.game->CorrectPictures()[1].transform, nullptr);
    EXPECT_NE(s.game->IncorrectPictures()[1].tapHint, nullptr);
    // With the one correct picture off, the search has to pass two empty correct slots before it
    // reaches the first incorrect picture, entry 1.
    s.backgrounds[0]->SetActive(false);
    s.game->PlayTapHint();
    EXPECT_EQ(s.Hints(), (std::vector<bool>{false, true, false}));
}

struct IntroScene {
    testing_support::TestWorld w;
    SceneObject* panel = w.Create("Panel");
    FirstAndLastSoundsIntro* intro = w.Create("Intro")->AddComponent<FirstAndLastSoundsIntro>();
    ZestLib::ListIterator* letters = w.Create("Letters")->AddComponent<ZestLib::ListIterator>();

    IntroScene() {
        intro->panel = panel->GetTransform();
        intro->letterList = letters;
    }
    // Null until PromptBinding has run, so a test may read it only after that call.
    ZestLib::StringValue* prompt = nullptr;
    ZestLib::Binding* PromptBinding() {
        auto* middle = w.Create("Middle")->AddComponent<ZestLib::StringValue>();
        middle->SetValue("Prompt_FindWordsMiddleSound");
        prompt = w.Create("Prompt")->AddComponent<ZestLib::StringValue>();
        prompt->SetValue("Scene_prompt");
        auto* binding = prompt->Owner()->AddComponent<ZestLib::Binding>();
        binding->source = middle;
        // Both ends are named by member, so a refresh copies the source's value into the target's
        // value. Until then the prompt still reads Scene_prompt, which is how the tests recognise
        // a binding that was not refreshed.
        binding->sourceMemberName = "value";
        binding->target = prompt;
        binding->targetMemberName = "value";
        return binding;
    }
    void LetterList(const engine::Json& items) {
        letters->list = dynamic_cast<ZestLib::ListValue*>(ZestLib::ValueBase::Create(w.world(), items, true, "LetterList"));
        // The iterator stands before its first item after Restart, so Next is needed to make the
        // first letter current.
        letters->Restart();
        letters->Next();
    }
};

TEST(FirstAndLastSoundsIntro, TheMiddleDigraphCheckRefreshesOnlyWhenThePracticeWordDoesNotEndWithTheLetters) {
    struct Case {
        const char* word;
        // "pocket" has "ck" in the middle, so the binding is refreshed; "duck" ends with it and
        // keeps the prompt it had.
        bool refreshes;
    } cases[] = {{"pocket", true}, {"duck", false}};
    // The binding carries the middle-sound prompt into the scene's prompt when refreshed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        IntroScene s;
        s.LetterList({{{"Letter", "ck"}, {"LastSound", {{"Practice", {{{"Text", c.word}}}}}}}});
        s.intro->CheckIsMiddleDigraph(s.PromptBinding());
        EXPECT_EQ(s.prompt->value.value_or(""), c.refreshes ? "Prompt_FindWordsMiddleSound" : "Scene_prompt");
    }
    // No practice list: nothing to check.
    IntroScene s;
    s.LetterList({{{"Letter", "ck"}, {"LastSound", {{"Practice", engine::Json::array()}}}}});
    s.intro->CheckIsMiddleDigraph(s.PromptBinding());
    EXPECT_EQ(s.prompt->value.value_or(""), "Scene_prompt");
}

TEST(FirstAndLastSoundsIntro, TheIteratorChecksAndAMissingPracticeObject) {
    IntroScene s;
    s.LetterList({{{"Letter", "c"}}, {{"Letter", "ch"}}});
    EXPECT_FALSE(s.intro->IsTheLastLetter());
    s.letters->Next();
    EXPECT_TRUE(s.intro->IsTheLastLetter());
    // Standing on the last letter is not enough: IsEnd also needs the last sound to have been
    // played, which the next call records.
    EXPECT_FALSE(s.intro->IsEnd());
    s.intro->SetHasPlayLastSound(true);
    EXPECT_TRUE(s.intro->IsEnd());

    auto* practices = s.w.Create("Practices")->AddComponent<ZestLib::ListIterator>();
    practices->list = dynamic_cast<ZestLib::ListValue*>(ZestLib::ValueBase::Create(s.w.world(), engine::Json::array({"a", "b"}), true, "PracticeList"));
    s.intro->practicList = practices;
    SceneObject* practice = s.w.Create("Practice", s.panel);
    // The practice object is looked up under the panel as Practice/PracticeGO plus the item's
    // number counted from 1, so the first item shows this one.
    SceneObject* first = s.w.Create("PracticeGO1", practice);
    first->SetActive(false);
    practices->Next();
    s.intro->ShowPractice();
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(s.intro->CurrentPractice(), first);
    EXPECT_FALSE(s.intro->IsTheLastPractice());
    // The second practice object is missing: skipped with a warning.
    practices->Next();
    EXPECT_TRUE(s.intro->IsTheLastPractice());
    s.intro->ShowPractice();
    s.intro->ShowSelected(true);
    EXPECT_EQ(s.intro->CurrentPractice(), nullptr);
    // ShowPractice, ShowSelected and CurrentPractice all meet the missing object, yet only two
    // warnings are counted.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "no practice object Practice/PracticeGO2"), 2);
}

} // namespace
