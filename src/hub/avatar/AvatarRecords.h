// The stored records of the avatar and the cars, as their artifacts hold them.
#pragma once

#include "engine/reflect/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The avatar record. Colours are "#RRGGBBAA"; parts without a value are null.
struct AvatarDataPOCO {
    std::optional<std::string> Eyes, Color1, Color2, Color3, Head, Glasses, Hat;
};

/// One car's look.
struct CarDataPOCO {
    std::optional<std::string> Antenna, Wheels, Trail, ColorHTML;
};

/// The car record: the selected car and each car's look, keyed by the car object's lower-case name.
struct UserCarDataPOCO {
    std::optional<std::string> CurrentlySelectedCar;
    /// In the order written; keys compare ignoring case.
    std::vector<std::pair<std::string, CarDataPOCO>> CarCustomizations;

    /// The entry whose key equals the name ignoring case; null when none.
    const CarDataPOCO* Find(std::string_view carName) const;
    /// The "Wheels" of the selected car's entry; none without an entry.
    std::optional<std::string> CurrentWheelType() const;
};

/// A part's name as a record holds it: none for an empty name.
inline std::optional<std::string> RecordText(const std::string& name) {
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

// Members are read ignoring case, absent or null ones as none; a member of the wrong kind throws.
void to_json(engine::Json& j, const AvatarDataPOCO& r);
void from_json(const engine::Json& j, AvatarDataPOCO& r);
void to_json(engine::Json& j, const CarDataPOCO& r);
void from_json(const engine::Json& j, CarDataPOCO& r);
void to_json(engine::Json& j, const UserCarDataPOCO& r);
void from_json(const engine::Json& j, UserCarDataPOCO& r);
