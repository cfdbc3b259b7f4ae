/*
 * Runs a further round over the questions a student got wrong. InitUnitReview starts a read of the
 * recorded results; success and failure both end in ReceiveEncounters, which stores the distinct
 * records in _completeQuestions and then either sets the skip flag or loads the unit's questions
 * into _sectionGroups. ShowSectionIntro has to mark a group before SkipCurrentQuestion narrows it
 * by those marks. RequeueQuestion collects the question at the current position, so it has to run
 * before IsQuestionEnd moves on. IsSectionEnd turns the collected questions into the next pass.
 */
#include "activities/assessment/UnitReviewLogic.h"

#include "activities/assessment/UnitTestLogic.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"
#include "learning/course/CourseUtility.h"
#include "learning/encounters/EncounterResults.h"
#include "learning/encounters/Question.h"
#include "learning/service/LocalData.h"
#include "learning/session/StudentSessionManager.h"

#include "scripting/conditions/Block.h"

#include "foundation/helpers/Unicode.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <exception>

namespace {

using assessment::EncounterID;
using assessment::ObjectOf;
using ZestLib::Internal::EqualsIgnoreCase;

// Reads the mark that ShowSectionIntro writes. A question without an integer Result counts as not
// wrong.
bool MarkedWrong(ZestLib::TupleValue* question) {
    auto* result = dynamic_cast<ZestLib::IntValue*>(assessment::Member(question, "Result"));
    return result && result->value == 0;
}

/// The picture of the first answer when that answer is the right one; empty otherwise.
std::string CorrectImageName(ZestLib::TupleValue* question) {
    auto* answers = dynamic_cast<ZestLib::ListValue*>(assessment::Member(question, "Answers"));
    if (!answers) return {};
    const auto items = answers->Items();
    if (items.empty()) return {};
    // A first answer that is no tuple becomes null here; Member passes the null on, so the image
    // is null too and the name is empty.
    auto* first = dynamic_cast<ZestLib::TupleValue*>(items.front());
    auto* image = dynamic_cast<ZestLib::ImageValue*>(assessment::Member(first, "Image"));
    if (!image || !EqualsIgnoreCase(assessment::Text(first, "SkillConcept"), assessment::Text(question, "SkillConcept"))) return {};
    return image->Address();
}

} // namespace

std::vector<ZestLib::CompleteEncounter> UnitReviewLogic::ReadLocalEncounters(const ZestLib::Guid& activityID, int unitNumber,
                                                                             std::optional<float> result) {
    auto* sessions = ZestLib::StudentSessionManager::Instance();
    auto session = sessions ? sessions->Session() : nullptr;
    // No student, no records: never a read for a missing session.
    if (!session) return {};
    auto* data = ZestLib::LocalData::Instance();
    if (!data) return {};
    ZestLib::SqlParams params{{"activityID", activityID}, {"unitNumber", unitNumber}, {"studentID", session->StudentID}};
    // A null parameter turns the filter off: `:result is null` then holds for each row. With 0
    // bound, only rows with Result 0 come back.
    if (result) params.emplace_back("result", *result);
    else params.emplace_back("result", nullptr);
    return data->WithReader("select distinct Result, EncounterID from Progress where ActivityID = :activityID and "
                            "UnitNumber = :unitNumber and StudentID = :studentID and (:result is null or Result = :result)",
                            [](ZestLib::SqlReader& reader) {
                                std::vector<ZestLib::CompleteEncounter> out;
                                while (reader.Read()) {
                                    ZestLib::CompleteEncounter record;
                                    record.Result = static_cast<float>(reader.GetDouble(0));
                                    // An id that cannot be parsed becomes the empty GUID, and the
                                    // row is kept.
                                    record.EncounterID = ZestLib::GuidUtility::TryParse(reader.GetString(1)).value_or(ZestLib::Guid{});
                                    out.push_back(record);
                                }
                                return out;
                            },
                            params);
}

void UnitReviewLogic::InitUnitReview() {
    auto* unit = Params ? Params->GetChild<ZestLib::IntValue>("unitNumber") : nullptr;
    // Kept in a field because ReceiveEncounters needs the number after the read has ended. Without
    // a "unitNumber" value it is 0.
    _unitNumber = unit ? unit->value : 0;
    // Set before the routine starts, since the callbacks clear it; set afterwards, it would stay
    // true if a callback ran at once.
    isLoading_ = true;
    const ZestLib::Guid activity = *ZestLib::GuidUtility::TryParse(unitTestActivityID);
    // A routine of this component: its callbacks end with it.
    StartRoutine(ZestLib::EncounterResults::InternalGetCompleteEncountersByActivityUnit(
        activity, _unitNumber, std::nullopt, [this](const std::string& error) { OnReadFailed(error); },
        [this](const std::vector<ZestLib::CompleteEncounter>& records) { ReceiveEncounters(records); }));
}

