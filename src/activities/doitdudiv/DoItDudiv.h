// DoItDudiv: the child says a command and Dudiv acts it out: matching what was heard against the
// activity's commands, the slide to the command's background, and the command's timeline and trigger.
#pragma once

#include "activities/doitdudiv/DoItDudivWordMap.h"

#include "engine/animation/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class PlayableDirector;
class SceneObject;
class Transform;
} // namespace engine

namespace ZestLib {
class ListValue;
class StringValue;
} // namespace ZestLib

class DoItDudiv : public engine::Behaviour {
public:
    static constexpr const char* TimelinePath = "TimeLines/{0}/Dudiv_{1}";

    /// Seconds of each half of the background slide.
    float speed = 1.4f;
    engine::Ref<engine::SceneObject> Content;
    engine::SceneEvent<> MetTargetWordsEvent;
    engine::SceneEvent<> NotMetTargetWordsEvent;
    engine::SceneEvent<> TransitionBgCompleteEvent;
    bool isNeedTrans = false;
    engine::Ref<ZestLib::ListValue> freeSpeechParams;
    engine::Ref<ZestLib::StringValue> currentCommand;
    std::shared_ptr<const engine::TimelineAsset> flyIn;
    std::shared_ptr<const engine::TimelineAsset> flyOut;
    std::shared_ptr<const DoItDudivWordMap> wordMaps;
    std::optional<std::string> matchTarget;
    engine::Ref<engine::Transform> currentBg;
    engine::Vector3 transVec{17.8f, 0, 0};
    std::optional<std::string> nextBgName;

    /// The command-to-background map of every unit, the recogniser's targets and the unit's background. A
    /// unit whose background is not under Content is skipped (an error naming both); without the course's
    /// activity the targets are emptied (a warning) and nothing matches.
    void InitialWords();
    void MatchWords(const std::vector<std::string>& words);
    /// A match by a word-map key that is no command plays in the current background (a warning).
    void IsNeedTrans();
    /// To a missing background: an error, the current one stays and TransitionBgCompleteEvent is raised
    /// at once, so the scene goes on.
    void TransitionBackgroundTo();
    void FlyOut();
    void PlayFreeAnimation(ZestLib::StringValue* command);
    void PlayFreeAnimation(const std::string& command);
    void PlayMatchAnimation();

    /// matchTarget as text for bindings; empty when none.
    std::string MatchTarget() const { return matchTarget.value_or(std::string()); }
    engine::Animator* CurrentAnimator() const;
    engine::PlayableDirector* CurrentPlayableDirector() const;

    /// Words split at spaces, each with its first letter upper-cased, joined: "turn around" gives
    /// "TurnAround"; empty pieces are dropped.
    static std::string AnimationName(const std::string& command, std::string& builder);
    /// The background of a command, or null when it is none of the map's.
    const std::string* BackgroundOf(const std::string& command) const;
    const std::vector<std::pair<std::string, std::string>>& CommandToBackground() const { return commandToBackground_; }
    /// Without a director nothing; wrap mode none, "Signal Track"s bound to the receiver on the director's
    /// parent and "Animation Track"s to the animator on its object, then played.
    static void PlayBound(engine::PlayableDirector* director, const std::shared_ptr<const engine::TimelineAsset>& timeline);

private:
    engine::SceneObject* Background(const std::string& name) const;
    void SlideCompleted(engine::SceneObject* next, engine::SceneObject* old);

    std::vector<std::pair<std::string, std::string>> commandToBackground_;
    std::string resultBuilder_;
};
