/*
 * Converts the avatar and car records to and from JSON and looks up cars by name. Reading goes
 * through Member, which takes a null as absent; writing puts out every member, with null for none.
 * Errors are thrown, so a record can be left partly filled when reading fails midway.
 */
#include "hub/avatar/AvatarRecords.h"

#include "foundation/helpers/Unicode.h"

#include <stdexcept>

namespace {

const engine::Json* Member(const engine::Json& j, std::string_view name) {
    if (!j.is_object()) throw std::invalid_argument("a record must be a JSON object");
    // The first name that matches decides, even when its value is null: with "EYES": null ahead of
    // "Eyes": "A", the result is null and the second is not looked at.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (ZestLib::Internal::EqualsIgnoreCase(it.key(), name)) return it->is_null() ? nullptr : &*it;
    return nullptr;
}

void ReadText(const engine::Json& j, std::string_view name, std::optional<std::string>& out) {
    const engine::Json* m = Member(j, name);
    // Assigned in both cases, so a record that is read into twice keeps no text from the first
    // time.
    out = m ? std::optional<std::string>(m->get<std::string>()) : std::nullopt;
}

engine::Json Text(const std::optional<std::string>& text) { return text ? engine::Json(*text) : engine::Json(nullptr); }

} // namespace

const CarDataPOCO* UserCarDataPOCO::Find(std::string_view carName) const {
    // The first match wins. The pointer leads into CarCustomizations and is valid only until that
    // list changes.
    for (const auto& [key, entry] : CarCustomizations)
        if (ZestLib::Internal::EqualsIgnoreCase(key, carName)) return &entry;
    return nullptr;
}

std::optional<std::string> UserCarDataPOCO::CurrentWheelType() const {
    const CarDataPOCO* entry = CurrentlySelectedCar ? Find(*CurrentlySelectedCar) : nullptr;
    return entry ? entry->Wheels : std::nullopt;
}

void to_json(engine::Json& j, const AvatarDataPOCO& r) {
    j = engine::Json{{"Eyes", Text(r.Eyes)},   {"Color1", Text(r.Color1)},   {"Color2", Text(r.Color2)},
                     {"Color3", Text(r.Color3)}, {"Head", Text(r.Head)},      {"Glasses", Text(r.Glasses)},
                     {"Hat", Text(r.Hat)}};
}

void from_json(const engine::Json& j, AvatarDataPOCO& r) {
    ReadText(j, "Eyes", r.Eyes);
    ReadText(j, "Color1", r.Color1);
    ReadText(j, "Color2", r.Color2);
    ReadText(j, "Color3", r.Color3);
    ReadText(j, "Head", r.Head);
    ReadText(j, "Glasses", r.Glasses);
    ReadText(j, "Hat", r.Hat);
}

void to_json(engine::Json& j, const CarDataPOCO& r) {
    j = engine::Json{{"Antenna", Text(r.Antenna)}, {"Wheels", Text(r.Wheels)}, {"Trail", Text(r.Trail)},
                     {"ColorHTML", Text(r.ColorHTML)}};
}

void from_json(const engine::Json& j, CarDataPOCO& r) {
    ReadText(j, "Antenna", r.Antenna);
    ReadText(j, "Wheels", r.Wheels);
    ReadText(j, "Trail", r.Trail);
    ReadText(j, "ColorHTML", r.ColorHTML);
}

void to_json(engine::Json& j, const UserCarDataPOCO& r) {
    // Started as an object so that a record without cars writes {} and not null, and each key
    // becomes a member.
    engine::Json cars = engine::Json::object();
    for (const auto& [key, entry] : r.CarCustomizations) cars[key] = entry;
    j = engine::Json{{"CurrentlySelectedCar", Text(r.CurrentlySelectedCar)}, {"CarCustomizations", std::move(cars)}};
}

void from_json(const engine::Json& j, UserCarDataPOCO& r) {
    ReadText(j, "CurrentlySelectedCar", r.CurrentlySelectedCar);
    // Cleared before the lookup, so absent or null customizations leave an empty list and not the
    // earlier cars.
    r.CarCustomizations.clear();
    const engine::Json* cars = Member(j, "CarCustomizations");
    if (!cars) return;
    if (!cars->is_object()) throw std::invalid_argument("\"CarCustomizations\" must be a JSON object");
    for (auto it = cars->begin(); it != cars->end(); ++it) {
        // A null car counts as having no entry; passed on to CarDataPOCO's from_json it would
        // throw, since Member accepts only objects.
        if (it->is_null()) continue;
        r.CarCustomizations.emplace_back(it.key(), it->get<CarDataPOCO>());
    }
}
