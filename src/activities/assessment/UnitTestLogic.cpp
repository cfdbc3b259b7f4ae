/*
 * Walks a list of questions group by group, sets up the cards, reading text and prompt clips for
 * each, and reports progress through events. InitQuestionsList groups the questions and resets the
 * position held in _priorityIndex and _questionIndex. NextQuestion presents the question at that
 * position and then advances the index, so IsQuestionEnd, called after it, only has to see whether
 * the group is used up. IsSectionEnd then checks whether groups are left. The celebration count
 * moves separately, in CelebrationEnd.
 */
#include "activities/assessment/UnitTestLogic.h"

#include "widgets/clickables/Clickable.h"

#include "learning/encounters/Question.h"

#include "scripting/conditions/Block.h"
#include "scripting/templates/TemplateBinding.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

using assessment::ObjectOf;

// Gives the key by which QuestionGroups orders the groups. The comparison is exact; a missing
// type, or one not listed here such as SightWordsType, gives 0 and so comes before the letters
// group. The two sounds types share 4 and are asked as one group, in list order.
int UnitTestLogic::GetTupleValuePriority(ZestLib::TupleValue* question) {
    const std::string type = assessment::Text(question, "SkillType");
    if (type == LettersType) return 1;
    if (type == VocabType) return 2;
    if (type == ListeningType) return 3;
    if (type == BeginningSoundsType || type == EndingSoundsType) return 4;
    if (type == DecodingType) return 5;
    return 0;
}

void UnitTestLogic::Init() {
    if (auto* characters = CelebrationCharacters.Get()) characters->SetActive(true);
}

void UnitTestLogic::InitQuestionsList() {
    _priorityIndex = 0;
    _questionIndex = 0;
    _celebrationTimes = 1;
    _sectionGroups.Build(QuestionSequence.Get(), this);
}

const assessment::QuestionGroups::Group* UnitTestLogic::CurrentSection() { return _sectionGroups.At(_priorityIndex); }

ZestLib::TupleValue* UnitTestLogic::CurrentQuestion() { return _sectionGroups.QuestionAt(_priorityIndex, _questionIndex); }

ZestLib::Guid UnitTestLogic::CurrentEncounterID() { return assessment::EncounterID(CurrentQuestion()); }

// Without a current question these three give empty text, since Text accepts null.
std::string UnitTestLogic::CurrentQuestionType() { return assessment::Text(CurrentQuestion(), "SkillType"); }
std::string UnitTestLogic::CurrentQuestionConcept() { return assessment::Text(CurrentQuestion(), "SkillConcept"); }
std::string UnitTestLogic::CurrentQuestionDecodable() { return assessment::Text(CurrentQuestion(), "TextToRead"); }

void UnitTestLogic::NextQuestion() {
    ZestLib::TupleValue* question = CurrentQuestion();
    if (!question) {
        engine::Debug::LogError("UnitTestLogic: NextQuestion without a current question (group " + std::to_string(_priorityIndex) +
                                    ", question " + std::to_string(_questionIndex) + ")",
                                this);
        return;
    }
    engine::SceneObject* cards = ObjectOf(QuestionCards);
    if (auto* judge = cards ? cards->GetComponent<ZestLib::Question>() : nullptr) {
        judge->correctConcept = CurrentQuestionConcept();
        judge->correctEncounterId = CurrentEncounterID();
    }
    if (auto* binding = cards ? cards->GetComponent<ZestLib::TemplateBinding>() : nullptr) {
        // Answers that are no list set the source to null, and the refresh still runs. It comes
        // before the faces are set below, so those steps act on the cards it leaves.
        binding->source = dynamic_cast<ZestLib::ListValue*>(assessment::Member(question, "Answers"));
        binding->Refresh();
    }
    // Hidden first for each question; of the branches below, only the DecodingType one shows it
    // again.
    if (auto* reading = ReadingCard.Get()) reading->SetActive(false);

    const std::string type = CurrentQuestionType();
    // VocabType and ListeningType match no branch: their cards stay as the refresh left them.
    if (type == SightWordsType || type == LettersType) {
        ShowCardFaces(true);
    } else if (type == BeginningSoundsType || type == EndingSoundsType) {
        FirstAndLastSoundsSetup();
    } else if (type == DecodingType) {
        if (auto* reading = ReadingCard.Get()) {
            reading->SetActive(true);
            auto* text = dynamic_cast<ZestLib::StringValue*>(assessment::Member(question, "TextToRead"));
            auto* mesh = reading->GetComponentInChildren<engine::TextMesh>(true);
            if (text && text->value && mesh) mesh->SetText(*text->value);
        }
    }
    MakePromptClips(question);
    // Comes last because CurrentQuestion and the getters built on it read this index; from here on
    // they answer for the following question.
    ++_questionIndex;
}

void UnitTestLogic::ShowCardFaces(bool text) {
    engine::SceneObject* cards = ObjectOf(QuestionCards);
    if (!cards) return;
    for (const auto& card : cards->Children()) {
        // Cards already being destroyed can still be among the children, so they are passed over.
        if (card->IsDestroying()) continue;
        if (auto* face = card->Find("Card/Text")) face->SetActive(text);
        if (auto* face = card->Find("Card/Image")) face->SetActive(!text);
    }
}

