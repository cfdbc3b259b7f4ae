// The unit test's order of questions, the set-up of one question, the repeating prompt and the
// celebrations, on a scene made in code.
#include "activities/assessment/UnitTestLogic.h"

#include "widgets/clickables/Clickable.h"

#include "learning/encounters/Question.h"

#include "scripting/conditions/Block.h"
#include "scripting/statemachine/StateMachine.h"
#include "scripting/templates/TemplateBinding.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include "activities/assessment/Celebrations.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// All tests but the priority table build a Scene, which wires one UnitTestLogic to a question
// list, a card row, a prompt block and celebration characters, and then call its methods directly.
// Load fills the list and groups it, NextQuestion puts one question on the judge and the cards,
// and IsQuestionEnd and IsSectionEnd raise the finish events that the Scene counts. Time moves
// only when a test steps the world, so a number of steps stands for a known span of seconds.
constexpr const char* kE1 = "11111111-1111-4111-8111-111111111111";

// Keys in extra are written last, so they also replace the three base fields. All questions share
// one encounter id, so the tests tell them apart by their concept.
engine::Json Question(const std::string& type, const std::string& skillConcept, engine::Json extra = engine::Json::object()) {
    engine::Json q = {{"SkillType", type}, {"SkillConcept", skillConcept}, {"EncounterID", kE1}};
    for (auto& [k, v] : extra.items()) q[k] = v;
    return q;
}

/// A block whose machine has the states "Playing" and "Quiet"; a call counts its restarts.
struct PromptBlock {
    ZestLib::CallBlock* call = nullptr;
    ZestLib::StateMachine* machine = nullptr;
    int calls = 0;

    explicit PromptBlock(testing_support::TestWorld& w) {
        SceneObject* blockObject = w.Create("Prompt Block");
        machine = blockObject->AddComponent<ZestLib::StateMachine>();
        w.Create("Playing", blockObject)->AddComponent<ZestLib::MachineState>();
        // "Quiet" has to stay the last state, because the repeat test expects a stopped prompt to
        // rest there.
        w.Create("Quiet", blockObject)->AddComponent<ZestLib::MachineState>();
        auto* block = blockObject->AddComponent<ZestLib::Block>();
        block->stateMachine = machine;
        // The listener keeps a pointer to this object, so a PromptBlock must stay where it was
        // constructed. The Scene therefore builds it in place as a member.
        block->onRestart.AddListener([this] { ++calls; });
        call = w.Create("Prompt Call")->AddComponent<ZestLib::CallBlock>();
        call->target = block;
    }
};

// The fixture holds plain pointers into the objects of its world and hands its own address to two
// listeners, so it must not be copied or moved once built.
struct Scene {
    testing_support::TestWorld w;
    UnitTestLogic* logic = nullptr;
    ZestLib::ListValue* sequence = nullptr;
    ZestLib::Question* judge = nullptr;
    SceneObject* cards = nullptr;
    SceneObject* clips = nullptr;
    SceneObject* characters = nullptr;
    SceneObject* speaker = nullptr;
    SceneObject* reading = nullptr;
    // Members are initialised in the order they are declared, so the world must stay above this
    // line: the block creates its objects in it.
    PromptBlock prompt{w};
    int questionFinish = 0;
    int sectionFinish = 0;

