/*
 * Splits a sprite in one go: DoSplit checks for a sprite and starts SplitRoutine, which raises the
 * events around Split. Split scatters random seeds over the sprite's rectangle, lets
 * PartitionPixels give each visible pixel to a seed, cuts a texture per cell with CutPiece and
 * packs them with PackPieces. Each packed piece then becomes a slice object with a tinted backing
 * and a slightly smaller front child. Cell coordinates count from the corner of the sprite's
 * rectangle, not of its texture, until the slices are placed.
 */
#include "behaviours/animation/SplitSprite.h"

#include "foundation/helpers/TextureUtilities.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/image/Sprite.h"
#include "engine/image/TextureAtlas.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace Tessel::Tidbits {

namespace {

// All pieces of a split must fit one square of this side; PackPieces shrinks them before giving
// up.
constexpr int kAtlasSize = 1024;
constexpr int kAtlasPadding = 2;
// Agrees with the 0.01 units per pixel used to place the slices in Split, so change both together.
constexpr float kPixelsPerUnit = 100;
// The front sprite is drawn at this share of its backing, which leaves a thin rim between
// neighbouring pieces.
constexpr float kPieceScale = 0.97f;

// Whole-number keys that order seeds exactly as the distances do (square, sum, cube sum), so ties are exact
// and the inner loop has no root in it.
struct EuclidianKey {
    static std::int64_t Of(std::int64_t dx, std::int64_t dy) { return dx * dx + dy * dy; }
};
struct ManhattanKey {
    static std::int64_t Of(std::int64_t dx, std::int64_t dy) { return std::llabs(dx) + std::llabs(dy); }
};
// An offset of (3, 4) gives 25, 7 and 91 under the three keys. Absolute values stop negative cubes
// from cancelling positive ones, and 64 bits are needed because the cube of 1300 already exceeds
// 32.
struct MinkovskiKey {
    static std::int64_t Of(std::int64_t dx, std::int64_t dy) {
        const std::int64_t ax = std::llabs(dx), ay = std::llabs(dy);
        return ax * ax * ax + ay * ay * ay;
    }
};

// Tests every visible pixel against every seed, so the cost grows with area times seeds. The
// metric is a template argument to keep its choice out of the inner loop. It needs at least one
// seed, an alpha per pixel, and `out` already sized.
template <class Key>
void Assign(int width, int height, std::span<const engine::Vector2Int> seeds, std::span<const float> alpha,
            SplitSprite::Partition& out) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const std::size_t index = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width;
            // A transparent pixel keeps owner -1 and does not widen any cell's bounds.
            if (alpha[index] <= 0) continue;
            std::int32_t nearest = 0;
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            for (std::size_t s = 0; s < seeds.size(); ++s) {
                const std::int64_t key = Key::Of(seeds[s].x - x, seeds[s].y - y);
                // The strict comparison keeps a tie with the earlier seed.
                if (key < best) {
                    best = key;
                    nearest = static_cast<std::int32_t>(s);
                }
            }
            out.owner[index] = nearest;
            out.bounds[static_cast<std::size_t>(nearest)].Add(x, y);
        }
    }
}

// Bounds travel with the texture because cells without a piece are dropped, so an index into the
// pieces is not a cell index.
struct Piece {
    std::shared_ptr<engine::Texture2D> texture;
    SplitSprite::SizeBounds bounds;
};

