// PhysicsMaterial2D: friction and bounciness shared by reference between colliders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Held through std::shared_ptr: every collider that holds the same material sees an edit, from the
/// next physics step on (contacts already touching pick up the new values then too).
/// Two touching colliders combine their materials as: friction = sqrt(fa * fb) (geometric mean),
/// bounciness = max(ba, bb).
class PhysicsMaterial2D {
public:
    static constexpr float kDefaultFriction = 0.4f;

    PhysicsMaterial2D() = default;
    PhysicsMaterial2D(std::string name, float friction, float bounciness);
    /// {"name"?, "friction"?, "bounciness"?}; a missing value keeps its default. Null (logged) for text
    /// that is not a JSON object. The given name wins over the file's. Scene files name a material by its
    /// resource name (kind "physicsMaterial2D", a .json file), one shared instance per file while held.
    static std::shared_ptr<PhysicsMaterial2D> FromJson(std::string_view text, std::string name = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Coulomb friction coefficient, >= 0 (negative values are taken as 0).
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution: 0 is no bounce, 1 keeps the whole normal speed; >= 0.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    /// Grows on every edit, so users know when to refresh.
    std::uint64_t Version() const { return version_; }

    static float CombineFriction(float a, float b);
    static float CombineBounciness(float a, float b);

private:
    std::string name_;
    float friction_ = kDefaultFriction;
    float bounciness_ = 0;
    std::uint64_t version_ = 1;
};

} // namespace engine
