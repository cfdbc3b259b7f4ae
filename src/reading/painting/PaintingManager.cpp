/*
 * Runs the painting screen, from the caption and line drawing through the tools to the saved PNG.
 * Initialize fills the layout and turns the line drawing into the canvas's mask, and
 * HandleImageSelection fixes the colour or shows the wheel. The tools share two pieces of state,
 * the chosen colour and the eraser flag, which together decide what the canvas paints with. Saving
 * takes the canvas's result, shrinks it if need be, stores it under the artifact ID and then
 * raises the finished event.
 */
#include "reading/painting/PaintingManager.h"

#include "reading/painting/PaintingPng.h"
#include "reading/painting/TextureExtension.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/ColorHolder.h"
#include "foundation/values/GuidValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "learning/service/ArtifactManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/image/Texture2D.h"
#include "engine/painting/PaintingCanvas.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace {
// The canvas's fill: the border fill on the paint, bounded by the mask's lines.
const bool kFillInstalled = [] {
    // The hook belongs to the class and not to one canvas, so installing it once while the
    // program's globals are set up serves them all.
    engine::PaintingCanvas::SetFillHook([](std::span<engine::Color32> paint, int width, int height, int x, int y,
                                           engine::Color32 color, std::span<const engine::Color32> mask) {
        TextureExtension::FloodFillBorder(PixelSpan{paint, width, height}, x, y, color, mask);
    });
    return true;
}();
} // namespace

const std::vector<std::string>& PaintingManager::ColorNames() {
    static const std::vector<std::string> names{"gray", "purple", "pink", "yellow", "green", "blue",
                                                "brown", "black", "red", "white", "orange"};
    return names;
}

engine::PaintingCanvas* PaintingManager::Canvas() {
    (void)kFillInstalled;
    // A canvas that is already set wins. Otherwise the one found is stored in the field, and a
    // failed search is repeated on the next call.
    if (!paintingCanvas && GetWorld()) paintingCanvas = GetWorld()->FindObjectOfType<engine::PaintingCanvas>();
    return paintingCanvas.Get();
}

void PaintingManager::Initialize() {
    // A missing value object and a value without text both count as an empty caption.
    const std::string caption = captionValue && captionValue->value ? *captionValue->value : std::string();
    if (caption.empty()) {
        if (layoutGroup) layoutGroup->SetPadding({});
        if (captionText) captionText->Owner()->SetActive(false);
    }
    if (captionText) captionText->SetText(caption);
    if (layoutImage && imageValue) layoutImage->SetSprite(imageValue->sprite());
    // The line drawing the canvas shows is its mask; a copy, so the shared picture stays as loaded.
    if (auto* canvas = Canvas(); canvas && canvas->LineDrawing() && canvas->LineDrawing()->Texture()) {
        const auto& drawing = *canvas->LineDrawing()->Texture();
        if (drawing.IsReadable()) {
            auto copy = std::make_shared<engine::Texture2D>(drawing.Width(), drawing.Height());
            copy->SetPixels32(drawing.GetPixels32());
            SetPaintingMaskTexture(copy);
        } else {
            // An unreadable drawing cannot be copied; the call below logs it and leaves the
            // present mask in place.
            SetPaintingMaskTexture(canvas->LineDrawing()->Texture());
        }
    }
}

void PaintingManager::HandleImageSelection(const std::string& skillConcept) {
    const auto& names = ColorNames();
    // The match is exact: "red" hides the wheel and sets red, while "Red" or an empty text shows
    // the wheel and leaves the paint colour alone.
    const bool fixed = std::find(names.begin(), names.end(), skillConcept) != names.end();
    for (const auto& object : colorWheelObjects)
        if (object) object->SetActive(!fixed);
    if (fixed) SetPaintColor(Tessel::Tidbits::ColorSetter::GetColor(skillConcept));
}

void PaintingManager::HandleImageSelection(const ZestLib::StringValue* skillConcept) {
    HandleImageSelection(skillConcept && skillConcept->value ? *skillConcept->value : std::string());
}

void PaintingManager::SetPaintColor(engine::Color color) {
    // Remembered even while the eraser is selected, so that SelectBrush can bring back a colour
    // picked in the meantime.
    currentColor_ = color;
    for (const auto& sprite : colorSprites)
        if (sprite) sprite->SetColor(color);
    // The sprites already show the new colour, but the canvas must keep the eraser's white until
    // the brush returns.
    if (selectedEraser_) return;
    if (auto* canvas = Canvas()) canvas->SetPaintColor(engine::Color32(color));
}

void PaintingManager::SetPaintColor(const Tessel::Tidbits::ColorHolder* holder) {
    if (holder) SetPaintColor(holder->GetColor());
}

void PaintingManager::SetPaintColor(const engine::SpriteRenderer* renderer) {
    if (renderer) SetPaintColor(renderer->GetColor());
}

void PaintingManager::SetEraserColor() {
    // Goes straight to the canvas and not through SetPaintColor, which would overwrite the
    // remembered colour with white.
    if (auto* canvas = Canvas()) canvas->SetPaintColor(engine::Color32{255, 255, 255, 255});
}

void PaintingManager::SelectEraser() {
    selectedEraser_ = true;
    // The eraser works as a brush that paints white, so the bucket is switched off; otherwise a
    // touch would fill a whole area.
    SetFloodFill(false);
    SetEraserColor();
}

