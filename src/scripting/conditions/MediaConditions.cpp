/*
 * These conditions poll engine objects for an end or a wanted state: sound, animation, asset
 * loading and timeline playback. Attach prepares a wait by resetting flags, hashing a name or
 * collecting the values to watch, and InternalIsMet then samples the present state at each test.
 * What happens between two tests goes unseen, so conditions that need history keep it in member
 * flags. The engine objects are held through Ref and looked up again at each use, with a null
 * check.
 */
#include "scripting/conditions/MediaConditions.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/values/AddressableValues.h"
#include "scripting/statemachine/ComponentNames.h"

#include <stdexcept>

namespace ZestLib {

// ---- AudioCondition

std::string AudioCondition::GetName() const { return ComponentNames::NameOf(audioSource.Get()) + ".Finished (audio source)"; }

void AudioCondition::Attach() {
    // A source that is already playing is left to run on rather than started again. With
    // playOnEnter off and a silent source, the first test is met.
    if (engine::AudioSource* s = audioSource.Get(); s && playOnEnter && !s->IsPlaying()) s->Play();
}

void AudioCondition::Detach() {
    if (engine::AudioSource* s = audioSource.Get(); s && stopOnExit) s->Stop();
}

// SetPaused only sets a flag and does not touch the source. The flag keeps a source that is silent
// during a pause from passing as finished. Without a source the condition is never met.
bool AudioCondition::InternalIsMet() {
    const engine::AudioSource* s = audioSource.Get();
    return s && !s->IsPlaying() && !paused_;
}

// ---- AnimationCondition

void AnimationCondition::Attach() {
    seenOtherState_ = false;
    if (!animator) throw std::runtime_error("WaitForState - No animator specified.");
    // Hashed once per begin, so a change to targetState during a wait counts only from the next
    // Attach.
    hash_ = engine::StringToHash(targetState);
}

bool AnimationCondition::InternalIsMet() {
    const engine::Animator* a = animator.Get();
    if (!a) return false;
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    // Either hash may match, so targetState can be the short state name or the full path.
    const bool inTarget = info.shortNameHash == hash_ || info.fullPathHash == hash_;
    if (!inTarget) seenOtherState_ = true;
    // With excludeInitialState, tests that see target, other, target give false, false, true;
    // without it the first is already true.
    return inTarget && (!excludeInitialState || seenOtherState_);
}

// ---- AddressableAssetsLoadedCondition

std::string AddressableAssetsLoadedCondition::GetName() const {
    return ComponentNames::NameOf(targetRoot.Get()) + "'s Addressables Are Loaded";
}

void AddressableAssetsLoadedCondition::Attach() {
    values_.clear();
    if (const engine::SceneObject* root = targetRoot.Get())
        for (AddressableAssetValueBase* v : root->GetComponentsInChildren<AddressableAssetValueBase>()) values_.emplace_back(v);
    // Only a warning: with nothing to wait for, InternalIsMet returns true at the first test.
    if (values_.empty())
        engine::Debug::LogWarning("There were no Addressable Assets to check for the condition. " + TransformExtensions::GetFullPath(Owner()));
}

bool AddressableAssetsLoadedCondition::InternalIsMet() {
    // A value that no longer exists is skipped, so it cannot block the wait.
    for (const auto& ref : values_)
        if (const AddressableAssetValueBase* v = ref.Get(); v && !v->IsLoadFinished) return false;
    return true;
}

} // namespace ZestLib

namespace Tessel::Tidbits {

void TimelineCondition::Awake() { director_.Reset(GetComponent<engine::PlayableDirector>()); }

void TimelineCondition::Attach() {
    finished_ = false;
    lastPosition_ = 0;
}

bool TimelineCondition::InternalIsMet() {
    const engine::PlayableDirector* d = director_.Get();
    if (!d) return false;
    const double position = d->Time();
    // A time that stands still or jumps back counts as not advancing; the small margin absorbs
    // rounding.
    const bool advancing = position - lastPosition_ > 0.000001;
    // isPlaying_ still holds the previous test's result here, so it must be read before it is
    // overwritten. Times 0, 0.5, 0.5 give idle, playing, finished, while a timeline that has not
    // begun does not finish. finished_ then stays set until the next Attach.
    if (isPlaying_ && !advancing) finished_ = true;
    isPlaying_ = advancing;
    lastPosition_ = position;
    return finished_;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(ZestLib::AudioCondition) {
    using C = ZestLib::AudioCondition;
    type.Base<ZestLib::ConditionBase>()
        .Field("audioSource", &C::audioSource)
        .Field("playOnEnter", &C::playOnEnter)
        .Field("stopOnExit", &C::stopOnExit)
        .Property("Paused", &C::Paused, &C::SetPaused);
}
ZS_REFLECT(ZestLib::AnimationCondition) {
    using C = ZestLib::AnimationCondition;
    type.Base<ZestLib::ConditionBase>()
        .Field("animator", &C::animator)
        .Field("targetState", &C::targetState)
        .Field("excludeInitialState", &C::excludeInitialState);
}
ZS_REFLECT(ZestLib::AddressableAssetsLoadedCondition) {
    type.Base<ZestLib::ConditionBase>().Field("targetRoot", &ZestLib::AddressableAssetsLoadedCondition::targetRoot);
}
ZS_REFLECT(Tessel::Tidbits::TimelineCondition) {
    type.Base<ZestLib::ConditionBase>().Property("IsPlaying", &Tessel::Tidbits::TimelineCondition::IsPlaying);
}