    Scene() {
        sequence = w.Create("Questions")->AddComponent<ZestLib::ListValue>();
        cards = w.Create("Cards");
        judge = cards->AddComponent<ZestLib::Question>();
        // A card: its tuple takes the answer, with a text face and a picture face.
        SceneObject* templates = w.Create("Templates");
        // Switching off the parent hides the pattern card while the card's own active flag stays
        // on.
        templates->SetActive(false);
        SceneObject* card = w.Create("Card", templates);
        card->AddComponent<ZestLib::TupleValue>();
        w.Create("SkillConcept", card)->AddComponent<ZestLib::StringValue>();
        SceneObject* faces = w.Create("Card", card);
        // The faces start the opposite way round from what a sight word question needs, so the
        // set-up test passes only if the logic switches both of them.
        w.Create("Text", faces)->SetActive(false);
        w.Create("Image", faces);
        auto* row = cards->AddComponent<ZestLib::TemplateBinding>();
        row->template_ = card;
        row->sourceMemberName = "Items";
        row->appendGuid = false;
        clips = w.Create("Prompt Clips");
        characters = w.Create("Celebration");
        for (const char* name : {"A", "B", "C"}) w.Create(name, characters)->SetActive(false);
        SceneObject* buttons = w.Create("Sound Buttons");
        speaker = w.Create("Speaker", buttons);
        w.Create("Icon Button", speaker)->AddComponent<ZestLib::Clickable>();
        // The speaker starts hidden, as the reading card does below, so finding either one active
        // later proves that a question turned it on.
        speaker->SetActive(false);
        reading = w.Create("Reading Card");
        w.Create("Word", reading)->AddComponent<engine::TextMesh>()->SetText("old");
        reading->SetActive(false);

        logic = w.Create("Logic")->AddComponent<UnitTestLogic>();
        logic->QuestionSequence = sequence;
        logic->QuestionCards = cards->GetTransform();
        logic->AudioSequenceCall = prompt.call;
        logic->AudioSequenceParamsItem = clips->GetTransform();
        logic->CelebrationCharacters = characters;
        logic->TemplateParent = buttons;
        logic->ReadingCard = reading;
        logic->QuestionFinish.AddListener([this] { ++questionFinish; });
        logic->SectionFinish.AddListener([this] { ++sectionFinish; });
        // The frame runs after every field and listener is set, so whatever the components do on
        // their first frame sees the finished wiring.
        w.Step();
    }

    // The order matters: the groups are built from what the sequence holds at that moment. Loading
    // again starts over with new groups, which the ordering test uses for its empty list.
    void Load(const engine::Json& questions) {
        sequence->Load(questions, true);
        logic->InitQuestionsList();
    }
    /// A clip of that many seconds on a new child of the prompt holder.
    void AddClip(float seconds) {
        auto* value = w.Create("clip", clips)->AddComponent<ZestLib::AudioValue>();
        // At 1000 samples a second the sample count is the length in milliseconds: 1.5 seconds
        // become 1500 samples.
        value->value = engine::AudioClip::Create("clip", static_cast<int>(seconds * 1000), 1, 1000);
    }
    std::vector<SceneObject*> Cards() const {
        std::vector<SceneObject*> out;
        // A card marked for destruction can still be a child for a while. Counting it would mix
        // the previous question's cards with the current ones.
        for (const auto& c : cards->Children())
            if (!c->IsDestroying()) out.push_back(c.get());
        return out;
    }
};

TEST(UnitTestLogic, PriorityIsTakenFromTheExactSkillType) {
    testing_support::TestWorld w;
    auto* q = w.Create("q")->AddComponent<ZestLib::TupleValue>();
    const std::vector<std::pair<std::string, int>> table = {
        {"Phonics_Letters_Identify", 1},
        {"Vocabulary_Identify", 2},
        {"LanguageStructures_Listening_UnderstandAConversation", 3},
        {"first_sound", 4},
        {"last_sound", 4},
        {"Phonics_DecodableWords_Read", 5},
        {"Phonics_SightWords_Read", 0},
        {"phonics_letters_identify", 0}, // the case counts
        {"Something_Else", 0},
    };
    for (const auto& [type, priority] : table) {
        // One tuple is loaded again for each row, so a priority left over from the row before
        // would show up as a failure.
        q->Load({{"SkillType", type}}, true);
        EXPECT_EQ(UnitTestLogic::GetTupleValuePriority(q), priority) << type;
    }
    // Null gives the same 0 as an unknown type, so the result alone can't tell the two apart.
    EXPECT_EQ(UnitTestLogic::GetTupleValuePriority(nullptr), 0);
}

