/*
 * Turns a picture file and its optional JSON list into a sheet of sprites that share one texture.
 * A static initialiser registers Load with Resources, so LoadAll reaches it through
 * Resources::Load by type. Load makes the texture first, then reads the list and creates the
 * sprites in list order. Trouble in the list is logged and still yields a sheet, possibly an empty
 * one; null is returned when there is no texture.
 */
#include "engine/resources/SpriteSheet.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/render/AssetFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/ui/SvgImage.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Runs during static initialisation for its side effect; the bool exists so that the lambda has
// something to initialise.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterLoader<SpriteSheet>("spriteSheets", {".png", ".jpg", ".jpeg", ".svg"}, &SpriteSheet::Load);
    return true;
}();

// The size is checked before the elements, so Load can index the array and call get<float>()
// without further tests.
bool Numbers(const nlohmann::json& j, std::size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (auto& n : j)
        if (!n.is_number()) return false;
    return true;
}

} // namespace

std::shared_ptr<Sprite> SpriteSheet::Find(std::string_view name) const {
    for (auto& s : sprites_)
        if (s->Name() == name) return s;
    return nullptr;
}

std::shared_ptr<SpriteSheet> SpriteSheet::Load(const std::filesystem::path& picture) {
    const bool svg = picture.extension() == ".svg";
    const SvgImport import = svg ? SvgImport::ForFile(picture) : SvgImport{};
    // Rects are in the picture's own pixels; an SVG's raster is larger by its scale.
    const float scale = svg ? import.scale : 1.0f;
    auto texture = svg ? LoadSvgTexture(picture, import) : LoadTexture(picture.string());
    if (!texture) return nullptr;
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->SetName(picture.stem().string());

    auto listFile = picture;
    // Replaces the last extension: "Faces.png" leads to "Faces.sheet.json" in the same folder.
    listFile.replace_extension(".sheet.json");
    const auto text = Files::ReadText(listFile);
    if (!text) {
        // Without a list, an SVG takes its pivot and pixels per unit from its import settings,
        // other pictures the centre and 100.
        if (auto whole = SpriteOfWhole(texture, (svg ? import.pixelsPerUnit : 100) * scale, svg ? import.pivot : Vector2(0.5f, 0.5f))) {
            whole->SetName(sheet->Name());
            sheet->sprites_.push_back(std::move(whole));
        }
        return sheet;
    }
    const auto json = ParseOutsideJson<nlohmann::json>(*text, listFile.string());
    const std::string where = "The sprite sheet " + listFile.string();
    if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_array()) {
        Debug::LogError(where + " holds no \"sprites\" list");
        return sheet;
    }
    float pixelsPerUnit = 100;
    if (auto it = json.find("pixelsPerUnit"); it != json.end()) {
        if (it->is_number() && it->get<float>() > 0) pixelsPerUnit = it->get<float>();
        else Debug::LogError(where + ": pixelsPerUnit is not a number above 0");
    }
    int index = 0;
    for (const auto& entry : json["sprites"]) {
        // The index advances before the checks, so messages give the zero-based place in the list
        // even after skipped entries.
        const std::string at = where + ", sprite " + std::to_string(index++);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty() ||
            !entry.contains("rect") || !Numbers(entry["rect"], 4)) {
            Debug::LogError(at + " needs a name and a rect of four numbers");
            continue;
        }
        Vector2 pivot(0.5f, 0.5f);
        if (entry.contains("pivot")) {
            if (!Numbers(entry["pivot"], 2)) {
                Debug::LogError(at + ": the pivot is not two numbers");
                continue;
            }
            pivot = {entry["pivot"][0].get<float>(), entry["pivot"][1].get<float>()};
        }
        const auto& r = entry["rect"];
        // Rect and pixels per unit grow by the same factor, which keeps the size in units. At
        // scale 2 a width of 36 becomes 72 and 100 pixels per unit become 200: 72/200 equals
        // 36/100.
        const Rect rect(r[0].get<float>() * scale, r[1].get<float>() * scale, r[2].get<float>() * scale, r[3].get<float>() * scale);
        auto sprite = Sprite::Create(texture, rect, pivot, pixelsPerUnit * scale); // logs a rect outside the picture
        if (!sprite) continue;
        sprite->SetName(entry["name"].get<std::string>());
        sheet->sprites_.push_back(std::move(sprite));
    }
    return sheet;
}

std::vector<std::shared_ptr<Sprite>> SpriteSheet::LoadAll(std::string_view name) {
    auto sheet = Resources::Load<SpriteSheet>(name);
    return sheet ? sheet->Sprites() : std::vector<std::shared_ptr<Sprite>>{};
}

} // namespace engine