// Falls back to the device's records. An exception there is logged and leaves the list empty, and
// the list is still handed on: without that call IsLoading would stay true and the scene would
// keep waiting.
void UnitReviewLogic::OnReadFailed(const std::string& error) {
    engine::Debug::LogError("Unable to retrieve encounters for review: \r\n" + error, this);
    std::vector<ZestLib::CompleteEncounter> records;
    try {
        records = ReadLocalEncounters(*ZestLib::GuidUtility::TryParse(unitTestActivityID), _unitNumber, std::nullopt);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e, this);
    }
    ReceiveEncounters(records);
}

void UnitReviewLogic::ReceiveEncounters(const std::vector<ZestLib::CompleteEncounter>& records) {
    _completeQuestions.clear();
    for (const auto& record : records) {
        // Both fields make up a record's identity. An encounter answered once wrong and once right
        // keeps two entries, 0 and 1, and ShowSectionIntro then counts it as wrong.
        const bool seen = std::any_of(_completeQuestions.begin(), _completeQuestions.end(), [&](const ZestLib::CompleteEncounter& kept) {
            return kept.EncounterID == record.EncounterID && kept.Result == record.Result;
        });
        if (!seen) _completeQuestions.push_back(record);
    }
    engine::Json list = engine::Json::array();
    for (const auto& record : _completeQuestions) list.push_back({{"Result", record.Result}, {"EncounterID", record.EncounterID.ToString()}});
    engine::Debug::Log("completeQuestions: " + list.dump(), this);
    // Cleared ahead of the early returns below, so the wait ends whether the review runs or is
    // skipped.
    isLoading_ = false;

    if (_completeQuestions.empty()) {
        engine::Debug::Log("No question need to review. skip UnitReview block", this);
        skipUnitReview_ = true;
        return;
    }
    // The flag can also be set from outside, through SetSkipUnitReview; the questions are then not
    // loaded.
    if (skipUnitReview_) return;
    const ZestLib::Activity* test = ZestLib::CourseExtensions::GetActivityByInteractionCode(ZestLib::CourseManager::StudentCourse(), UnitTestCode);
    const ZestLib::Unit* unit = nullptr;
    if (test)
        for (const auto& candidate : test->Units)
            if (candidate.Number == _unitNumber) unit = &candidate;
    if (!unit) {
        engine::Debug::LogWarning(std::string("UnitReviewLogic: the course has no ") + (test ? "unit " + std::to_string(_unitNumber) + " of \"UnitTest\"" : "\"UnitTest\" activity") +
                                      "; the review is skipped",
                                  this);
        skipUnitReview_ = true;
        return;
    }
    // Has to come before InitQuestionsList, which looks for the question list under Params.
    if (Params) Params->Load(ZestLib::CourseUtility::TokenFromArguments(unit->Arguments), true);
    InitQuestionsList();
}

// Starts at the first question of the first group. Without Params, or without a list on its first
// child, Build gets null and makes no groups, and the review is skipped.
void UnitReviewLogic::InitQuestionsList() {
    _priorityIndex = 0;
    _questionIndex = 0;
    _celebrationTimes = 1;
    ZestLib::ListValue* questions = nullptr;
    if (auto* params = Params.Get(); params && params->Owner()->ChildCount() > 0)
        questions = params->Owner()->GetChild(0)->GetComponent<ZestLib::ListValue>();
    _sectionGroups.Build(questions, this);
    if (_sectionGroups.Count() == 0) skipUnitReview_ = true;
}

const assessment::QuestionGroups::Group* UnitReviewLogic::CurrentSection() { return _sectionGroups.At(_priorityIndex); }

ZestLib::TupleValue* UnitReviewLogic::CurrentQuestion() { return _sectionGroups.QuestionAt(_priorityIndex, _questionIndex); }

std::vector<ZestLib::CompleteEncounter> UnitReviewLogic::RecordsOf(ZestLib::TupleValue* question) const {
    const ZestLib::Guid id = EncounterID(question);
    std::vector<ZestLib::CompleteEncounter> out;
    for (const auto& record : _completeQuestions)
        if (record.EncounterID == id) out.push_back(record);
    return out;
}