// The five questions have the priorities 5, 2, 0, 4 and 2 in loading order, which makes four
// groups: "the", then "cat" and "ball", then "dog", then "bug".
TEST(UnitTestLogic, GroupsAreAskedLowestPriorityFirstAndEndTheSection) {
    Scene s;
    s.Load(engine::Json::array({Question("Phonics_DecodableWords_Read", "bug"), Question("Vocabulary_Identify", "cat"),
                                Question("Phonics_SightWords_Read", "the"), Question("first_sound", "dog"),
                                Question("Vocabulary_Identify", "ball")}));
    EXPECT_EQ(s.logic->Groups().Priorities(), (std::vector<int>{0, 2, 4, 5}));
    std::vector<std::string> asked;
    std::vector<int> finishedAfter;
    // The guard stops the loop after ten rounds, so a section that never ends fails the checks
    // below instead of hanging the test.
    for (int guard = 0; guard < 10 && s.sectionFinish == 0; ++guard) {
        s.logic->NextQuestion();
        asked.push_back(s.judge->correctConcept);
        s.logic->IsQuestionEnd();
        // When the finish count has grown, this notes how many questions had been asked by then.
        // "cat" is the second question but not the last of its group, so 2 is absent from the
        // expected list.
        if (s.questionFinish > static_cast<int>(finishedAfter.size())) finishedAfter.push_back(static_cast<int>(asked.size()));
        s.logic->IsSectionEnd();
    }
    // Equal types keep their order; a group ends after its last question, the section after the last group.
    EXPECT_EQ(asked, (std::vector<std::string>{"the", "cat", "ball", "dog", "bug"}));
    EXPECT_EQ(finishedAfter, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(s.sectionFinish, 1);

    // Past the end there is no question: an error, nothing changes.
    s.w.ClearLog();
    s.logic->NextQuestion();
    s.logic->IsQuestionEnd();
    // NextQuestion and IsQuestionEnd each log the error once, and the finish count stays at the
    // four groups.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "without a current"), 2);
    EXPECT_EQ(s.questionFinish, 4);
    EXPECT_EQ(s.logic->CurrentQuestion(), nullptr);

    // An empty sequence ends at once.
    s.Load(engine::Json::array());
    s.logic->IsSectionEnd();
    // The count carries on from the first list: one finish there and one for the empty list.
    EXPECT_EQ(s.sectionFinish, 2);
}

// The list is already in priority order 0, 4, 5, 5, so each NextQuestion takes the next entry as
// written. The first two questions are alone in their groups, and IsQuestionEnd is called after
// each of them.
TEST(UnitTestLogic, ASetUpQuestionShowsItsCardsFacesSpeakerAndReadingCard) {
    Scene s;
    const engine::Json answers = engine::Json::array({{{"SkillConcept", "bug"}}, {{"SkillConcept", "cat"}}, {{"SkillConcept", "ball"}}});
    s.Load(engine::Json::array({Question("Phonics_SightWords_Read", "the", {{"Answers", answers}}),
                                Question("first_sound", "dog", {{"Answers", answers}}),
                                Question("Phonics_DecodableWords_Read", "bug", {{"Answers", answers}, {"TextToRead", "bug"}}),
                                Question("Phonics_DecodableWords_Read", "bug", {{"Answers", answers}, {"TextToRead", nullptr}})}));

    s.logic->NextQuestion();
    EXPECT_EQ(s.judge->correctConcept, "the");
    EXPECT_EQ(s.judge->correctEncounterId.ToString(), kE1);
    auto cards = s.Cards();
    // Three answers give three cards, and they are there right after the call, without a frame in
    // between.
    ASSERT_EQ(cards.size(), 3u);
    for (auto* card : cards) {
        EXPECT_TRUE(card->Find("Card/Text")->ActiveSelf());
        EXPECT_FALSE(card->Find("Card/Image")->ActiveSelf());
    }
    EXPECT_FALSE(s.speaker->ActiveSelf());

    s.logic->IsQuestionEnd();
    s.logic->NextQuestion();
    EXPECT_TRUE(s.speaker->ActiveSelf());
    EXPECT_FALSE(s.reading->ActiveSelf());

    s.logic->IsQuestionEnd();
    s.logic->NextQuestion();
    EXPECT_TRUE(s.reading->ActiveSelf());
    EXPECT_EQ(s.reading->Find("Word")->GetComponent<engine::TextMesh>()->GetText(), "bug");
    // A null word leaves the card's text as it was.
    s.reading->Find("Word")->GetComponent<engine::TextMesh>()->SetText("kept");
    // The last two questions share a group, so NextQuestion goes from one to the other without
    // IsQuestionEnd.
    s.logic->NextQuestion();
    EXPECT_EQ(s.reading->Find("Word")->GetComponent<engine::TextMesh>()->GetText(), "kept");
}

// Of the three prompt entries the middle one is a plain string. It costs one error and leaves no
// gap: the other two become objects in their order, named after their resource.
TEST(UnitTestLogic, PromptObjectsAreMadeFromTheAudioItemsOnly) {
    Scene s;
    s.Load(engine::Json::array({Question("Vocabulary_Identify", "cat",
                                         {{"AudioPrompt", engine::Json::array({{{"$type", "ZestLib.AudioValue"}, {"resource", "Word_cat"}},
                                                                               "not audio",
                                                                               {{"$type", "ZestLib.AudioValue"}, {"resource", "Word_dog"}}})}}),
                                Question("Vocabulary_Identify", "dog")}));
    s.logic->NextQuestion();
    std::vector<std::string> names;
    for (const auto& c : s.clips->Children()) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Word_cat", "Word_dog"}));
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "no AudioValue is skipped: "), 1);
    ASSERT_NE(s.clips->GetChild(0)->GetComponent<ZestLib::AudioValue>()->clip(), nullptr);

    // The next question's prompt replaces them.
    s.logic->NextQuestion();
    // ChildCount, unlike Cards, doesn't filter out objects that are being destroyed, so a frame
    // passes before the count. The second question has no prompt, so none take their place.
    s.w.Step();
    EXPECT_EQ(s.clips->ChildCount(), 0);
}