void UnitTestLogic::MakePromptClips(ZestLib::TupleValue* question) {
    engine::SceneObject* holder = ObjectOf(AudioSequenceParamsItem);
    if (!holder) return;
    // The old clips go before the prompt is looked up, so a question without one does not keep the
    // previous question's clips.
    for (const auto& child : holder->Children()) GetWorld()->Destroy(child.get());
    auto* prompt = dynamic_cast<ZestLib::ListValue*>(assessment::Member(question, "AudioPrompt"));
    if (!prompt) return;
    for (ZestLib::ValueBase* item : prompt->Items()) {
        auto* audio = dynamic_cast<ZestLib::AudioValue*>(item);
        if (!audio) {
            engine::Debug::LogError("UnitTestLogic: a prompt item that is no AudioValue is skipped: " + item->Owner()->FullPath(), this);
            continue;
        }
        const std::string name = audio->Address();
        engine::SceneObject* clip = GetWorld()->CreateObject(name, holder);
        clip->AddComponent<ZestLib::AudioValue>()->LoadByName(name);
    }
}

void UnitTestLogic::FirstAndLastSoundsSetup() {
    engine::SceneObject* parent = TemplateParent.Get();
    if (!parent) return;
    for (auto* clickable : parent->GetComponentsInChildren<ZestLib::Clickable>(true)) {
        engine::SceneObject* button = clickable->Owner();
        // The button is matched by its exact object name, and it is the button's parent that is
        // activated.
        if (button->Name() == "Icon Button" && button->Parent()) button->Parent()->SetActive(true);
    }
}

// NextQuestion has already advanced the index, so it is compared as it stands: in a group of two
// it is 1 after the first question, and the group goes on; at 2 the group ends. Both indices move
// before QuestionFinish is invoked, so its listeners see the new position.
void UnitTestLogic::IsQuestionEnd() {
    const auto* group = CurrentSection();
    if (!group) {
        engine::Debug::LogError("UnitTestLogic: IsQuestionEnd without a current group", this);
        return;
    }
    if (_questionIndex < static_cast<int>(group->size())) return;
    ++_priorityIndex;
    _questionIndex = 0;
    QuestionFinish.Invoke();
}

// Keeps no flag, so each call past the last group invokes SectionFinish again. With no groups at
// all, 0 >= 0 holds and the first call already does.
void UnitTestLogic::IsSectionEnd() {
    if (_priorityIndex >= _sectionGroups.Count()) SectionFinish.Invoke();
}

void UnitTestLogic::CardIsReady() { assessment::CardsReady(ObjectOf(QuestionCards)); }

void UnitTestLogic::CelebrationSetup() {
    if (auto* reading = ReadingCard.Get()) reading->SetActive(false);
    assessment::DestroyCards(ObjectOf(QuestionCards));
    assessment::ShowCharacters(CelebrationCharacters.Get(), _celebrationTimes);
}

// Hides the parent and sets the count for the next celebration. With four characters the count
// runs 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 is 1; with none it only rises, which avoids a modulo
// by zero.
void UnitTestLogic::CelebrationEnd() {
    engine::SceneObject* characters = CelebrationCharacters.Get();
    if (characters) characters->SetActive(false);
    const int n = characters ? characters->ChildCount() : 0;
    _celebrationTimes = n == 0 ? _celebrationTimes + 1 : _celebrationTimes % n + 1;
}

void UnitTestLogic::LoopPromptSFX(bool on) {
    // Start adds up the clip lengths at this moment, so NextQuestion has to make the question's
    // clips first.
    if (on) prompt_.Start(this, AudioSequenceCall.Get(), ObjectOf(AudioSequenceParamsItem), kPromptPause);
    else prompt_.Stop(this);
}

ZS_REFLECT(UnitTestLogic) {
    using T = UnitTestLogic;
    // The properties are registered with a getter alone, while the fields are given as members.
    type.Base<engine::Behaviour>()
        .Field("QuestionSequence", &T::QuestionSequence)
        .Field("QuestionCards", &T::QuestionCards)
        .Field("AudioSequenceCall", &T::AudioSequenceCall)
        .Field("AudioSequenceParamsItem", &T::AudioSequenceParamsItem)
        .Field("QuestionFinish", &T::QuestionFinish)
        .Field("SectionFinish", &T::SectionFinish)
        .Field("CelebrationCharacters", &T::CelebrationCharacters)
        .Field("TemplateParent", &T::TemplateParent)
        .Field("ReadingCard", &T::ReadingCard)
        .Property("PriorityIndex", &T::PriorityIndex)
        .Property("QuestionIndex", &T::QuestionIndex)
        .Property("CelebrationTimes", &T::CelebrationTimes)
        .Property("CurrentQuestion", &T::CurrentQuestion)
        .Property("CurrentQuestionType", &T::CurrentQuestionType)
        .Property("CurrentQuestionConcept", &T::CurrentQuestionConcept)
        .Method("Init", &T::Init)
        .Method("InitQuestionsList", &T::InitQuestionsList)
        .Method("NextQuestion", &T::NextQuestion)
        .Method("IsQuestionEnd", &T::IsQuestionEnd)
        .Method("IsSectionEnd", &T::IsSectionEnd)
        .Method("CardIsReady", &T::CardIsReady)
        .Method("CelebrationSetup", &T::CelebrationSetup)
        .Method("CelebrationEnd", &T::CelebrationEnd)
        .Method("LoopPromptSFX", &T::LoopPromptSFX);
}
