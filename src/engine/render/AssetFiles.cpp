/*
 * Turns files into textures, sprites, materials and meshes, and hooks these loaders up to
 * Resources while static objects are being initialised. Materials, meshes and pictures other than
 * SVG start from ReadFileBytes; sprites wrap a finished texture, so a texture that fails to load
 * comes out as a null sprite. The two JSON loaders differ in strictness: a material skips a bad
 * entry and keeps the rest, while a mesh is refused as a whole, because its lists must agree in
 * length. Materials fetch their textures back through Resources by resource name.
 */
#include "engine/render/AssetFiles.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SvgImage.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

bool IsSvg(const std::filesystem::path& p) { return p.extension() == ".svg"; }

// SVG sprites take their pivot and scale from the sidecar; other pictures the defaults.
std::shared_ptr<Sprite> LoadSpriteResource(const std::filesystem::path& p) {
    if (!IsSvg(p)) return LoadSprite(p.string());
    // One import record serves both the drawing of the texture and the sprite's scale and pivot,
    // so the two cannot disagree.
    const SvgImport import = SvgImport::ForFile(p);
    return SpriteOfWhole(LoadSvgTexture(p, import), import.pixelsPerUnit, import.pivot);
}

// The initialiser is run for its side effect, the registrations; the constant itself is not read,
// hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    const std::vector<std::string> images{".png", ".jpg", ".jpeg", ".svg"};
    // A lambda rather than a function pointer, because LoadTexture takes a string and a pointer to
    // it would lose the default limits.
    Resources::RegisterLoader<Texture2D>("textures", images, [](const std::filesystem::path& p) { return LoadTexture(p.string()); });
    Resources::RegisterLoader<Sprite>("sprites", images, &LoadSpriteResource);
    Resources::RegisterLoader<Material>("materials", {".mat", ".json"},
                                        [](const std::filesystem::path& p) { return LoadMaterial(p.string()); });
    Resources::RegisterLoader<Mesh>("meshes", {".mesh.json"}, [](const std::filesystem::path& p) { return LoadMesh(p.string()); });
    return true;
}();

} // namespace

// Binary mode keeps the platform from translating line ends, which would corrupt pictures. An
// empty file gives an empty vector, not nullopt, so callers testing for nullopt catch an open
// failure and leave bad content to the decoder or parser.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("cannot read " + path);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::shared_ptr<Texture2D> LoadTexture(const std::string& path, const DecodeLimits& limits) {
    if (IsSvg(path)) return LoadSvgTexture(path);
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    auto texture = std::make_shared<Texture2D>(0, 0);
    texture->SetName(StemOf(path));
    if (!texture->LoadImage(*bytes, limits)) return nullptr;
    return texture;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path, float pixelsPerUnit, Vector2 pivot) {
    return SpriteOfWhole(LoadTexture(path), pixelsPerUnit, pivot);
}

