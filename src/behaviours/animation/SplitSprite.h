// SplitSprite: shatters the sprite of its object into irregular pieces (a partition of its opaque pixels by the
// nearest of random seeds), packs the pieces into one atlas and makes a child object per piece where its
// pixels were. It does not move the pieces.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace Tessel::Tidbits {

enum class SplitSpriteAlgorithm { Euclidian = 0, Manhattan = 1, Minkovski = 2 };
enum class SpriteSplitState { NotStarted = 0, Running = 1, Finished = 2 };

class SplitSprite : public engine::Behaviour {
public:
    /// Pixel bounds of a cell; the last column and row (xMax, yMax) are not part of its piece.
    struct SizeBounds {
        int xMin, yMin, xMax = 0, yMax = 0;
        SizeBounds(int xMaxSize, int yMaxSize) : xMin(xMaxSize), yMin(yMaxSize) {}
        void Add(int x, int y);
    };

    /// Which seed owns each pixel (row-major from the bottom row; -1 for a transparent one), and each seed's
    /// bounds. A tie goes to the lower seed index.
    struct Partition {
        std::vector<std::int32_t> owner;
        std::vector<SizeBounds> bounds;
    };

    int CellsToCreate = 10;
    SplitSpriteAlgorithm AlgorithmType = SplitSpriteAlgorithm::Euclidian;
    bool KeepSpriteRendererOnAfterSplit = false;
    bool EnableSpriteSplitChildrenAfterSplit = false;
    engine::Color SplitSpriteBackgroundColor{0, 0, 0, 0};
    engine::SceneEvent<> onStarted;
    engine::SceneEvent<> onEnded;

    SpriteSplitState SplitState() const { return _splitState; }

    void Start() override;
    void DoSplit() { DoSplit(nullptr); }
    /// The callback (may be empty) runs when the pieces are made, in the same frame.
    void DoSplit(std::function<void()> callback);
    double CalculateDistance(int x1, int x2, int y1, int y2) const;

    /// The nearest-seed partition of a width x height picture whose opacities are `alpha` (row-major from the
    /// bottom row); a pixel of opacity 0 belongs to no seed.
    static Partition PartitionPixels(int width, int height, std::span<const engine::Vector2Int> seeds,
                                     SplitSpriteAlgorithm algorithm, std::span<const float> alpha);

private:
    engine::Routine SplitRoutine(std::function<void()> callback);
    void Split();

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    SpriteSplitState _splitState = SpriteSplitState::NotStarted;
};

} // namespace Tessel::Tidbits
