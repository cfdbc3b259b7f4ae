// QuestionGroups: what the unit test and the unit review share: questions grouped by skill priority, the
// repeating spoken prompt, and the card row and celebration helpers.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Guid.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Behaviour;
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class CallBlock;
class ListValue;
class TupleValue;
class ValueBase;
} // namespace ZestLib

namespace assessment {

/// The questions of a list, grouped by priority in list order; the groups are asked lowest key first.
class QuestionGroups {
public:
    using Group = std::vector<engine::Ref<ZestLib::TupleValue>>;

    /// Regroups the tuples of the list (other items are logged and left out).
    void Build(const ZestLib::ListValue* questions, const engine::Object* context);
    void Build(const std::vector<ZestLib::TupleValue*>& questions);
    void Clear();

    int Count() const { return static_cast<int>(priorities_.size()); }
    const std::vector<int>& Priorities() const { return priorities_; }
    /// The group at that place of the ascending keys; null outside them.
    Group* At(int priorityIndex);
    /// The question of that group at that index; null when there is none (or it was destroyed).
    ZestLib::TupleValue* QuestionAt(int priorityIndex, int questionIndex);

private:
    std::map<int, Group> groups_;
    std::vector<int> priorities_;
};

/// The question's "EncounterID" as a GUID: text that is no GUID gives the empty one.
engine::Guid EncounterID(ZestLib::TupleValue* question);
/// The object of a transform reference, or null.
engine::SceneObject* ObjectOf(const engine::Ref<engine::Transform>& transform);

/// A question member's text: the StringValue child of that name, or empty.
std::string Text(ZestLib::TupleValue* question, std::string_view key);
/// The child value of that name, or null.
ZestLib::ValueBase* Member(ZestLib::TupleValue* question, std::string_view key);

/// The prompt that plays at once and then again after `pause` seconds beyond its clips' lengths, until
/// stopped. Starting again replaces the schedule, so two prompts never overlap.
class RepeatingPrompt {
public:
    /// Interval: pause plus the lengths of the loaded clips of the active audio values under clips.
    void Start(engine::Behaviour* owner, ZestLib::CallBlock* call, const engine::SceneObject* clips, float pause);
    /// Ends a prompt that is playing (the called block's machine jumps to its last state), then cancels
    /// the repeats; nothing when none are pending.
    void Stop(engine::Behaviour* owner);
    bool Running() const { return running_; }
    float Interval() const { return interval_; }

private:
    static engine::Routine Repeat(engine::Ref<ZestLib::CallBlock> call, float interval);

    engine::RoutineHandle routine_{};
    engine::Ref<ZestLib::CallBlock> call_;
    float interval_ = 0;
    bool running_ = false;
};

/// The "IsReady" trigger on every active animator under the cards.
void CardsReady(const engine::SceneObject* cards);
/// Destroys every card under the holder.
void DestroyCards(engine::SceneObject* cards);
/// Activates the characters' parent and its first `count` children.
void ShowCharacters(engine::SceneObject* characters, int count);

} // namespace assessment
