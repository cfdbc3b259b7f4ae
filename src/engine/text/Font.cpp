/*
 * Opens fonts from memory with FreeType and answers questions about their glyphs. A font is handed
 * out only after Open has succeeded, which is why the other methods use the face without checking
 * it. Glyph serves layout, scaling design units and caching the result, while RenderGlyph sets a
 * pixel size and rasterises anew on each call. Both load into the face's single glyph slot, so
 * they copy what they need before returning.
 */
#include "engine/text/Font.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/Debug.h"
#include "engine/render/AssetFiles.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine {
namespace {

// Started on first use and null if FreeType fails to start, in which case Open refuses each font.
// The library is not shut down, so the font held by Default can still close its face at exit.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// The initialiser runs for its side effect, registering the loader during static initialisation;
// the bool only gives it something to initialise.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterLoader<Font>("fonts", {".ttf", ".otf"}, [](const std::filesystem::path& p) { return Font::Load(p.string()); });
    return true;
}();

} // namespace

// The destructor body runs before the members are destroyed, so the face is closed while its bytes
// still exist.
struct Font::Face {
    std::vector<std::uint8_t> bytes; // FreeType reads from it for the face's whole life
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// Defined here because the unique_ptr needs the complete Face type to delete it, and the header
// only declares it.
Font::~Font() = default;

const char* Font::DefaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    return FromMemory(std::move(*bytes), std::filesystem::path(path).stem().string());
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> bytes, std::string name) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<Font> font(new Font());
    font->SetName(name);
    if (!font->Open(std::move(bytes))) {
        Debug::LogError("Font: " + name + " is not a readable font");
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // A failed load is remembered too: the null stays and later calls do not try again.
    static std::shared_ptr<Font> font = Load(DefaultPath());
    return font;
}

bool Font::Open(std::vector<std::uint8_t> bytes) {
    FT_Library library = Library();
    if (!library || bytes.empty()) return false;
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    // FreeType does not copy the buffer, so the bytes are moved into the Face first. Moving the
    // unique_ptr afterwards leaves them at the same address.
    if (FT_New_Memory_Face(library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
        face->face = nullptr;
        return false;
    }
    // Scale divides by the units per em, which only scalable faces provide.
    if (!FT_IS_SCALABLE(face->face)) return false;
    face_ = std::move(face);
    return true;
}

// Pixels per design unit. At size 16 with 2048 units per em it is 0.0078125, so an advance of 1024
// units becomes 8 pixels.
float Font::Scale(int size) const {
    return static_cast<float>(std::max(size, 1)) / static_cast<float>(face_->face->units_per_EM);
}

float Font::Ascent(int size) const { return face_->face->ascender * Scale(size); }
// FreeType gives the descender as negative below the baseline; the sign is turned to return a
// depth.
float Font::Descent(int size) const { return -face_->face->descender * Scale(size); }
float Font::LineHeight(int size) const { return face_->face->height * Scale(size); }

std::string Font::FamilyName() const {
    return face_->face->family_name ? face_->face->family_name : std::string();
}

bool Font::HasCharacter(char32_t codePoint) const { return FT_Get_Char_Index(face_->face, codePoint) != 0; }

const GlyphInfo& Font::Glyph(char32_t codePoint, int size) const {
    size = std::max(size, 1);
    // Size in the upper 32 bits, code point in the lower: size 16 and 'A' (0x41) give
    // 0x1000000041, so no two pairs share a key.
    const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | codePoint;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    GlyphInfo info;
    FT_Face f = face_->face;
    // Index 0 is the font's fallback glyph. It is still loaded below, so a missing character takes
    // up the space of that glyph.
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    info.found = index != 0;
    // Design units, scaled here: no size object is set, so metrics do not depend on hinting.
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0) {
        const float s = Scale(size);
        const FT_Glyph_Metrics& m = f->glyph->metrics;
        info.advance = m.horiAdvance * s;
        info.bearingX = m.horiBearingX * s;
        info.bearingY = m.horiBearingY * s;
        info.width = m.width * s;
        info.height = m.height * s;
    }
    // A glyph that failed to load is cached as well, with zero metrics. References stay valid as
    // the cache grows, because unordered_map does not move its elements and nothing here erases
    // them.
    return cache_.emplace(key, info).first->second;
}

bool Font::RenderGlyph(char32_t codePoint, int size, GlyphBitmap& out) const {
    out.width = out.height = 0;
    out.coverage.clear();
    FT_Face f = face_->face;
    // This changes the shared face, but Glyph is unaffected because it loads with
    // FT_LOAD_NO_SCALE.
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(size, 1))) != 0) return false;
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_Bitmap& b = f->glyph->bitmap;
    if (b.width == 0 || b.rows == 0 || b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    // Copied row by row because FreeType's rows may be padded: a glyph 5 pixels wide can have a
    // pitch of 8, while `coverage` is packed.
    for (int row = 0; row < out.height; ++row)
        std::copy_n(b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch, out.width,
                    out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    return true;
}

} // namespace engine

ZS_REFLECT(engine::Font) {
    type.Base<engine::Asset>().Property("FamilyName", &engine::Font::FamilyName).Method("HasCharacter", &engine::Font::HasCharacter);
}
