// Voice commands and the tutorial on a small scene made in code: a manager with noun, colour, size and
// farewell commands below it, and a sticker template carrying the three flags.
#include "activities/razedovedavi/RazedovedaviHint.h"
#include "activities/razedovedavi/VoiceCommandColor.h"
#include "activities/razedovedavi/VoiceCommandFlagBase.h"
#include "activities/razedovedavi/VoiceCommandGoodbye.h"
#include "activities/razedovedavi/VoiceCommandManager.h"
#include "activities/razedovedavi/VoiceCommandNoun.h"
#include "activities/razedovedavi/VoiceCommandScaler.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/image/Sprite.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Builds the commands and one sticker template by hand, so that utterances go straight into
// commandInvoked without speech or typing. The manager copies the template under Stickers, lets
// the matching commands below it change the copy and announces a new one through onItemSpawned.
// The listeners set up here count the events and note the state of the flags at the moment of the
// announcement. Tests then read the current sticker through the manager's selection, which a
// farewell empties.
struct Commands {
    testing_support::TestWorld w;
    VoiceCommandManager* manager = nullptr;
    SceneObject* stickers = nullptr;
    std::vector<std::string> applied; // what the sticker showed when it was announced
    int spawned = 0, issued = 0;

    // Puts the command on a child of the manager, which therefore has to exist first. The
    // component is returned so that the caller can set the fields of its own type.
    template <class C>
    C* Command(const std::string& name, std::vector<std::string> words) {
        auto* c = w.Create(name, manager->Owner())->AddComponent<C>();
        c->words = std::move(words);
        return c;
    }

    Commands() {
        SceneObject* sticker = w.Create("Sticker");
        sticker->AddComponent<NounFlag>();
        sticker->AddComponent<ColorFlag>();
        sticker->AddComponent<SizeFlag>();
        sticker->AddComponent<engine::AudioSource>();
        // The picture and the colour land on this child's renderer, while the flags and the scale
        // belong to the sticker's root.
        w.Create("Body", sticker)->AddComponent<engine::SpriteRenderer>();
        w.Create("Sfx", sticker)->AddComponent<engine::AudioSource>();
        // The template stays inactive, and so does a copy of it until a noun shows it.
        sticker->SetActive(false);
        stickers = w.Create("Stickers");
        manager = w.Create("Commands")->AddComponent<VoiceCommandManager>();
        manager->templateObject = sticker;
        manager->parent = stickers->GetTransform();
        // Two nouns, so that a test can replace one picture by another on the same sticker.
        for (const char* word : {"cat", "dog"}) {
            auto* noun = Command<VoiceCommandNoun>(word, {word});
            noun->background = engine::Resources::Load<engine::Sprite>(std::string("Card_") + word);
            noun->soundResource = std::string("Word_") + word;
        }
        Command<VoiceCommandColor>("red", {"red"})->color = {255, 0, 0, 255};
        // The capital letter is deliberate: the test of exact comparison says both "blue" and
        // "Blue".
        Command<VoiceCommandColor>("Blue", {"Blue"})->color = {0, 0, 255, 255};
        Command<VoiceCommandScaler>("big", {"big"})->scaleFactor = {2, 2};
        Command<VoiceCommandGoodbye>("bye", {"bye", "goodbye"});
        manager->onItemSpawned.AddListener([this](SceneObject* made) {
            ++spawned;
            // Recorded inside the event: a flag set only after the announcement would stand here
            // as "unset". One sticker adds three entries.
            for (auto* flag : made->GetComponents<VoiceCommandFlagBase>()) applied.push_back(flag->isSet() ? "set" : "unset");
        });
        manager->onCommandIssued.AddListener([this] { ++issued; });
    }

    SceneObject* Sticker() const { return manager->selection.Get(); }
    // Needs a current sticker. With true the renderer is found on an inactive sticker too, as
    // after an utterance without a noun.
    engine::SpriteRenderer* Picture() const { return Sticker()->GetComponentInChildren<engine::SpriteRenderer>(true); }
};