void PaintingManager::SelectBrush() {
    // Must be cleared before SetPaintColor, which returns without touching the canvas while the
    // flag is set.
    selectedEraser_ = false;
    SetFloodFill(false);
    SetPaintColor(currentColor_);
}

void PaintingManager::SetBrushSize(float size) {
    if (auto* canvas = Canvas()) canvas->SetBrushSize(size);
}

void PaintingManager::SetFloodFill(bool fill) {
    auto* canvas = Canvas();
    if (!canvas) return;
    if (fill)
        canvas->SetFillMode();
    else
        canvas->SetBrushMode();
}

void PaintingManager::SetPaintingMaskTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    // Checked before anything changes, so a rejected texture leaves the kept pixels and the
    // canvas's mask as they were.
    if (!texture || !texture->IsReadable()) {
        engine::Debug::LogError("PaintingManager: the painting mask is missing or cannot be read", this);
        return;
    }
    originalPixels_ = texture->GetPixels32();
    for (auto& pixel : originalPixels_)
        if (TextureExtension::IsBlack(pixel)) pixel = engine::Color32{0, 0, 0, 255};
    // Writes into the caller's texture, which is why Initialize passes a copy of the shared
    // drawing.
    texture->SetPixels32(originalPixels_);
    // Point filtering takes the nearest pixel without blending, so the black lines keep hard edges
    // with no grey between them and the paper.
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->Apply();
    if (auto* canvas = Canvas()) canvas->SetMaskImage(texture);
}

void PaintingManager::SavePaintingTarget(const std::shared_ptr<engine::Texture2D>& texture) {
    const std::string text = artifactID && artifactID->value.AsString() ? *artifactID->value.AsString() : std::string();
    const auto id = ZestLib::GuidUtility::TryParse(text);
    // The empty GUID names no artifact: a painting stored under it would be every unit's at once.
    if (!id || id->IsEmpty()) {
        engine::Debug::LogError("Painting can't be saved because the ArtifactID is invalid: " + text, this);
    } else if (!texture || !texture->IsReadable()) {
        engine::Debug::LogError("PaintingManager: there is no readable painting to save", this);
    } else {
        engine::Debug::Log("Save artifactImage:" + text, this);
        auto* artifacts = ZestLib::ArtifactManager::Instance();
        // Raised to at least 1 before the cast, because a negative size would become a huge
        // unsigned limit. With a limit of 1 no PNG fits, so nothing is stored.
        const auto limit = static_cast<std::size_t>(std::max(artifacts->MaxItemSizeToCache(), 1));
        // An empty encoding (too large even when small) stores nothing, so the earlier painting stays.
        if (const auto png = PaintingPng::EncodeToFit(*texture, limit); !png.empty()) artifacts->SetBinary(*id, png);
    }
    // Reached from every branch, so the event marks the end of an attempt and not its success; the
    // texture passed on may be null.
    OnSavingSnapshotFinished.Invoke(texture);
}

void PaintingManager::SavePainting() {
    auto* canvas = Canvas();
    // Without a canvas the null texture still goes through, so the failure is logged and listeners
    // still hear that the attempt is over.
    SavePaintingTarget(canvas ? canvas->Result() : nullptr);
}

ZS_REFLECT(PaintingManager) {
    using M = PaintingManager;
    type.Base<engine::Behaviour>()
        .Field("imageValue", &M::imageValue)
        .Field("captionValue", &M::captionValue)
        .Field("layoutGroup", &M::layoutGroup)
        .Field("artifactID", &M::artifactID)
        .Field("layoutImage", &M::layoutImage)
        .Field("captionText", &M::captionText)
        .Field("OnSavingSnapshotFinished", &M::OnSavingSnapshotFinished)
        .Field("unselectedBorderColor", &M::unselectedBorderColor)
        .Field("colorSprites", &M::colorSprites)
        .Field("colorWheelObjects", &M::colorWheelObjects)
        .Field("paintingCanvas", &M::paintingCanvas)
        .Property("SelectedEraser", &M::SelectedEraser, &M::SetSelectedEraser)
        .Method("Initialize", &M::Initialize)
        .Method("HandleImageSelection", static_cast<void (M::*)(const std::string&)>(&M::HandleImageSelection))
        .Method("HandleImageSelection", static_cast<void (M::*)(const ZestLib::StringValue*)>(&M::HandleImageSelection))
        .Method("SetPaintingMaskTexture", &M::SetPaintingMaskTexture)
        .Method("SavePaintingTarget", &M::SavePaintingTarget)
        .Method("SavePainting", &M::SavePainting)
        .Method("SetBorderColors", &M::SetBorderColors)
        .Method("SetBrushSize", &M::SetBrushSize)
        .Method("SetEraserColor", &M::SetEraserColor)
        .Method("SelectEraser", &M::SelectEraser)
        .Method("SelectBrush", &M::SelectBrush)
        .Method("SetPaintColor", static_cast<void (M::*)(engine::Color)>(&M::SetPaintColor))
        .Method("SetPaintColor", static_cast<void (M::*)(const Tessel::Tidbits::ColorHolder*)>(&M::SetPaintColor))
        .Method("SetPaintColor", static_cast<void (M::*)(const engine::SpriteRenderer*)>(&M::SetPaintColor))
        .Method("SetFloodFill", &M::SetFloodFill);
}