/// The cell's pixels within its bounds less their last row and column; none when that is thinner than 2.
std::shared_ptr<engine::Texture2D> CutPiece(const SplitSprite::Partition& cells, std::int32_t cell, int width,
                                            std::span<const engine::Color> pixels) {
    const SplitSprite::SizeBounds& b = cells.bounds[static_cast<std::size_t>(cell)];
    // Bounds of 10 to 20 give a width of 10, covering columns 10 to 19. A cell that owns no pixel
    // still has its minimum at the full size and its maximum at 0, so its width is negative and
    // the next test drops it.
    const int w = b.xMax - b.xMin, h = b.yMax - b.yMin;
    if (w < 2 || h < 2) return nullptr;
    std::vector<engine::Color> block(static_cast<std::size_t>(w) * h, engine::Color(0, 0, 0, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t from = static_cast<std::size_t>(b.xMin + x) + static_cast<std::size_t>(b.yMin + y) * width;
            // Cells are irregular and their boxes overlap, so pixels of other cells are left clear
            // in the block.
            if (cells.owner[from] == cell) block[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w] = pixels[from];
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32);
    texture->SetPixels(block);
    return texture;
}

int Scaled(int side, float factor) { return std::max(1, static_cast<int>(side * factor)); }

/// A copy at `factor` of the size (at least a pixel a side), each pixel taken from the nearest source pixel.
std::shared_ptr<engine::Texture2D> Shrunk(const engine::Texture2D& from, float factor) {
    const int w = Scaled(from.Width(), factor), h = Scaled(from.Height(), factor);
    const std::vector<engine::Color> source = from.GetPixels();
    std::vector<engine::Color> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At factor 0.5, column 3 reads source column 6. The minimum keeps the index inside
            // the source.
            const int sx = std::min(from.Width() - 1, static_cast<int>(x / factor));
            const int sy = std::min(from.Height() - 1, static_cast<int>(y / factor));
            pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w] =
                source[static_cast<std::size_t>(sx) + static_cast<std::size_t>(sy) * from.Width()];
        }
    auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32);
    texture->SetPixels(pixels);
    return texture;
}

/// The pieces packed at full size or, when they do not fit, halved as often as it takes; `factor` tells the
/// size they were packed at.
std::optional<engine::AtlasPacking> PackPieces(const std::vector<Piece>& pieces, float& factor) {
    std::vector<engine::RectInt> sizes(pieces.size());
    // Tries 1, 1/2, 1/4 and so on down to 1/4096, always scaling from the original pieces so that
    // losses do not add up.
    for (factor = 1; factor >= 1.0f / 4096; factor /= 2) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            sizes[i] = {0, 0, Scaled(pieces[i].texture->Width(), factor), Scaled(pieces[i].texture->Height(), factor)};
        // A trial on sizes alone, so no pixels are copied for a factor that does not fit.
        if (!engine::PackRects(sizes, kAtlasPadding, kAtlasSize, kAtlasSize)) continue;
        // Owns the reduced copies until packing is done, since `textures` holds bare pointers.
        // Those stay valid as this vector grows, because only the shared pointers move.
        std::vector<std::shared_ptr<engine::Texture2D>> shrunk;
        std::vector<const engine::Texture2D*> textures;
        for (const Piece& piece : pieces) {
            if (factor < 1) shrunk.push_back(Shrunk(*piece.texture, factor));
            textures.push_back(factor < 1 ? shrunk.back().get() : piece.texture.get());
        }
        return engine::PackTextures(textures, kAtlasPadding, kAtlasSize);
    }
    return std::nullopt;
}

} // namespace

// Four separate tests, because the first pixel has to set both ends: after (5, 7) alone, both x
// bounds are 5 and both y bounds are 7.
void SplitSprite::SizeBounds::Add(int x, int y) {
    if (x < xMin) xMin = x;
    if (y < yMin) yMin = y;
    if (x > xMax) xMax = x;
    if (y > yMax) yMax = y;
}

SplitSprite::Partition SplitSprite::PartitionPixels(int width, int height, std::span<const engine::Vector2Int> seeds,
                                                    SplitSpriteAlgorithm algorithm, std::span<const float> alpha) {
    Partition out;
    out.owner.assign(static_cast<std::size_t>(width) * height, -1);
    // Each box starts inside out, minimum at the full size and maximum at 0, so that the first
    // pixel added shrinks it into place.
    out.bounds.assign(seeds.size(), SizeBounds(width, height));
    // Without seeds every pixel stays at -1; going on would index an empty bounds list.
    if (seeds.empty()) return out;
    switch (algorithm) {
    case SplitSpriteAlgorithm::Manhattan: Assign<ManhattanKey>(width, height, seeds, alpha, out); break;
    case SplitSpriteAlgorithm::Minkovski: Assign<MinkovskiKey>(width, height, seeds, alpha, out); break;
    case SplitSpriteAlgorithm::Euclidian: Assign<EuclidianKey>(width, height, seeds, alpha, out); break;
    default: // every distance 0: the first seed takes every pixel
        for (std::size_t i = 0; i < out.owner.size(); ++i) {
            if (alpha[i] <= 0) continue;
            out.owner[i] = 0;
            // Turns the row-major index back into a column and row: at width 10, index 23 is
            // column 3, row 2.
            out.bounds[0].Add(static_cast<int>(i % static_cast<std::size_t>(width)),
                              static_cast<int>(i / static_cast<std::size_t>(width)));
        }
    }
    return out;
}