TEST(VoiceCommands, TheFirstUtteranceMakesTheStickerAndAppliesEveryCommandItHolds) {
    Commands c;
    // One utterance with three commands. The double space does no harm: red, cat and big are all
    // still found.
    c.manager->commandInvoked({"red  cat big"});
    SceneObject* sticker = c.Sticker();
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->Parent(), c.stickers);
    EXPECT_TRUE(sticker->ActiveSelf());
    // Announced once, after noun, colour and size were applied.
    EXPECT_EQ(c.spawned, 1);
    EXPECT_EQ(c.applied, (std::vector<std::string>{"set", "set", "set"}));
    // Issued counts calls of commandInvoked here, not words: three commands matched and the count
    // is 1.
    EXPECT_EQ(c.issued, 1);
    EXPECT_EQ(c.Picture()->GetSprite()->Name(), "Card_cat");
    EXPECT_EQ(c.Picture()->Owner()->GetComponents<engine::PolygonCollider2D>().size(), 1u);
    // The command's colour is given in bytes, the renderer's in fractions: 255, 0, 0, 255 becomes
    // 1, 0, 0, 1.
    EXPECT_EQ(c.Picture()->GetColor(), engine::Color(1, 0, 0, 1));
    ASSERT_NE(sticker->GetComponent<engine::AudioSource>()->Clip(), nullptr);
    // The factor of 2 applies to x and y; z stays 1.
    EXPECT_EQ(sticker->GetTransform()->LocalScale(), engine::Vector3(2, 2, 1));

    // The same sticker again: a new picture with one collider shaped to it, and no announcement.
    c.manager->commandInvoked({"dog"});
    EXPECT_EQ(c.Sticker(), sticker);
    EXPECT_EQ(c.spawned, 1);
    EXPECT_EQ(c.issued, 2);
    EXPECT_EQ(c.Picture()->GetSprite()->Name(), "Card_dog");
    EXPECT_EQ(c.Picture()->Owner()->GetComponents<engine::PolygonCollider2D>().size(), 1u);
}

TEST(VoiceCommands, WordsCompareExactlyAndAnUnmatchedUtteranceStillMakesASticker) {
    Commands c;
    // None of the three entries matches: "Red" and "CAT" differ in case from "red" and "cat", the
    // second entry is blank, and "blue" is not "Blue". Together they still make just one sticker.
    c.manager->commandInvoked({"Red CAT", "  ", "blue"});
    ASSERT_NE(c.Sticker(), nullptr);
    EXPECT_EQ(c.spawned, 1);
    EXPECT_EQ(c.applied, (std::vector<std::string>{"unset", "unset", "unset"}));
    EXPECT_FALSE(c.Sticker()->ActiveSelf()); // only a noun shows it
    EXPECT_EQ(c.Picture()->GetColor(), engine::Color(1, 1, 1, 1));
    // A colour reaches the sticker though it is still inactive.
    c.manager->commandInvoked({"Blue"});
    EXPECT_EQ(c.Picture()->GetColor(), engine::Color(0, 0, 1, 1));
}

