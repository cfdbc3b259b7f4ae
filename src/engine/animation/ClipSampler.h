// ClipSampler: writes a clip's curves at one time to the members they name below a root object; shared by
// the legacy Animation component and the animator's states.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class AnimationClip;
class Component;
class SceneObject;
struct AnimationClipCurve;

namespace reflect {
struct Member;
}

/// The targets are looked up on the first sample of a clip and again after the clip's curves change or
/// Reset; a curve whose object, component or member is missing, or whose member is read-only or not a
/// number, is logged once per lookup and skipped. `owner` is the context of its messages.
class ClipSampler {
public:
    /// Looks the targets up again at the next sample.
    void Reset() { clip_ = nullptr; }
    void Sample(const AnimationClip& clip, float time, SceneObject& root, const Component* owner);

private:
    struct Target {
        Ref<Component> component;
        const reflect::Member* member = nullptr;
        int part = -1; // -1: the member itself, else 0..3 of a vector or colour
    };
    void Resolve(const AnimationClip& clip, SceneObject& root, const Component* owner);
    static void Write(const AnimationClipCurve& curve, Target& target, float value, SceneObject& root, const Component* owner);

    const AnimationClip* clip_ = nullptr;
    std::uint64_t version_ = 0;
    std::vector<Target> targets_;
};

/// The time inside a clip of `length` seconds after `seconds` of play: wrapped when looping, else held at
/// the end.
float ClipTime(double seconds, float length, bool loop);

} // namespace engine
