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
#include "engine/reflect/Value.h"

#include <cmath>

namespace engine {

using reflect::Value;
using reflect::ValueKind;

namespace {

[[maybe_unused]] const bool registered =
    (Resources::RegisterLoader<AnimationClip>("animationClip", {".anim.json"}, JsonAsset<AnimationClip>(
                                                  [](std::string_view text, std::string name) -> std::shared_ptr<const AnimationClip> {
                                                      return AnimationClip::FromJson(text, std::move(name));
                                                  })),
     true);

int PartIndex(std::string_view part) {
    static constexpr std::string_view kVector = "xyzw", kColor = "rgba";
    if (part.size() != 1) return -1;
    if (auto i = kVector.find(part[0]); i != std::string_view::npos) return static_cast<int>(i);
    if (auto i = kColor.find(part[0]); i != std::string_view::npos) return static_cast<int>(i);
    return -1;
}

} // namespace

void AnimationClip::SetCurve(std::string relativePath, const reflect::Type* type, std::string propertyName, AnimationCurve curve) {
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
        const reflect::Type* type = c.is_object() && c.contains("type") && c["type"].is_string()
                                        ? reflect::Registry::Find(c["type"].get<std::string>())
                                        : nullptr;
        if (!type || !c.contains("property") || !c["property"].is_string() || !c.contains("curve")) {
            Debug::LogError("The animation clip " + name + " has a curve without a known type, a property or keys");
            continue;
        }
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
    for (auto& c : clips)
        if (c.get() == found) playing_ = c;
    if (!playing_ || playing_.get() != found) playing_ = clip;
    time_ = 0;
    resolvedStamp_ = ~std::uint64_t{0};
    Sample();
    return true;
}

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
    const bool ended = playing_->wrapMode == AnimationClip::WrapMode::Once && time_ >= length;
    if (ended) time_ = length;
    else if (length > 0 && time_ > length) time_ = std::fmod(time_, length);
    Sample();
    if (ended) playing_.reset();
}

void Animation::Resolve() {
    const auto& curves = playing_->Curves();
    targets_.assign(curves.size(), Target{});
    resolvedStamp_ = playing_->Version();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const AnimationClipCurve& c = curves[i];
        Target& t = targets_[i];
        t.resolved = true;
        SceneObject* object = c.relativePath.empty() ? Owner() : Owner()->Find(c.relativePath);
        Component* component = nullptr;
        if (object)
            for (auto& each : object->Components())
                if (const auto* type = reflect::Registry::RuntimeType(each.get()); type && c.type->IsAssignableFrom(type)) {
                    component = each.get();
                    break;
                }
        std::string_view name = c.propertyName;
        const reflect::Type* type = component ? reflect::Registry::RuntimeType(component) : nullptr;
        const reflect::Member* member = nullptr;
        if (type) {
            member = type->FindField(name) ? type->FindField(name) : type->FindProperty(name);
            if (auto dot = name.rfind('.'); !member && dot != std::string_view::npos) {
                t.part = PartIndex(name.substr(dot + 1));
                name = name.substr(0, dot);
                member = type->FindField(name) ? type->FindField(name) : type->FindProperty(name);
            }
        }
        if (!member || !member->CanWrite() || !member->CanRead()) {
            Debug::LogError("The animation " + Owner()->FullPath() + " cannot drive " + c.type->FullName() + "." +
                                c.propertyName + " at \"" + c.relativePath + "\"",
                            this);
            continue;
        }
        t.component = component;
        t.member = member;
    }
}

void Animation::Write(const AnimationClipCurve& curve, Target& target, float value) {
    Component* component = target.component.Get();
    if (!component || !target.member) return;
    Value instance = Value::FromObject(component);
    try {
        if (target.part < 0) {
            target.member->Set(instance, Value(value));
            return;
        }
        Value current = target.member->Get(instance);
        switch (current.Kind()) {
        case ValueKind::Vector2: {
            Vector2 v = current.AsVector2();
            if (target.part > 1) throw reflect::ConversionError("a 2D vector has no part " + std::to_string(target.part));
            (target.part == 0 ? v.x : v.y) = value;
            current = Value(v);
            break;
        }
        case ValueKind::Vector3: {
            Vector3 v = current.AsVector3();
            if (target.part > 2) throw reflect::ConversionError("a 3D vector has no w");
            (target.part == 0 ? v.x : target.part == 1 ? v.y : v.z) = value;
            current = Value(v);
            break;
        }
        case ValueKind::Vector4: {
            Vector4 v = current.AsVector4();
            (target.part == 0 ? v.x : target.part == 1 ? v.y : target.part == 2 ? v.z : v.w) = value;
            current = Value(v);
            break;
        }
        case ValueKind::Color: {
            Color c = current.AsColor();
            c[target.part] = value;
            current = Value(c);
            break;
        }
        default: throw reflect::ConversionError("the member is not a vector or a colour");
        }
        target.member->Set(instance, current);
    } catch (const std::exception& e) {
        Debug::LogError("The animation " + Owner()->FullPath() + " cannot write " + curve.propertyName + ": " + e.what(), this);
        target.member = nullptr;
    }
}

void Animation::Sample() {
    if (!playing_) return;
    if (resolvedStamp_ != playing_->Version()) Resolve();
    const auto& curves = playing_->Curves();
    for (std::size_t i = 0; i < curves.size() && i < targets_.size(); ++i) Write(curves[i], targets_[i], curves[i].curve.Evaluate(time_));
}

} // namespace engine

ZS_REFLECT(engine::AnimationClip) {
    using engine::AnimationClip;
    type.Base<engine::Asset>().Property("Length", &AnimationClip::Length);
    engine::ResourceJsonCodec<AnimationClip>(type, [](const AnimationClip& c) { return c.Name(); });
}

ZS_REFLECT(engine::Animation) {
    using engine::Animation;
    type.Base<engine::Behaviour>()
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Property("IsPlaying", &Animation::IsPlaying)
        .Method("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play))
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("Stop", &Animation::Stop);
}