std::shared_ptr<Sprite> SpriteOfWhole(std::shared_ptr<Texture2D> texture, float pixelsPerUnit, Vector2 pivot) {
    if (!texture) return nullptr;
    // The size has to be read before the next statement moves the texture away. A 64 by 32 texture
    // gives the rect (0, 0, 64, 32).
    const Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Sprite::Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

std::shared_ptr<Material> LoadMaterial(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    // The view does not copy: bytes must stay alive until parsing is done.
    const auto json = ParseOutsideJson<nlohmann::json>(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
    // Must come before the value() call below, which throws on anything but an object.
    if (!json.is_object()) {
        Debug::LogError("material " + path + " is not a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>(json.value("shader", std::string("Sprites/Default")));
    material->SetName(StemOf(path));
    // Runs apply on each entry of one section. A section that is missing or not an object is
    // passed over in silence, which makes the sections optional.
    auto each = [&](const char* key, auto&& apply) {
        if (auto it = json.find(key); it != json.end() && it->is_object())
            for (auto& [name, value] : it->items()) apply(name, value);
    };
    each("colors", [&](const std::string& name, const nlohmann::json& v) {
        Color c;
        // The type is tested first because get<std::string>() throws on other JSON types.
        if (v.is_string() && ColorUtility::TryParseHtmlString(v.get<std::string>(), c)) material->SetColor(name, c);
        else Debug::LogWarning("material " + path + ": colour " + name + " is not a colour text");
    });
    each("floats", [&](const std::string& name, const nlohmann::json& v) {
        if (v.is_number()) material->SetFloat(name, v.get<float>());
        else Debug::LogWarning("material " + path + ": " + name + " is not a number");
    });
    each("textures", [&](const std::string& name, const nlohmann::json& v) {
        if (!v.is_string()) return;
        // A texture that is not found is logged, and the material is still returned without it.
        if (auto texture = Resources::Load<Texture2D>(v.get<std::string>())) material->SetTexture(name, texture);
        else Debug::LogError("material " + path + ": texture " + v.get<std::string>() + " not found");
    });
    return material;
}

namespace {

// Flattens a list of points into out: [[1, 2, 3], [4, 5, 6]] with dims 3 appends 1, 2, 3, 4, 5, 6.
// On false, out may already hold the numbers before the bad one, so the caller must discard it. An
// empty list succeeds and adds nothing.
bool ReadPoints(const nlohmann::json& list, std::size_t dims, std::vector<float>& out) {
    if (!list.is_array()) return false;
    for (auto& p : list) {
        if (!p.is_array() || p.size() != dims) return false;
        for (auto& n : p) {
            if (!n.is_number()) return false;
            out.push_back(n.get<float>());
        }
    }
    return true;
}

} // namespace

std::shared_ptr<Mesh> LoadMesh(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    const auto json = ParseOutsideJson<nlohmann::json>(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
    std::vector<float> xyz, uv;
    // A missing "vertices" key becomes a JSON null, which ReadPoints refuses since it is not an
    // array.
    if (!json.is_object() || !ReadPoints(json.value("vertices", nlohmann::json()), 3, xyz)) {
        Debug::LogError("mesh " + path + " has no list of [x, y, z] vertices");
        return nullptr;
    }
    const std::size_t n = xyz.size() / 3;
    std::vector<Vector3> vertices;
    for (std::size_t i = 0; i < n; ++i) vertices.emplace_back(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    auto mesh = std::make_shared<Mesh>();
    // Two stems, for the double extension: "rock.mesh.json" becomes "rock.mesh", then "rock".
    mesh->SetName(std::filesystem::path(path).stem().stem().string());
    mesh->SetVertices(vertices);
    if (json.contains("uv")) {
        if (!ReadPoints(json["uv"], 2, uv) || uv.size() / 2 != n) {
            Debug::LogError("mesh " + path + ": \"uv\" is not one [u, v] per vertex");
            return nullptr;
        }
        std::vector<Vector2> uvs;
        for (std::size_t i = 0; i < n; ++i) uvs.emplace_back(uv[2 * i], uv[2 * i + 1]);
        mesh->SetUvs(0, uvs);
    }
    if (json.contains("colors")) {
        std::vector<Color> colors;
        // A value that is not an array is treated as an empty list. Texts that do not parse are
        // left out, so the count below falls short: 4 vertices with one bad text give 3 colours,
        // and the mesh is refused.
        for (auto& c : json["colors"].is_array() ? json["colors"] : nlohmann::json::array()) {
            Color parsed;
            if (c.is_string() && ColorUtility::TryParseHtmlString(c.get<std::string>(), parsed)) colors.push_back(parsed);
        }
        if (colors.size() != n) {
            Debug::LogError("mesh " + path + ": \"colors\" is not one colour text per vertex");
            return nullptr;
        }
        mesh->SetColors(colors);
    }
    std::vector<int> triangles;
    const auto& t = json.value("triangles", nlohmann::json());
    bool ok = t.is_array() && t.size() % 3 == 0;
    for (std::size_t i = 0; ok && i < t.size(); ++i) {
        // The range is checked in 64 bits before narrowing to int; otherwise 4294967296 could wrap
        // to 0 and pass. With 4 vertices the indices 0 to 3 are accepted. The first failure clears
        // ok, which also ends the loop.
        ok = t[i].is_number_integer() && t[i].get<std::int64_t>() >= 0 && t[i].get<std::int64_t>() < static_cast<std::int64_t>(n);
        if (ok) triangles.push_back(t[i].get<int>());
    }
    if (!ok) {
        Debug::LogError("mesh " + path + ": \"triangles\" is not a list of vertex indices, three a triangle");
        return nullptr;
    }
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace engine
