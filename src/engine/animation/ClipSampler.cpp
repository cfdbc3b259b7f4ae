/*
 * Applies an animation clip's curves to component members below a root object at a given time.
 * Sample first has Resolve turn the curves' paths and names into a parallel list of targets, kept
 * until the clip or its version changes, so a usual frame only evaluates curves and sets members.
 * Write converts each value to the member's type, or replaces one part of a vector or colour, and
 * a target that fails drops out until the next lookup.
 */
#include "engine/animation/ClipSampler.h"

#include "engine/animation/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

#include <cmath>
#include <cstdint>

namespace engine {

using reflect::Value;
using reflect::ValueKind;

namespace {

// Maps x, y, z, w and r, g, b, a alike to 0..3, so ".g" and ".y" both give 1; longer or unknown
// parts give -1.
int PartIndex(std::string_view part) {
    static constexpr std::string_view kVector = "xyzw", kColor = "rgba";
    if (part.size() != 1) return -1;
    if (auto i = kVector.find(part[0]); i != std::string_view::npos) return static_cast<int>(i);
    if (auto i = kColor.find(part[0]); i != std::string_view::npos) return static_cast<int>(i);
    return -1;
}

} // namespace

float ClipTime(double seconds, float length, bool loop) {
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(seconds, length));
    // Wrapped in double before narrowing, so long play times keep their fraction. With length 2, 5
    // seconds gives 1, and exactly 4 gives 0, the start rather than the end.
    return static_cast<float>(std::fmod(seconds, static_cast<double>(length)));
}

void ClipSampler::Sample(const AnimationClip& clip, float time, SceneObject& root, const Component* owner) {
    // The stored pointer is only compared, never followed; Reset clears it to make this test fail.
    if (clip_ != &clip || version_ != clip.Version()) Resolve(clip, root, owner);
    const auto& curves = clip.Curves();
    for (std::size_t i = 0; i < curves.size() && i < targets_.size(); ++i)
        Write(curves[i], targets_[i], curves[i].curve.Evaluate(time), root, owner);
}

void ClipSampler::Resolve(const AnimationClip& clip, SceneObject& root, const Component* owner) {
    const auto& curves = clip.Curves();
    clip_ = &clip;
    version_ = clip.Version();
    // Target i belongs to curve i. A slot left at its default has no member, which makes Write
    // skip it.
    targets_.assign(curves.size(), Target{});
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const AnimationClipCurve& c = curves[i];
        Target& t = targets_[i];
        SceneObject* object = c.relativePath.empty() ? &root : root.Find(c.relativePath);
        Component* component = nullptr;
        // The first component of a fitting type wins; a second one on the same object is not
        // driven.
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
            // The whole name is tried before it is split, fields before properties. Failing that,
            // "offset.y" splits at its last dot into member "offset" and part 1.
            member = type->FindField(name) ? type->FindField(name) : type->FindProperty(name);
            if (auto dot = name.rfind('.'); !member && dot != std::string_view::npos) {
                t.part = PartIndex(name.substr(dot + 1));
                name = name.substr(0, dot);
                member = type->FindField(name) ? type->FindField(name) : type->FindProperty(name);
            }
        }
        if (!member || !member->CanWrite() || !member->CanRead()) {
            Debug::LogError("The animation " + root.FullPath() + " cannot drive " + c.type->FullName() + "." + c.propertyName +
                                " at \"" + c.relativePath + "\"",
                            owner);
            continue;
        }
        t.component = component;
        t.member = member;
    }
}

namespace {

// Curves are floats; whole numbers round and switches turn on past one half.
Value CurveValue(const reflect::Type* type, float value) {
    const auto& b = reflect::Registry::Builtins();
    // lround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    if (type == b.int32) return Value(static_cast<std::int32_t>(std::lround(value)));
    if (type == b.boolean) return Value(value > 0.5f);
    if (type == b.dbl) return Value(static_cast<double>(value));
    return Value(value);
}

} // namespace

void ClipSampler::Write(const AnimationClipCurve& curve, Target& target, float value, SceneObject& root, const Component* owner) {
    Component* component = target.component.Get();
    if (!component || !target.member) return;
    Value instance = Value::FromObject(component);
    try {
        if (target.part < 0) {
            target.member->Set(instance, CurveValue(target.member->type, value));
            return;
        }
        // A curve for one part reads the whole value, replaces that part and sets the result, so
        // the x and y curves of one vector build on each other's writes.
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
        Debug::LogError("The animation " + root.FullPath() + " cannot write " + curve.propertyName + ": " + e.what(), owner);
        // Dropping the member limits a failing curve to one message instead of one per frame,
        // until Resolve rebuilds the targets.
        target.member = nullptr;
    }
}

} // namespace engine
