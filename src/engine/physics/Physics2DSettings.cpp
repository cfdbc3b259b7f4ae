/*
 * Stores the project's 2D gravity, layer names, tags and layer collision matrix in one
 * process-wide object that every function here reaches through S(). Values come from direct
 * setters or from JSON, where LoadFile reads the text and LoadJson applies it key by key. Ignored
 * layer pairs in the JSON go through the same IgnoreLayerCollision as calls from code, so both
 * keep the matrix symmetric and advance its version. Nothing here takes a lock, so concurrent
 * edits and reads need outside ordering.
 */
#include "engine/physics/Physics2DSettings.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

struct State {
    Vector2 gravity{0, -9.81f};
    std::array<std::string, LayerMask::kLayerCount> layers{"Default"};
    // Bit b of collides[a] tells whether layers a and b collide. Each pair is stored in both rows,
    // so a lookup reads just one.
    std::array<std::uint32_t, LayerMask::kLayerCount> collides{};
    std::vector<std::string> tags;
    std::uint64_t matrixVersion = 1;
    // The braces above leave every row 0, which would mean that nothing collides; filling with
    // ones makes every pair collide by default.
    State() { collides.fill(~0u); }
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State s;
    return s;
}

// Also guards the shifts below: 1u << layer is defined only for 0 to 31.
bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

// A number is returned without a range check, so the caller must pass the result through
// ValidLayer; -1 fails that test too.
int LayerFromJson(const nlohmann::json& j) {
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_string()) return LayerMask::NameToLayer(j.get<std::string>());
    return -1;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so without this an empty name would match the
    // first unnamed layer.
    if (name.empty()) return -1;
    const auto& layers = S().layers;
    // Searched upwards, so when two layers share a name the lowest number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return ValidLayer(layer) ? S().layers[layer] : std::string(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that setting bit 31 is well defined. Names on layers 0 and 3 give 1 | 8 = 9.
    unsigned mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    unsigned mask = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Debug::LogError("Layer " + std::to_string(layer) + " is out of range (0 to " + std::to_string(kLayerCount - 1) + "); its name is not set.");
        return;
    }
    S().layers[layer] = std::move(name);
}

Vector2 Physics2DSettings::Gravity() { return S().gravity; }
void Physics2DSettings::SetGravity(Vector2 gravity) { S().gravity = gravity; }

// A layer out of range collides with nothing, so it is reported here as ignored.
bool Physics2DSettings::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

void Physics2DSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Debug::LogError("Layer numbers must be between 0 and 31.");
        return;
    }
    auto& m = S().collides;
    if (ignore) {
        // For a = 1 and b = 3 this clears bit 3 (value 8) in row 1 and bit 1 (value 2) in row 3.
        // With a equal to b both lines touch the same bit.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Advances even when the pair already had this state; a refused pair returns earlier and
    // leaves the version alone.
    ++S().matrixVersion;
}

int Physics2DSettings::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? static_cast<int>(S().collides[layer]) : 0;
}

bool Physics2DSettings::LayersCollide(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && (S().collides[a] & (1u << b)) != 0;
}

std::uint64_t Physics2DSettings::MatrixVersion() { return S().matrixVersion; }

const std::vector<std::string>& Physics2DSettings::Tags() { return S().tags; }

bool Physics2DSettings::IsTagDefined(std::string_view tag) {
    static constexpr std::string_view builtIn[] = {"Untagged", "MainCamera", "Player"};
    // The built-in tags are matched here and are not added to the list that Tags() returns.
    if (std::find(std::begin(builtIn), std::end(builtIn), tag) != std::end(builtIn)) return true;
    const auto& tags = S().tags;
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool Physics2DSettings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Physics settings file could not be read: " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadJson(text.str());
}

bool Physics2DSettings::LoadJson(std::string_view text) {
    const auto j = ParseOutsideJson<nlohmann::json>(text, "Physics settings");
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("Physics settings are not a JSON object; keeping the defaults.");
        return false;
    }
    // Applied over the present state without a Reset: a missing key leaves its setting as it was,
    // and new ignored pairs add to those already ignored.
    State& s = S();
    if (auto it = j.find("layers"); it != j.end() && it->is_array()) {
        // A short array leaves the later layers' names alone, entries past the 32nd are dropped,
        // and an entry that is not a string clears that layer's name.
        for (int i = 0; i < LayerMask::kLayerCount && i < static_cast<int>(it->size()); ++i)
            s.layers[i] = (*it)[i].is_string() ? (*it)[i].get<std::string>() : std::string();
    }
    if (auto it = j.find("tags"); it != j.end() && it->is_array()) {
        s.tags.clear();
        for (auto& t : *it)
            if (t.is_string()) s.tags.push_back(t.get<std::string>());
    }
    if (auto it = j.find("gravity"); it != j.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            s.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            Debug::LogWarning("Physics settings: gravity must be [x, y]; keeping the default.");
    }
    // Must come after the layers key is applied, because a pair may use names that the same text
    // defines.
    if (auto it = j.find("ignoreLayerCollisions"); it != j.end() && it->is_array()) {
        for (auto& pair : *it) {
            const int a = pair.is_array() && pair.size() == 2 ? LayerFromJson(pair[0]) : -1;
            const int b = pair.is_array() && pair.size() == 2 ? LayerFromJson(pair[1]) : -1;
            if (ValidLayer(a) && ValidLayer(b)) {
                IgnoreLayerCollision(a, b, true);
                continue;
            }
            // Only chooses the warning. The last number out of range is the one reported, so [40,
            // 50] names 50.
            std::optional<long long> outside;
            if (pair.is_array())
                for (const auto& side : pair)
                    if (side.is_number_integer() && (side.get<long long>() < 0 || side.get<long long>() >= LayerMask::kLayerCount))
                        outside = side.get<long long>();
            if (outside)
                Debug::LogWarning("Physics settings: layer " + std::to_string(*outside) + " is out of range (0 to " +
                                  std::to_string(LayerMask::kLayerCount - 1) + "); the pair is skipped.");
            else
                Debug::LogWarning("Physics settings: a layer pair names no layer; skipped.");
        }
    }
    return true;
}

void Physics2DSettings::Reset() {
    // The version is carried over the assignment, which would set it back to 1. A reset at version
    // 5 gives 6, so a reader that compares versions sees the change.
    const std::uint64_t version = S().matrixVersion;
    S() = State();
    S().matrixVersion = version + 1;
}

} // namespace engine
