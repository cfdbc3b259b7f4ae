/*
 * Looks a colour up by name in a fixed table. The name is trimmed and lower-cased first, so " Red
 * " finds "red"; a miss, including an empty name, is reported on the engine's console and still
 * yields a usable colour.
 */
#include "foundation/helpers/ZestSchoolColors.h"

#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"

#include <string>
#include <utility>

namespace {

// Keys must be lower case without outer spaces, since the normalised name is compared with them
// exactly; the first match wins.
constexpr std::pair<std::string_view, engine::Color> kPalette[] = {
    {"red", {0.9f, 0.22f, 0.21f}},       {"orange", {1.f, 0.65f, 0.f}},     {"yellow", {1.f, 0.93f, 0.35f}},
    {"green", {0.49f, 0.7f, 0.26f}},     {"lightgreen", {0.11f, 0.827f, 0.227f}}, {"blue", {0.01f, 0.53f, 0.82f}},
    {"aqua", {0.243f, 1.f, 0.96f}},      {"teal", {0.157f, 0.71f, 0.68f}},  {"purple", {0.59f, 0.46f, 0.8f}},
    {"pink", {0.96f, 0.56f, 0.69f}},     {"magenta", {0.8f, 0.2f, 0.6f}},   {"black", {0.f, 0.f, 0.f}},
    {"white", {1.f, 1.f, 1.f}},          {"gray", {0.5f, 0.5f, 0.5f}},      {"lightgray", {0.75f, 0.75f, 0.75f}},
    {"disabled", {0.5f, 0.5f, 0.5f}},
};

} // namespace

engine::Color ZestSchoolColors::GetColorFromName(std::string_view colorName) {
    const std::string name = ZestLib::Internal::ToLower(ZestLib::Internal::Trim(colorName));
    for (const auto& [key, colour] : kPalette)
        if (key == name) return colour;
    engine::Debug::LogWarning("The color " + name + " was asked for but cannot be found in ZestSchoolColors. Using default instead.");
    return engine::Color::White();
}
