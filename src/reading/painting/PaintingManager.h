// PaintingManager: the painting screen: caption and picture, the fixed colour or the wheel, brush,
// eraser and bucket, the mask of the line drawing, and saving the painting as a PNG artifact.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class PaintingCanvas;
class SceneObject;
class SpriteRenderer;
class Text;
class Texture2D;
class VerticalLayoutGroup;
} // namespace engine
namespace ZestLib {
class GuidValue;
class ImageValue;
class StringValue;
} // namespace ZestLib
namespace Tessel::Tidbits {
class ColorHolder;
}

class PaintingManager : public engine::Behaviour {
public:
    /// The colour names of fixed-colour tasks, compared exactly.
    static const std::vector<std::string>& ColorNames();

    engine::Ref<ZestLib::ImageValue> imageValue;
    engine::Ref<ZestLib::StringValue> captionValue;
    engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
    engine::Ref<ZestLib::GuidValue> artifactID;
    engine::Ref<engine::Image> layoutImage;
    engine::Ref<engine::Text> captionText;
    /// Raised with the texture after every save attempt.
    ZestLib::Texture2DEvent OnSavingSnapshotFinished;
    engine::Color unselectedBorderColor = engine::Color::White();
    std::vector<engine::Ref<engine::SpriteRenderer>> colorSprites;
    std::vector<engine::Ref<engine::SceneObject>> colorWheelObjects;
    /// The canvas painted on; when none is set, the first in the scene.
    engine::Ref<engine::PaintingCanvas> paintingCanvas;

    void Initialize();
    void HandleImageSelection(const std::string& skillConcept);
    /// The same with the value's text (none counts as empty).
    void HandleImageSelection(const ZestLib::StringValue* skillConcept);
    /// Cleans the mask (black-looking pixels become opaque black), keeps its pixels and gives it to the canvas.
    void SetPaintingMaskTexture(const std::shared_ptr<engine::Texture2D>& texture);
    /// Stores the texture's PNG under the artifact ID; raises OnSavingSnapshotFinished either way.
    void SavePaintingTarget(const std::shared_ptr<engine::Texture2D>& texture);
    /// Saves what the canvas shows.
    void SavePainting();
    void SetBorderColors(engine::Color color) { unselectedBorderColor = color; }
    void SetBrushSize(float size);
    bool SelectedEraser() const { return selectedEraser_; }
    void SetSelectedEraser(bool selected) { selectedEraser_ = selected; }
    void SetEraserColor();
    void SetPaintColor(engine::Color color);
    void SetPaintColor(const Tessel::Tidbits::ColorHolder* holder);
    void SetPaintColor(const engine::SpriteRenderer* renderer);
    void SetFloodFill(bool fill);
    /// Picks the brush again with the current colour (the eraser is let go).
    void SelectBrush();
    /// Picks the eraser.
    void SelectEraser();

    const std::vector<engine::Color32>& OriginalPixels() const { return originalPixels_; }
    engine::Color CurrentColor() const { return currentColor_; }

private:
    engine::PaintingCanvas* Canvas();

    std::vector<engine::Color32> originalPixels_;
    bool selectedEraser_ = false;
    engine::Color currentColor_ = engine::Color::Red();
};