TEST(UnitTestLogic, ThePromptRepeatsFiveSecondsAfterItsClipsAndStopsMidPrompt) {
    Scene s;
    s.AddClip(1.5f);
    s.AddClip(2.5f);
    s.logic->LoopPromptSFX(true);
    EXPECT_EQ(s.prompt.calls, 1); // at once
    // The interval is the length of the clips plus the pause: 1.5 + 2.5 + 5 = 9 seconds.
    EXPECT_FLOAT_EQ(s.logic->Prompt().Interval(), 9);
    // 89 steps reach 8.9 seconds, just short of the repeat, and two more reach 9.1. The margin on
    // both sides keeps rounding of the summed steps from deciding the result.
    s.w.Steps(89, 0.1);
    EXPECT_EQ(s.prompt.calls, 1);
    s.w.Steps(2, 0.1);
    EXPECT_EQ(s.prompt.calls, 2);

    // Starting again replaces the schedule: one more playing now, none of the old one.
    s.w.Steps(40, 0.1);
    // The restart comes at 13.1 seconds, while the old schedule was due at 18. The 85 steps run to
    // 21.6 without a call, so the old repeat is gone, and the new one falls due at 22.1.
    s.logic->LoopPromptSFX(true);
    EXPECT_EQ(s.prompt.calls, 3);
    s.w.Steps(85, 0.1);
    EXPECT_EQ(s.prompt.calls, 3);
    s.w.Steps(6, 0.1);
    EXPECT_EQ(s.prompt.calls, 4);

    // False ends the playing prompt at once (its block's last state) and every repeat.
    s.w.Steps(10, 0.1);
    // About a second into the fourth prompt its four seconds of clips are still running. The 200
    // steps afterwards cover 20 seconds, more than two intervals, without another call.
    s.logic->LoopPromptSFX(false);
    EXPECT_EQ(s.prompt.machine->ActiveStateName(), "Quiet");
    s.w.Steps(200, 0.1);
    EXPECT_EQ(s.prompt.calls, 4);

    // Without clips the prompt repeats every five seconds.
    Scene bare;
    bare.logic->LoopPromptSFX(true);
    EXPECT_FLOAT_EQ(bare.logic->Prompt().Interval(), 5);
}

TEST(UnitTestLogic, CelebrationsShowOneMoreCharacterEachTimeAndStartAgain) {
    Scene s;
    s.Load(engine::Json::array({Question("Vocabulary_Identify", "cat")}));
    std::vector<int> shown;
    // Five rounds over three characters go past the end of the list, so the count is seen to fall
    // back from 3 to 1.
    for (int i = 0; i < 5; ++i) {
        shown.push_back(assessment_testing::ShownBy(s.characters, [&] { s.logic->CelebrationSetup(); }));
        // The set-up turns the holder on and the end turns it off, so each round starts from a
        // hidden holder.
        EXPECT_TRUE(s.characters->ActiveSelf());
        s.logic->CelebrationEnd();
        EXPECT_FALSE(s.characters->ActiveSelf());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2}));
}

} // namespace