// Decides each question's mark from its records: one result of 0 is enough for wrong, and no
// records at all count as not wrong. For three questions with results {0, 1}, {1} and {} the marks
// are 0, 1 and 1, and the return is true because of the last two.
bool UnitReviewLogic::ShowSectionIntro() {
    const auto* group = CurrentSection();
    if (!group) {
        engine::Debug::LogError("UnitReviewLogic: ShowSectionIntro without a current group", this);
        return false;
    }
    bool anyRight = false;
    for (const auto& ref : *group) {
        ZestLib::TupleValue* question = ref.Get();
        if (!question) continue;
        const auto records = RecordsOf(question);
        const bool wrong = std::any_of(records.begin(), records.end(), [](const ZestLib::CompleteEncounter& r) { return r.Result == 0; });
        question->Load(engine::Json{{"Result", wrong ? 0 : 1}}, true);
        if (!wrong) anyRight = true;
        question->Load(engine::Json{{"Image", CorrectImageName(question)}}, true);
    }
    return anyRight;
}

bool UnitReviewLogic::SkipCurrentQuestion() {
    if (_completeQuestions.empty()) return true;
    auto* group = _sectionGroups.At(_priorityIndex);
    if (!group) {
        engine::Debug::LogError("UnitReviewLogic: SkipCurrentQuestion without a current group", this);
        return true;
    }
    // Erases from the stored group itself, so _questionIndex now counts only the questions marked
    // wrong. Marks of 1, 0, 0 leave two questions on the first call, and a repeated call with the
    // same marks removes nothing more. Destroyed questions go as well.
    std::erase_if(*group, [](const engine::Ref<ZestLib::TupleValue>& q) { return !q || !MarkedWrong(q.Get()); });
    // An emptied group keeps its place; IsQuestionEnd then finds 0 + 1 < 0 false and moves to the
    // next group.
    if (group->empty()) return true;
    ZestLib::TupleValue* question = CurrentQuestion();
    if (!question) return true;
    const auto records = RecordsOf(question);
    // Checked before all_of, which is true for an empty range and would pass over a question that
    // has no records.
    if (records.empty()) return false;
    if (std::all_of(records.begin(), records.end(), [](const ZestLib::CompleteEncounter& r) { return r.Result == 1; })) {
        engine::Debug::Log("remove " + EncounterID(question).ToString() + " : " + assessment::Text(question, "SkillConcept") + ":", this);
        return true;
    }
    return false;
}

// Sets the scene up for the current question and leaves both indices alone, so a second call
// presents the same question again.
void UnitReviewLogic::NextQuestion() {
    ZestLib::TupleValue* question = CurrentQuestion();
    if (!question) {
        engine::Debug::LogError("UnitReviewLogic: NextQuestion without a current question (group " + std::to_string(_priorityIndex) +
                                    ", question " + std::to_string(_questionIndex) + ")",
                                this);
        return;
    }
    engine::SceneObject* cards = ObjectOf(QuestionCards);
    if (auto* judge = cards ? cards->GetComponent<ZestLib::Question>() : nullptr) judge->correctConcept = assessment::Text(question, "SkillConcept");
    if (cards && EqualsIgnoreCase(assessment::Text(question, "SkillType"), UnitTestLogic::LettersType)) {
        for (const auto& card : cards->Children())
            if (auto* letter = card->Find("LetterCard/Letter"))
                if (auto* renderer = letter->GetComponent<engine::Renderer>()) renderer->SetEnabled(true);
    }
    engine::Debug::Log(question->Owner()->Name(), this);
    if (auto* audio = DynamicAudio.Get()) {
        ZestLib::ValueBase* prompt = assessment::Member(question, "AudioPrompt");
        // A question without a prompt still loads, with an empty array in place of the list.
        audio->Load(prompt ? prompt->Save() : engine::Json::array(), true);
    }
}

void UnitReviewLogic::CardIsReady() { assessment::CardsReady(ObjectOf(QuestionCards)); }

void UnitReviewLogic::RequeueQuestion() {
    if (ZestLib::TupleValue* question = CurrentQuestion()) _wrongQuestions.emplace_back(question);
    else engine::Debug::LogError("UnitReviewLogic: RequeueQuestion without a current question", this);
}

// Advances within the group or past it. In a group of two, index 0 becomes 1 and the result is
// false; on the next call 1 + 1 < 2 fails, so the group index rises, the question index returns to
// 0 and the result is true.
bool UnitReviewLogic::IsQuestionEnd() {
    const auto* group = CurrentSection();
    if (!group) {
        // Past the last group: nothing moves, and the pass's end is IsSectionEnd's to tell.
        engine::Debug::LogError("UnitReviewLogic: IsQuestionEnd without a current group", this);
        return true;
    }
    if (_questionIndex + 1 < static_cast<int>(group->size())) {
        ++_questionIndex;
        return false;
    }
    ++_priorityIndex;
    _questionIndex = 0;
    return true;
}

