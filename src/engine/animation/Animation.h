// Animation: the legacy animation component, clips by name whose float curves drive members by name.
#pragma once

#include "engine/animation/ClipSampler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/image/Asset.h"
#include "engine/math/AnimationCurve.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace reflect {
class Type;
} // namespace reflect

/// One curve of a clip: the value over time of one member of one component below the animated object.
struct AnimationClipCurve {
    /// "/"-separated object names below the Animation's object; empty for that object itself.
    std::string relativePath;
    /// The animated component's registered type (its first component of that type or a derived one).
    const reflect::Type* type = nullptr;
    /// A field or property by its registered name ("LocalScale"), or one part of a vector or colour
    /// member after a dot ("LocalScale.x", "Color.a").
    std::string propertyName;
    AnimationCurve curve;
};

/// Scene and resource form ("animationClip" resources, ".anim.json"):
///   {"wrapMode": "Once" | "Loop", "curves": [{"path": "", "type": "Transform", "property": "LocalScale.x",
///    "curve": {"keys": [...]}}]}
class AnimationClip : public Asset {
public:
    enum class WrapMode { Once, Loop };
    WrapMode wrapMode = WrapMode::Once;

    const std::vector<AnimationClipCurve>& Curves() const { return curves_; }
    /// Adds the curve, or replaces the one for the same path, type and member; a curve without keys
    /// removes it. Takes hold at the next sample.
    void SetCurve(std::string relativePath, const reflect::Type* type, std::string propertyName, AnimationCurve curve);
    void ClearCurves() { curves_.clear(); }
    /// Seconds: the time of the latest key of any curve (0 without keys).
    float Length() const;
    /// Counts the changes of the curve list.
    std::uint64_t Version() const { return version_; }

    /// Null, logged, for text that is not of the form above (an unknown type is logged and its curve skipped).
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, std::string name);

private:
    std::vector<AnimationClipCurve> curves_;
    std::uint64_t version_ = 0;
};

/// Plays one clip at a time in scaled time, sampled in Update: every curve's value at the clip's time is
/// written to its member. A "Once" clip writes its end values and stops; a "Loop" clip wraps. A curve
/// whose object, component or member is missing, or whose member is read-only or not a number, is logged
/// once per play and skipped. The targets are looked up at Play (and again after a SetCurve).
class Animation : public Behaviour {
public:
    /// The clips by their names (the clip's Name()).
    std::vector<std::shared_ptr<AnimationClip>> clips;
    /// Played when the component starts, when playAutomatically is set.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;

    /// The clip of that name among `clips` (then `clip`), or null.
    AnimationClip* GetClip(std::string_view name) const;
    /// Adds a clip under a name (the clip is renamed).
    void AddClip(std::shared_ptr<AnimationClip> newClip, std::string name);
    /// From time 0; false, logged, when there is no clip of that name.
    bool Play(std::string_view name);
    /// The default clip; false without one.
    bool Play();
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    /// Seconds into the playing clip.
    float Time() const { return time_; }
    /// Writes the playing clip's values at its current time now.
    void Sample();

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<AnimationClip> playing_;
    ClipSampler sampler_;
    float time_ = 0;
};

} // namespace engine
