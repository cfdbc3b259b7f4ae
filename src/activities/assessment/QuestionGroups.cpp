/*
 * Sorts questions into groups by priority and holds the helpers that read questions, repeat a
 * prompt and set up the scene. Build fills a map from priority to group and copies its keys, in
 * ascending order, into a list; At and QuestionAt turn a place in that list into a group or a
 * question. The question lookups accept null and answer with null or an empty value, so callers
 * can chain them. RepeatingPrompt keeps one routine handle, so Start and Stop must be given the
 * same owner.
 */
#include "activities/assessment/QuestionGroups.h"

#include "activities/assessment/PromptClips.h"
#include "activities/assessment/UnitTestLogic.h"

#include "scripting/conditions/Block.h"
#include "scripting/statemachine/StateMachine.h"

#include "foundation/values/GuidValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/transform/Transform.h"

namespace assessment {

void QuestionGroups::Build(const ZestLib::ListValue* questions, const engine::Object* context) {
    std::vector<ZestLib::TupleValue*> tuples;
    if (questions) {
        for (ZestLib::ValueBase* item : questions->Items()) {
            if (auto* tuple = dynamic_cast<ZestLib::TupleValue*>(item)) tuples.push_back(tuple);
            else engine::Debug::LogError("A question that is no TupleValue is left out: " + item->Owner()->FullPath(), context);
        }
    }
    // A null list arrives here as an empty vector, so the old groups are still cleared.
    Build(tuples);
}

void QuestionGroups::Build(const std::vector<ZestLib::TupleValue*>& questions) {
    Clear();
    for (ZestLib::TupleValue* question : questions) groups_[UnitTestLogic::GetTupleValuePriority(question)].emplace_back(question);
    // The map iterates in ascending key order: questions with priorities 3, 0, 3 give priorities_
    // {0, 3}, and group 3 keeps its two in list order.
    for (const auto& [priority, group] : groups_) priorities_.push_back(priority);
}

void QuestionGroups::Clear() {
    groups_.clear();
    priorities_.clear();
}

QuestionGroups::Group* QuestionGroups::At(int priorityIndex) {
    if (priorityIndex < 0 || priorityIndex >= Count()) return nullptr;
    // The listed keys are the map's own, so operator[] adds nothing here. A caller may empty the
    // group through this pointer; its key stays, so later indices do not shift.
    return &groups_[priorities_[static_cast<std::size_t>(priorityIndex)]];
}

ZestLib::TupleValue* QuestionGroups::QuestionAt(int priorityIndex, int questionIndex) {
    Group* group = At(priorityIndex);
    if (!group || questionIndex < 0 || questionIndex >= static_cast<int>(group->size())) return nullptr;
    return (*group)[static_cast<std::size_t>(questionIndex)].Get();
}

ZestLib::ValueBase* Member(ZestLib::TupleValue* question, std::string_view key) {
    return question ? question->GetChild(std::string(key)) : nullptr;
}

engine::Guid EncounterID(ZestLib::TupleValue* question) {
    ZestLib::ValueBase* id = Member(question, "EncounterID");
    if (auto* guid = dynamic_cast<ZestLib::GuidValue*>(id)) return guid->value.ToGuid();
    if (auto* text = dynamic_cast<ZestLib::StringValue*>(id)) return ZestLib::GuidUtility::TryParse(text->value.value_or("")).value_or(engine::Guid{});
    return {};
}

engine::SceneObject* ObjectOf(const engine::Ref<engine::Transform>& transform) {
    auto* t = transform.Get();
    return t ? t->Owner() : nullptr;
}

std::string Text(ZestLib::TupleValue* question, std::string_view key) {
    auto* text = dynamic_cast<ZestLib::StringValue*>(Member(question, key));
    return text ? text->value.value_or(std::string()) : std::string();
}

void RepeatingPrompt::Start(engine::Behaviour* owner, ZestLib::CallBlock* call, const engine::SceneObject* clips, float pause) {
    // A second start while repeating would play two prompts over each other.
    if (running_) owner->StopRoutine(routine_);
    // With a pause of 4 and clips of 1.5 and 2.5 seconds the interval is 8. It is measured once,
    // at the start.
    interval_ = pause;
    for (const auto& clip : PromptClips::LoadedClips(clips)) interval_ += clip->Length();
    call_ = call;
    running_ = true;
    routine_ = owner->StartRoutine(Repeat(engine::Ref<ZestLib::CallBlock>(call), interval_));
}

void RepeatingPrompt::Stop(engine::Behaviour* owner) {
    if (!running_) return;
    if (auto* call = call_.Get()) {
        auto* block = call->target.Get();
        auto* machine = block ? block->stateMachine.Get() : nullptr;
        if (machine) {
            auto states = machine->GetStates();
            if (!states.empty()) machine->GoToImmediately(states.back());
        }
    }
    owner->StopRoutine(routine_);
    running_ = false;
}

// The reference is taken by value so that the coroutine frame keeps its own copy across the waits.
// If the block is destroyed, the loop goes on waiting without invoking anything until it is
// stopped.
engine::Routine RepeatingPrompt::Repeat(engine::Ref<ZestLib::CallBlock> call, float interval) {
    while (true) {
        if (auto* block = call.Get()) block->Invoke();
        co_await engine::WaitForSeconds{interval};
    }
}

void CardsReady(const engine::SceneObject* cards) {
    if (!cards) return;
    for (auto* animator : cards->GetComponentsInChildren<engine::Animator>())
        if (animator->IsActiveAndEnabled()) animator->SetTrigger("IsReady");
}

void DestroyCards(engine::SceneObject* cards) {
    if (!cards) return;
    for (const auto& card : cards->Children()) cards->GetWorld()->Destroy(card.get());
}

void ShowCharacters(engine::SceneObject* characters, int count) {
    if (!characters) return;
    characters->SetActive(true);
    // Characters past `count` keep the state they had, and a count above the number of children
    // ends at the last child.
    for (int i = 0; i < count && i < characters->ChildCount(); ++i) characters->GetChild(i)->SetActive(true);
}

} // namespace assessment