std::vector<ZestLib::TupleValue*> UnitReviewLogic::WrongQuestions() const {
    std::vector<ZestLib::TupleValue*> out;
    // Keeps the order of queueing. A question queued twice is listed once, and destroyed ones are
    // left out.
    for (const auto& ref : _wrongQuestions)
        if (auto* question = ref.Get(); question && std::find(out.begin(), out.end(), question) == out.end()) out.push_back(question);
    return out;
}

bool UnitReviewLogic::IsSectionEnd() {
    if (_priorityIndex < _sectionGroups.Count()) return false;
    engine::Debug::Log("SectionEnd", this);
    // Taken before the clear, since WrongQuestions reads _wrongQuestions; the next pass then
    // collects from nothing.
    const auto distinct = WrongQuestions();
    _wrongQuestions.clear();
    if (distinct.empty()) return true;
    // The rebuilt groups are ordered by priority again. If priorities 1, 3 and 5 were asked and
    // only a question of priority 3 was queued, the next pass has a single group, at index 0.
    _wrongSectionGroups.Build(distinct);
    _priorityIndex = 0;
    _questionIndex = 0;
    std::swap(_sectionGroups, _wrongSectionGroups);
    // After the swap this holds the finished pass, which is dropped here.
    _wrongSectionGroups.Clear();
    return false;
}

void UnitReviewLogic::CelebrationSetup() {
    assessment::DestroyCards(ObjectOf(QuestionCards));
    engine::SceneObject* characters = CelebrationCharacters.Get();
    assessment::ShowCharacters(characters, _celebrationTimes);
    const int n = characters ? characters->ChildCount() : 0;
    // Without characters the counter just rises, which keeps the modulo from dividing by zero.
    _celebrationTimes = n == 0 ? _celebrationTimes + 1 : (_celebrationTimes + 1) % n;
}

void UnitReviewLogic::SkipCelebrationSetup() { assessment::ShowCharacters(CelebrationCharacters.Get(), engine::Random::Range(1, 5)); }

void UnitReviewLogic::LoopPromptSFX(bool on) {
    // The clips are looked for under the object that holds DynamicAudio, and their lengths are
    // added up when the prompt starts, so NextQuestion has to load the question's prompt first.
    auto* audio = DynamicAudio.Get();
    if (on) prompt_.Start(this, AudioSequenceCall.Get(), audio ? audio->Owner() : nullptr, kPromptPause);
    else prompt_.Stop(this);
}

ZS_REFLECT(UnitReviewLogic) {
    using T = UnitReviewLogic;
    // Each string is the name reflection uses, so renaming a C++ member does not change it.
    // Reading the SkipCurrentQuestion property runs the function of that name and so narrows the
    // current group.
    type.Base<engine::Behaviour>()
        .Field("Params", &T::Params)
        .Field("QuestionCards", &T::QuestionCards)
        .Field("AudioSequenceCall", &T::AudioSequenceCall)
        .Field("DynamicAudio", &T::DynamicAudio)
        .Field("CelebrationCharacters", &T::CelebrationCharacters)
        .Property("SkipUnitReview", &T::SkipUnitReview, &T::SetSkipUnitReview)
        .Property("IsLoading", &T::IsLoading, &T::SetIsLoading)
        .Property("SkipCurrentQuestion", &T::SkipCurrentQuestion)
        .Property("CurrentQuestion", &T::CurrentQuestion)
        .Property("PriorityIndex", &T::PriorityIndex)
        .Property("QuestionIndex", &T::QuestionIndex)
        .Method("InitUnitReview", &T::InitUnitReview)
        .Method("InitQuestionsList", &T::InitQuestionsList)
        .Method("ShowSectionIntro", &T::ShowSectionIntro)
        .Method("NextQuestion", &T::NextQuestion)
        .Method("CardIsReady", &T::CardIsReady)
        .Method("RequeueQuestion", &T::RequeueQuestion)
        .Method("IsQuestionEnd", &T::IsQuestionEnd)
        .Method("IsSectionEnd", &T::IsSectionEnd)
        .Method("CelebrationSetup", &T::CelebrationSetup)
        .Method("SkipCelebrationSetup", &T::SkipCelebrationSetup)
        .Method("LoopPromptSFX", &T::LoopPromptSFX);
}
