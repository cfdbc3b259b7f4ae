/*
 * Builds 2D surface materials from JSON or from code and gives the rules for combining two of
 * them. Numbers from either source pass through the setters, which replace unusable values and
 * advance the version.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonFields.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace engine {
using namespace json_fields;

namespace {

// One material per file while anything holds it, so an edit reaches every collider that names it.
[[maybe_unused]] const bool kindRegistered = [] {
    Resources::RegisterLoader<PhysicsMaterial2D>("physicsMaterial2D", {".json"}, [](const std::filesystem::path& p) {
        return SharedPerFile(p, &PhysicsMaterial2D::FromJson);
    });
    // The returned value has no use of its own; initialising the constant is what runs the
    // registration before main or on first use of this unit.
    return true;
}();

} // namespace

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::FromJson(std::string_view text, std::string name) {
    Json root;
    if (!ParseObject(text, root, "Physics material " + name)) {
        Debug::LogError("Physics material " + name + " is not a JSON object.");
        return nullptr;
    }
    return std::make_shared<PhysicsMaterial2D>(NameOf(root, std::move(name)), Number(root, "friction", kDefaultFriction),
                                               Number(root, "bounciness", 0.0f));
}

PhysicsMaterial2D::PhysicsMaterial2D(std::string name, float friction, float bounciness) : name_(std::move(name)) {
    // Set through the setters so the limits apply here too; the two calls take the version from 1
    // to 3.
    SetFriction(friction);
    SetBounciness(bounciness);
}

void PhysicsMaterial2D::SetFriction(float friction) {
    // Finiteness is tested first because max alone would let infinity through: -2 becomes 0, while
    // infinity or NaN becomes 0.4.
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : kDefaultFriction;
    ++version_;
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::max(bounciness, 0.0f) : 0.0f;
    ++version_;
}

// 0.4 and 0.9 give sqrt(0.36) = 0.6, and a 0 on either side gives 0. The setters keep friction
// from going negative, so the root is of a non-negative product.
float PhysicsMaterial2D::CombineFriction(float a, float b) { return std::sqrt(a * b); }
float PhysicsMaterial2D::CombineBounciness(float a, float b) { return std::max(a, b); }

} // namespace engine

ZS_REFLECT(engine::PhysicsMaterial2D) {
    using M = engine::PhysicsMaterial2D;
    type.Property("Name", &M::Name, &M::SetName)
        .Property("Friction", &M::Friction, &M::SetFriction)
        .Property("Bounciness", &M::Bounciness, &M::SetBounciness);
    engine::ResourceJsonCodec<M>(type, [](const M& m) { return m.Name(); });
}