TEST(VoiceCommands, ASizeFactorMakesAMirroredStickerUpright) {
    testing_support::TestWorld w;
    SceneObject* sticker = w.Create("Sticker");
    sticker->GetTransform()->SetLocalScale({-1, 1, 1});
    // The factor multiplies the size without its sign: -1 becomes 1 x 2 = 2, so the mirroring is
    // gone. The next call starts from that result, 2 x 0.5 = 1.
    VoiceCommandScaler::Scale(*sticker->GetTransform(), {2, 2});
    EXPECT_EQ(sticker->GetTransform()->LocalScale(), engine::Vector3(2, 2, 1));
    VoiceCommandScaler::Scale(*sticker->GetTransform(), {0.5f, 0.5f});
    EXPECT_EQ(sticker->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
}

TEST(VoiceCommands, AfterAFarewellTheNextCommandMakesANewSticker) {
    Commands c;
    c.manager->commandInvoked({"cat"});
    // A Ref turns null when its object is destroyed, so it can still be asked after the step
    // below, where a plain pointer would dangle.
    engine::Ref<SceneObject> first(c.Sticker());
    c.manager->commandInvoked({"bye"});
    // Gone for commands at once, though destroyed only at the end of the frame.
    c.manager->commandInvoked({"dog"});
    ASSERT_NE(c.Sticker(), nullptr);
    // The old sticker still exists at this point, so a new address shows that "dog" did not go to
    // it.
    EXPECT_NE(c.Sticker(), first.Get());
    EXPECT_EQ(c.spawned, 2);
    EXPECT_EQ(c.Picture()->GetSprite()->Name(), "Card_dog");
    c.w.Step();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(c.Sticker(), nullptr);
    // The step has carried out the destruction, which leaves only the dog under the parent.
    EXPECT_EQ(c.stickers->ChildCount(), 1);

    // A farewell and a noun in one utterance leave no sticker to change.
    c.manager->commandInvoked({"goodbye cat"});
    c.w.Step();
    EXPECT_EQ(c.stickers->ChildCount(), 0);
    EXPECT_EQ(c.w.CountLog(engine::LogType::Error), 0);
}

TEST(VoiceCommands, TheTutorialAsksForWhatTheStickerLacks) {
    struct Case {
        const char* what;
        std::vector<std::string> said; // empty: no sticker
        const char* hint;
    };
    // Each row expects a single hint. Colour is asked for even when the size is already there, so
    // the order of asking holds whatever order the child speaks in.
    const Case cases[] = {
        {"no sticker", {}, "noun"},
        {"noun", {"cat"}, "color"},
        {"noun and size", {"cat big"}, "color"},
        {"all three", {"cat red big"}, "complete"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Commands c;
        auto* hint = c.w.Create("Hint")->AddComponent<RazedovedaviHint>();
        std::vector<std::string> raised;
        hint->HintNoun.AddListener([&] { raised.push_back("noun"); });
        hint->HintColor.AddListener([&] { raised.push_back("color"); });
        // No row expects "size"; listening to it makes a wrongly raised size hint show up in the
        // comparison.
        hint->HintSize.AddListener([&] { raised.push_back("size"); });
        hint->OnAllComplete.AddListener([&] { raised.push_back("complete"); });
        // Without words Select is left out too, so the hint is checked with no sticker at all.
        if (!k.said.empty()) {
            c.manager->commandInvoked(k.said);
            hint->Select(c.Sticker());
        }
        hint->CheckFlags();
        // The whole list is compared, so a second hint raised by the same check would fail as
        // well.
        EXPECT_EQ(raised, std::vector<std::string>{k.hint});
    }
}

TEST(VoiceCommands, TheTutorialRunsOnceUntilRestartedAndMissingFlagsCountAsUnset) {
    Commands c;
    auto* hint = c.w.Create("Hint")->AddComponent<RazedovedaviHint>();
    int complete = 0, noun = 0;
    hint->OnAllComplete.AddListener([&] { ++complete; });
    hint->HintNoun.AddListener([&] { ++noun; });
    // Restart has to work before any sticker was selected.
    hint->Restart(); // nothing remembered yet
    c.manager->commandInvoked({"cat red big"});
    hint->Select(c.Sticker());
    hint->CheckFlags();
    // Completed stays completed, whatever the sticker holds later.
    c.manager->commandInvoked({"bye"});
    hint->CheckFlags();
    // Both checks raise completion, the second one after the sticker has gone. Its loss does not
    // take the tutorial back to the noun hint.
    EXPECT_EQ(complete, 2);
    EXPECT_TRUE(hint->completedTutorial);

    hint->Restart();
    EXPECT_FALSE(hint->completedTutorial);
    // The remembered flag object stays in place after Restart; only its set state is cleared.
    EXPECT_FALSE(hint->hasDoneNoun->isSet());
    SceneObject* bare = c.w.Create("Bare");
    hint->Select(bare);
    hint->CheckFlags();
    // The bare object has no flag components and gets the noun hint. A count of 1 also shows that
    // none of the earlier checks asked for a noun.
    EXPECT_EQ(noun, 1);
}

} // namespace
