/*
 * Plays keyframed curve clips on scene objects and reads those clips from JSON. FromJson builds a
 * clip through SetCurve, and a loader registered during static initialisation serves such clips as
 * resources. Play finds a clip by name and holds it in playing_; each Update then advances time_
 * and has the sampler write the values. playing_ doubles as the running flag: while it is null,
 * Update and Sample do nothing.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Type.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered =
    (Resources::RegisterLoader<AnimationClip>("animationClip", {".anim.json"}, JsonAsset<AnimationClip>(
                                                  [](std::string_view text, std::string name) -> std::shared_ptr<const AnimationClip> {
                                                      return AnimationClip::FromJson(text, std::move(name));
                                                  })),
     true);

} // namespace

void AnimationClip::SetCurve(std::string relativePath, const reflect::Type* type, std::string propertyName, AnimationCurve curve) {
    // Counted even when the call only removes a curve, because a removal also changes the list
    // that is sampled.
    ++version_;
    std::erase_if(curves_, [&](const AnimationClipCurve& c) {
        return c.relativePath == relativePath && c.type == type && c.propertyName == propertyName;
    });
    if (curve.keys.empty()) return;
    curves_.push_back({std::move(relativePath), type, std::move(propertyName), std::move(curve)});
}

float AnimationClip::Length() const {
    float length = 0;
    for (auto& c : curves_)
        for (auto& k : c.curve.keys) length = std::max(length, k.time);
    return length;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string name) {
    const auto json = ParseOutsideJson(text, name);
    if (!json.is_object() || !json.contains("curves") || !json["curves"].is_array()) {
        Debug::LogError("The animation clip " + name + " holds no \"curves\" list");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->SetName(name);
    if (json.value("wrapMode", std::string("Once")) == "Loop") clip->wrapMode = WrapMode::Loop;
    const reflect::Type* curveType = reflect::TypeOf<AnimationCurve>();
    for (const auto& c : json["curves"]) {
        // An entry that is not an object leaves this null, so the check below stops before it
        // reads the other members.
        const reflect::Type* type = c.is_object() && c.contains("type") && c["type"].is_string()
                                        ? reflect::Registry::Find(c["type"].get<std::string>())
                                        : nullptr;
        if (!type || !c.contains("property") || !c["property"].is_string() || !c.contains("curve")) {
            Debug::LogError("The animation clip " + name + " has a curve without a known type, a property or keys");
            continue;
        }
        // Each curve has its own try, so a value that cannot be converted costs that curve alone
        // and the rest still load.
        try {
            auto curve = reflect::FromValue<AnimationCurve>(curveType->FromJson(c["curve"]));
            clip->SetCurve(c.value("path", std::string()), type, c["property"].get<std::string>(), std::move(curve));
        } catch (const reflect::ConversionError& e) {
            Debug::LogError("The animation clip " + name + ": " + e.what());
        }
    }
    return clip;
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    for (auto& c : clips)
        if (c && c->Name() == name) return c.get();
    return clip && clip->Name() == name ? clip.get() : nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (!newClip) return;
    newClip->SetName(std::move(name));
    clips.push_back(std::move(newClip));
}

bool Animation::Play(std::string_view name) {
    AnimationClip* found = GetClip(name);
    if (!found) {
        Debug::LogError("The animation has no clip named " + std::string(name), this);
        return false;
    }
    // GetClip gives a bare pointer, so the shared pointer that owns the clip is searched for here.
    // If `clips` does not hold it, the match can only have been the default clip.
    for (auto& c : clips)
        if (c.get() == found) playing_ = c;
    if (!playing_ || playing_.get() != found) playing_ = clip;
    time_ = 0;
    // The reset comes before the first sample of the new play, and that sample shows the pose at
    // time 0 without waiting for the next Update.
    sampler_.Reset();
    Sample();
    return true;
}

// This goes by name, so an entry of `clips` that shares the default clip's name plays in its
// place.
bool Animation::Play() { return clip && Play(clip->Name()); }

void Animation::Stop() {
    playing_.reset();
    time_ = 0;
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    if (!playing_) return;
    time_ += engine::Time::DeltaTime();
    const float length = playing_->Length();
    const bool loop = playing_->wrapMode == AnimationClip::WrapMode::Loop;
    // With a length of 1, a step from 0.9 to 1.1 ends a Once clip, while a Loop clip wraps to
    // about 0.1. The end pose has to be sampled before playing_ is cleared, since Sample needs the
    // clip.
    const bool ended = !loop && time_ >= length;
    if (ended || time_ > length) time_ = ClipTime(time_, length, loop);
    Sample();
    if (ended) playing_.reset();
}

void Animation::Sample() {
    if (playing_) sampler_.Sample(*playing_, time_, *Owner(), this);
}

} // namespace engine

ZS_REFLECT(engine::AnimationClip) {
    using engine::AnimationClip;
    type.Base<engine::Asset>().Property("Length", &AnimationClip::Length);
    engine::ResourceJsonCodec<AnimationClip>(type, [](const AnimationClip& c) { return c.Name(); });
}

ZS_REFLECT(engine::Animation) {
    using engine::Animation;
    // Play is overloaded, so each cast picks the one member function to register.
    type.Base<engine::Behaviour>()
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Property("IsPlaying", &Animation::IsPlaying)
        .Method("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play))
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("Stop", &Animation::Stop);
}
