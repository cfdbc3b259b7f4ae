/*
 * Matches words to the course's commands, slides the matching background in and plays the
 * animation for the command. InitialWords has to run first: it fills commandToBackground_ and
 * picks the starting currentBg. MatchWords then leaves its pick in matchTarget, which IsNeedTrans,
 * TransitionBackgroundTo and PlayMatchAnimation read. A slide ends in SlideCompleted, which moves
 * currentBg on and raises TransitionBgCompleteEvent; the same event comes at once when there is
 * nothing to slide. The animator and director are looked up from currentBg at each use, not
 * stored.
 */
#include "activities/doitdudiv/DoItDudiv.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseUtility.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/animation/SignalReceiver.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SortingGroup.h"
#include "engine/resources/Resources.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cctype>

namespace {

// The size check comes first because std::equal reads as many characters from b as a has. The
// casts keep negative char values away from tolower, which is undefined for them.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

std::string TextMember(const engine::Json& args, const char* name) {
    const auto it = args.is_object() ? args.find(name) : args.end();
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

engine::SceneObject* FirstChild(engine::SceneObject* o) { return o && o->ChildCount() > 0 ? o->GetChild(0) : nullptr; }

} // namespace

engine::SceneObject* DoItDudiv::Background(const std::string& name) const {
    engine::SceneObject* content = Content.Get();
    if (!content) return nullptr;
    for (auto& child : content->Children())
        if (child->Name() == name) return child.get();
    return nullptr;
}

// The match is exact, capitals included. The pointer leads into commandToBackground_, so it must
// not be kept while entries are added.
const std::string* DoItDudiv::BackgroundOf(const std::string& command) const {
    for (const auto& [c, background] : commandToBackground_)
        if (c == command) return &background;
    return nullptr;
}

void DoItDudiv::InitialWords() {
    const ZestLib::Activity* activity = ZestLib::CourseExtensions::GetActivityByInteractionCode(ZestLib::CourseManager::StudentCourse(), "DoItDudiv");
    if (!activity) {
        engine::Debug::LogWarning("DoItDudiv: the course has no DoItDudiv activity; nothing to listen for", this);
        if (freeSpeechParams) freeSpeechParams->SetFromStringList({});
        return;
    }
    const std::string wanted = currentCommand ? currentCommand->value.value_or(std::string()) : std::string();
    for (const ZestLib::Unit& unit : activity->Units) {
        const engine::Json args = ZestLib::CourseUtility::TokenFromArguments(unit.Arguments);
        const std::string command = TextMember(args, "TargetCommand");
        const std::string background = TextMember(args, "Background");
        if (BackgroundOf(command)) continue; // the first unit of a command decides its background
        // A unit with an unknown background is not recorded, so a later unit with the same command
        // can still supply one.
        engine::SceneObject* bg = Background(background);
        if (!bg) {
            engine::Debug::LogError("DoItDudiv: unit " + std::to_string(unit.Number) + " names the background \"" + background +
                                        "\", which is not under Content; skipped",
                                    this);
            continue;
        }
        commandToBackground_.emplace_back(command, background);
        // Capitals are ignored here but not in BackgroundOf, so "Jump" and "jump" can both be in
        // the table and both match; the later one then becomes currentBg.
        if (!EqualsIgnoreCase(command, wanted)) continue;
        currentBg = bg->GetTransform();
        bg->SetActive(true);
        if (engine::SceneObject* group = FirstChild(bg) ? FirstChild(bg)->Find("Dudiv_Grp") : nullptr) group->SetActive(true);
    }
    std::vector<std::string> commands;
    commands.reserve(commandToBackground_.size());
    for (const auto& [command, background] : commandToBackground_) commands.push_back(command);
    if (freeSpeechParams) freeSpeechParams->SetFromStringList(std::move(commands));
}

void DoItDudiv::MatchWords(const std::vector<std::string>& words) {
    // Cleared first so that an earlier match does not outlive words that match nothing. The order
    // of the words decides, not that of the table: with commands "sit" and "jump", the words
    // "please", "jump", "sit" give "jump".
    matchTarget.reset();
    for (const std::string& word : words)
        if (BackgroundOf(word) || (wordMaps && wordMaps->HasKey(word))) {
            matchTarget = word;
            break;
        }
    // An empty word can match if a unit had no TargetCommand, but it counts as not met.
    if (!matchTarget || matchTarget->empty())
        ZestLib::EventExtensions::SafeInvoke(NotMetTargetWordsEvent);
    else
        ZestLib::EventExtensions::SafeInvoke(MetTargetWordsEvent);
}

// Returns nothing: the answer goes into isNeedTrans and nextBgName. With no current background the
// name compared is empty, so a named background counts as a change.
void DoItDudiv::IsNeedTrans() {
    const std::string current = currentBg ? currentBg->Owner()->Name() : std::string();
    const std::string* background = matchTarget ? BackgroundOf(*matchTarget) : nullptr;
    if (!background) {
        // A word-map key that is no command has no background of its own: it plays where Dudiv is.
        engine::Debug::LogWarning("DoItDudiv: \"" + matchTarget.value_or("") + "\" is no command; it plays in the current background", this);
        nextBgName = current;
        isNeedTrans = false;
        return;
    }
    nextBgName = *background;
    isNeedTrans = *background != current;
}

void DoItDudiv::TransitionBackgroundTo() {
    const std::string* background = matchTarget ? BackgroundOf(*matchTarget) : nullptr;
    nextBgName = background ? std::optional<std::string>(*background) : std::nullopt;
    engine::SceneObject* next = background ? Background(*background) : nullptr;
    engine::SceneObject* old = currentBg ? currentBg->Owner() : nullptr;
    if (!next || next == old) {
        // The scene waits for the end of the slide: without one it goes on at once.
        if (!next) engine::Debug::LogError("DoItDudiv: no background \"" + nextBgName.value_or("") + "\" under Content; the current one stays", this);
        TransitionBgCompleteEvent.Invoke();
        return;
    }
    if (auto* group = next->GetComponent<engine::SortingGroup>()) group->SetSortingOrder(1);
    if (auto* group = old ? old->GetComponent<engine::SortingGroup>() : nullptr) group->SetSortingOrder(0);
    // This is two levels down: the background's first child carries the animator and director, and
    // that child's own first child is hidden for the slide until SlideCompleted shows it again.
    engine::SceneObject* dudiv = FirstChild(FirstChild(next));
    next->GetTransform()->SetLocalPosition(transVec);
    next->SetActive(true);
    if (dudiv) dudiv->SetActive(false);

    auto& tweens = engine::TweenRunner::Of(*GetWorld());
    if (old) {
        const engine::Vector3 from = old->GetTransform()->LocalPosition();
        // The old background leaves on the opposite side: with transVec.x at 20 it goes to -20
        // while the new one moves from 20 to 0. Both get the same speed and ease.
        tweens.MoveLocal(old, {-transVec.x, from.y, from.z}, speed).SetEase(engine::TweenEase::QuintOut);
    }
    // The callback runs later, so it holds Refs and tests them: if this object or the new
    // background has gone, SlideCompleted is not called and the event does not fire. oldRef is not
    // tested because there may be no old background.
    engine::Ref<DoItDudiv> self(this);
    engine::Ref<engine::SceneObject> nextRef(next), oldRef(old);
    tweens.MoveLocal(next, {0, transVec.y, transVec.z}, speed).SetEase(engine::TweenEase::QuintOut).OnComplete([self, nextRef, oldRef] {
        if (self && nextRef) self->SlideCompleted(nextRef.Get(), oldRef.Get());
    });
}

void DoItDudiv::SlideCompleted(engine::SceneObject* next, engine::SceneObject* old) {
    engine::SceneObject* holder = FirstChild(next);
    if (engine::SceneObject* dudiv = FirstChild(holder)) dudiv->SetActive(true);
    if (auto* animator = holder ? holder->GetComponent<engine::Animator>() : nullptr) animator->SetTrigger("FlyIn");
    PlayBound(holder ? holder->GetComponent<engine::PlayableDirector>() : nullptr, flyIn);
    if (old) old->SetActive(false);
    // Changed only at the end of the slide, so until then FlyOut and CurrentAnimator act on the
    // old background. It is set before the event so that listeners find the new one.
    currentBg = next->GetTransform();
    TransitionBgCompleteEvent.Invoke();
}

void DoItDudiv::PlayBound(engine::PlayableDirector* director, const std::shared_ptr<const engine::TimelineAsset>& timeline) {
    if (!director) return;
    director->extrapolationMode = engine::DirectorWrapMode::None;
    director->SetPlayableAsset(timeline);
    // Tracks are matched by exact name: the signal track gets the receiver on the director's
    // parent, the animation track the animator beside the director. Tracks with other names are
    // not bound here.
    if (timeline) {
        engine::SceneObject* parent = director->Owner()->Parent();
        auto* receiver = parent ? parent->GetComponent<engine::SignalReceiver>() : nullptr;
        auto* animator = director->GetComponent<engine::Animator>();
        for (const engine::TimelineTrack& track : timeline->tracks) {
            if (track.name == "Signal Track") director->SetGenericBinding(&track, receiver);
            else if (track.name == "Animation Track") director->SetGenericBinding(&track, animator);
        }
    }
    director->Play();
}

void DoItDudiv::FlyOut() {
    if (auto* animator = CurrentAnimator()) animator->SetTrigger("FlyOut");
    PlayBound(CurrentPlayableDirector(), flyOut);
}

// Joins the words with each first letter raised, so "turn around" gives "TurnAround". The other
// letters stay as they are, and whatever builder held before is lost.
std::string DoItDudiv::AnimationName(const std::string& command, std::string& builder) {
    builder.clear();
    std::size_t start = 0;
    // After the last word start is one past the size, which ends the loop. Doubled or trailing
    // spaces make end equal to start and add nothing.
    while (start <= command.size()) {
        std::size_t end = command.find(' ', start);
        if (end == std::string::npos) end = command.size();
        if (end > start) {
            builder += static_cast<char>(std::toupper(static_cast<unsigned char>(command[start])));
            builder.append(command, start + 1, end - start - 1);
        }
        start = end + 1;
    }
    return builder;
}

void DoItDudiv::PlayFreeAnimation(ZestLib::StringValue* command) {
    PlayFreeAnimation(command ? command->value.value_or(std::string()) : std::string());
}

void DoItDudiv::PlayFreeAnimation(const std::string& command) {
    const std::string name = AnimationName(command, resultBuilder_);
    if (name.empty()) return;
    std::string path = TimelinePath;
    // TimelinePath must contain both {0} and {1}, since replace throws when the position was not
    // found. In a background named "Forest", the command "turn around" fills them with Forest and
    // TurnAround.
    path.replace(path.find("{0}"), 3, currentBg ? currentBg->Owner()->Name() : std::string());
    path.replace(path.find("{1}"), 3, name);
    auto timeline = engine::Resources::Load<engine::TimelineAsset>(path);
    if (!timeline) engine::Debug::LogError("DoItDudiv: no timeline " + path, this);
    if (auto* director = CurrentPlayableDirector(); director && timeline) {
        director->SetPlayableAsset(timeline);
        director->Play();
    }
    // The trigger is set even when no timeline was loaded, so the animator can still react.
    if (auto* animator = CurrentAnimator()) animator->SetTrigger(name);
}

// Without a match the command is empty, and PlayFreeAnimation returns before loading anything.
void DoItDudiv::PlayMatchAnimation() { PlayFreeAnimation(matchTarget.value_or(std::string())); }

engine::Animator* DoItDudiv::CurrentAnimator() const {
    engine::SceneObject* holder = currentBg ? FirstChild(currentBg->Owner()) : nullptr;
    return holder ? holder->GetComponent<engine::Animator>() : nullptr;
}

engine::PlayableDirector* DoItDudiv::CurrentPlayableDirector() const {
    engine::SceneObject* holder = currentBg ? FirstChild(currentBg->Owner()) : nullptr;
    return holder ? holder->GetComponent<engine::PlayableDirector>() : nullptr;
}

// PlayFreeAnimation is overloaded, so the casts choose which version each of its two entries
// means.
ZS_REFLECT(DoItDudiv) {
    using T = DoItDudiv;
    type.Base<engine::Behaviour>()
        .Field("speed", &T::speed)
        .Field("Content", &T::Content)
        .Field("MetTargetWordsEvent", &T::MetTargetWordsEvent)
        .Field("NotMetTargetWordsEvent", &T::NotMetTargetWordsEvent)
        .Field("TransitionBgCompleteEvent", &T::TransitionBgCompleteEvent)
        .Field("isNeedTrans", &T::isNeedTrans)
        .Field("freeSpeechParams", &T::freeSpeechParams)
        .Field("currentCommand", &T::currentCommand)
        .Field("flyIn", &T::flyIn)
        .Field("flyOut", &T::flyOut)
        .Field("wordMaps", &T::wordMaps)
        .Field("matchTarget", &T::matchTarget)
        .Field("currentBg", &T::currentBg)
        .Field("transVec", &T::transVec)
        .Field("nextBgName", &T::nextBgName)
        .Property("MatchTarget", &T::MatchTarget)
        .Property("CurrentAnimator", &T::CurrentAnimator)
        .Property("CurrentPlayableDirector", &T::CurrentPlayableDirector)
        .Method("InitialWords", &T::InitialWords)
        .Method("MatchWords", &T::MatchWords)
        .Method("IsNeedTrans", &T::IsNeedTrans)
        .Method("TransitionBackgroundTo", &T::TransitionBackgroundTo)
        .Method("FlyOut", &T::FlyOut)
        .Method("PlayFreeAnimation", static_cast<void (T::*)(ZestLib::StringValue*)>(&T::PlayFreeAnimation))
        .Method("PlayFreeAnimation", static_cast<void (T::*)(const std::string&)>(&T::PlayFreeAnimation))
        .Method("PlayMatchAnimation", &T::PlayMatchAnimation);
}
