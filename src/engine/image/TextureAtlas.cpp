/*
 * Lays textures out in one atlas without overlap and copies their pixels there. PackTextures
 * checks its inputs, then tries ever larger atlas sizes, handing each plausible one to PackRects,
 * which wraps the stb rectangle packer and yields either a placement for every rectangle or
 * nothing. Only a successful placement leads to a texture being made and filled.
 */
#include "engine/image/TextureAtlas.h"

#include "engine/core/Debug.h"

#include <stb_rect_pack.h>

#include <algorithm>

namespace engine {

std::optional<std::vector<RectInt>> PackRects(std::span<const RectInt> sizes, int padding, int width,
                                                int height) {
    if (padding < 0 || width <= 0 || height <= 0) return std::nullopt;
    // Every rectangle grows by the padding on its right and top, and so does the area: neighbours
    // end up `padding` apart while the outer edges need none.
    const int areaW = width + padding, areaH = height + padding;
    // With at least as many nodes as the area is wide, stb packs at single-pixel precision instead
    // of rounding widths up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(areaW));
    std::vector<stbrp_rect> rects(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // With padding 2 and width 8, two 3-wide inputs become 5 wide and exactly fill the 10-wide
        // area: they land at x 0 and 5, leaving a gap of 2 and ending at 8.
        rects[i].w = sizes[i].width + padding;
        rects[i].h = sizes[i].height + padding;
    }
    stbrp_context context;
    stbrp_init_target(&context, areaW, areaH, nodes.data(), static_cast<int>(nodes.size()));
    if (!rects.empty() && !stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())))
        return std::nullopt;
    std::vector<RectInt> out(sizes.size());
    // The id leads back to the input's slot and its unpadded size.
    for (const auto& r : rects) out[static_cast<std::size_t>(r.id)] = {r.x, r.y, sizes[r.id].width, sizes[r.id].height};
    return out;
}

std::optional<AtlasPacking> PackTextures(std::span<const Texture2D* const> textures, int padding, int maximumSize) {
    if (padding < 0 || maximumSize <= 0) {
        Debug::LogError("PackTextures: padding and maximum size must not be negative");
        return std::nullopt;
    }
    std::vector<RectInt> sizes;
    std::int64_t area = 0;
    for (const Texture2D* t : textures) {
        if (!t || !t->IsReadable()) {
            Debug::LogError("PackTextures: every texture must exist and be readable");
            return std::nullopt;
        }
        sizes.push_back({0, 0, t->Width(), t->Height()});
        area += static_cast<std::int64_t>(t->Width() + padding) * (t->Height() + padding);
    }
    // Grow the sides in turn from the smallest power of two, skipping sizes too small by area.
    int w = 1, h = 1;
    std::optional<std::vector<RectInt>> placed;
    while (true) {
        // The area test is necessary but not sufficient, so PackRects still decides. With no
        // textures the area is 0 and a 1x1 atlas succeeds at once.
        if (static_cast<std::int64_t>(w + padding) * (h + padding) >= area) placed = PackRects(sizes, padding, w, h);
        if (placed) break;
        if (w >= maximumSize && h >= maximumSize) break;
        // Width goes first on a tie: 1x1, 2x1, 2x2, 4x2. The limit clamps the last doubling, so a
        // maximum of 100 goes from 64 to 100.
        if ((w <= h && w < maximumSize) || h >= maximumSize) w = std::min(w * 2, maximumSize);
        else h = std::min(h * 2, maximumSize);
    }
    if (!placed) {
        Debug::LogError("PackTextures: the textures do not fit in " + std::to_string(maximumSize) + "x" +
                        std::to_string(maximumSize) + " with padding " + std::to_string(padding));
        return std::nullopt;
    }
    AtlasPacking out;
    out.texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32);
    out.texture->SetName("Atlas");
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const RectInt& r = (*placed)[i];
        out.texture->CopyFrom(*textures[i], {0, 0, r.width, r.height}, r.x, r.y);
    }
    out.rects = std::move(*placed);
    return out;
}

} // namespace engine