// The real distance whose order the whole-number keys reproduce: offsets of 3 and 4 give 5, 7 or
// about 4.5. Note the argument order, both x values before both y values. An unknown algorithm
// gives 0, in line with the default case of PartitionPixels.
double SplitSprite::CalculateDistance(int x1, int x2, int y1, int y2) const {
    const double dx = x1 - x2, dy = y1 - y2;
    switch (AlgorithmType) {
    case SplitSpriteAlgorithm::Euclidian: return std::sqrt(dx * dx + dy * dy);
    case SplitSpriteAlgorithm::Manhattan: return std::abs(dx) + std::abs(dy);
    case SplitSpriteAlgorithm::Minkovski: return std::cbrt(std::pow(std::abs(dx), 3) + std::pow(std::abs(dy), 3));
    }
    return 0;
}

void SplitSprite::Start() { _spriteRenderer = Owner()->GetComponent<engine::SpriteRenderer>(); }

void SplitSprite::DoSplit(std::function<void()> callback) {
    auto* renderer = _spriteRenderer.Get();
    if (!renderer || !renderer->GetSprite()) {
        // Looks the renderer up again so that a later call can find one added after Start. This
        // call still ends here, without events or callback.
        _spriteRenderer = Owner()->GetComponent<engine::SpriteRenderer>();
        engine::Debug::LogError("SpriteRenderer attached for sprite split needs a sprite assigned", this);
        return;
    }
    StartRoutine(SplitRoutine(std::move(callback)));
}

// The state turns to Running after the onStarted listeners and to Finished after the onEnded
// listeners and the callback, so code called from those last two still reads Running.
engine::Routine SplitSprite::SplitRoutine(std::function<void()> callback) {
    onStarted.InvokeUnguarded();
    _splitState = SpriteSplitState::Running;
    Split();
    onEnded.InvokeUnguarded();
    if (callback) callback();
    _splitState = SpriteSplitState::Finished;
    // The only suspension point, and what makes this function a coroutine; the work above it runs
    // without a break.
    co_await engine::NextFrame{};
}

void SplitSprite::Split() {
    engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    if (!renderer || !renderer->GetSprite()) return;
    const std::shared_ptr<engine::Sprite> sprite = renderer->GetSprite();
    // A texture without pixels in memory is read through a copy, released when this returns.
    std::shared_ptr<engine::Texture2D> source = sprite->Texture();
    // The result can be null, which is tested below before any pixels are read.
    if (!source->IsReadable()) source = ZestLib::TextureUtilities::ConvertTextureToReadable(source, false, 0);

    engine::Transform* transform = Owner()->GetTransform();
    const engine::Vector3 scale = transform->LocalScale();
    const engine::Rect spriteRect = sprite->GetRect();
    // The sprite's own rectangle, so a sprite from an atlas shatters itself only.
    const engine::RectInt area{engine::Mathf::RoundToInt(spriteRect.x), engine::Mathf::RoundToInt(spriteRect.y),
                               engine::Mathf::RoundToInt(spriteRect.width),
                               engine::Mathf::RoundToInt(spriteRect.height)};
    std::vector<Piece> pieces;
    if (!source) {
        engine::Debug::LogError("The sprite's texture could not be read for a split", this);
    } else if (scale.x == 0 || scale.y == 0) {
        // The slice positions below divide by both scales.
        engine::Debug::LogError("A sprite split needs an object of non-zero scale; no pieces made", this);
    } else if (CellsToCreate > 0 && area.width > 0 && area.height > 0) {
        const int width = area.width, height = area.height;
        std::vector<engine::Vector2Int> seeds(static_cast<std::size_t>(CellsToCreate));
        // Two seeds may land on the same pixel. The later one then owns nothing and yields no
        // piece, so CellsToCreate is an upper limit on the slices.
        for (auto& seed : seeds) {
            seed.x = engine::Random::Range(0, width);
            seed.y = engine::Random::Range(0, height);
        }
        const std::vector<engine::Color> pixels = source->GetPixels(area);
        std::vector<float> alpha(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) alpha[i] = pixels[i].a;
        const Partition cells = PartitionPixels(width, height, seeds, AlgorithmType, alpha);
        for (std::size_t cell = 0; cell < seeds.size(); ++cell) {
            if (auto texture = CutPiece(cells, static_cast<std::int32_t>(cell), width, pixels))
                pieces.push_back({std::move(texture), cells.bounds[cell]});
        }
    }
    if (!pieces.empty()) {
        float factor = 1;
        const auto atlas = PackPieces(pieces, factor);
        if (!atlas) {
            engine::Debug::LogError("The pieces of a sprite split do not fit one atlas; no pieces made", this);
        } else {
            const engine::Vector3 half = renderer->WorldBounds().extents;
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                const SizeBounds& b = pieces[k].bounds;
                const engine::RectInt r = atlas->rects[k];
                // Lowering the pixels per unit by the same factor keeps the size in the scene: 100
                // pixels packed as 50 at factor 0.5 are drawn at 50 per unit, still 1 unit wide.
                auto pieceSprite = engine::Sprite::Create(atlas->texture,
                                                          engine::Rect(static_cast<float>(r.x), static_cast<float>(r.y),
                                                                       static_cast<float>(r.width),
                                                                       static_cast<float>(r.height)),
                                                          {0.5f, 0.5f}, kPixelsPerUnit * factor);
                const std::string number = std::to_string(k + 1);
                engine::SceneObject* slice = GetWorld()->CreateObject("Sprite Slice: " + number, Owner());
                engine::Transform* sliceTransform = slice->GetTransform();
                sliceTransform->SetLocalScale({1, 1, 1});
                // Takes the centre of the piece's box in units and subtracts half the sprite's
                // size, brought back from world to local by the scale. For an unrotated root
                // object at scale 2 with a 200-pixel sprite, half.x is 2 and the local half is 1,
                // so a box from 50 to 100 lands at 0.75 - 1 = -0.25.
                sliceTransform->SetLocalPosition({(b.xMin + b.xMax) * 0.5f * 0.01f - half.x / scale.x,
                                                  (b.yMin + b.yMax) * 0.5f * 0.01f - half.y / scale.y, -0.5f});
                auto* backing = slice->AddComponent<engine::SpriteRenderer>();
                backing->SetSprite(pieceSprite);
                backing->SetColor(SplitSpriteBackgroundColor);
                // An inactive slice hides its front child too, and ShatterSpread::Spread passes
                // over it, so slices must be active before they are spread.
                slice->SetActive(EnableSpriteSplitChildrenAfterSplit);
                engine::SceneObject* front = GetWorld()->CreateObject("Sprite Slice Child: " + number, slice);
                // The small step in z keeps the front sprite off the plane of its backing.
                front->GetTransform()->SetLocalPosition({0, 0, -0.05f});
                front->GetTransform()->SetLocalScale({kPieceScale, kPieceScale, 1});
                front->AddComponent<engine::SpriteRenderer>()->SetSprite(pieceSprite);
            }
        }
    }
    // Reached whether or not pieces were made; only the early return at the top leaves the
    // renderer as it was.
    renderer->SetEnabled(KeepSpriteRendererOnAfterSplit);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::SplitSpriteAlgorithm) {
    using E = Tessel::Tidbits::SplitSpriteAlgorithm;
    type.Enum("Euclidian", E::Euclidian).Enum("Manhattan", E::Manhattan).Enum("Minkovski", E::Minkovski);
}

ZS_REFLECT(Tessel::Tidbits::SpriteSplitState) {
    using E = Tessel::Tidbits::SpriteSplitState;
    type.Enum("NotStarted", E::NotStarted).Enum("Running", E::Running).Enum("Finished", E::Finished);
}

ZS_REFLECT(Tessel::Tidbits::SplitSprite) {
    using T = Tessel::Tidbits::SplitSprite;
    // DoSplit has two overloads, so the cast picks the one without arguments for registration by
    // name.
    type.Base<engine::Behaviour>()
        .Field("CellsToCreate", &T::CellsToCreate)
        .Field("AlgorithmType", &T::AlgorithmType)
        .Field("KeepSpriteRendererOnAfterSplit", &T::KeepSpriteRendererOnAfterSplit)
        .Field("EnableSpriteSplitChildrenAfterSplit", &T::EnableSpriteSplitChildrenAfterSplit)
        .Field("SplitSpriteBackgroundColor", &T::SplitSpriteBackgroundColor)
        .Field("onStarted", &T::onStarted)
        .Field("onEnded", &T::onEnded)
        .Property("SplitState", &T::SplitState)
        .Method("DoSplit", static_cast<void (T::*)()>(&T::DoSplit));
}
