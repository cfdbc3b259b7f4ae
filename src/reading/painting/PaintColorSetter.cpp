/*
 * Hands a colour, given as text or by a holder, to the PaintingCanvas on the same object. Both
 * overloads go through Canvas and do nothing when there is none.
 */
#include "reading/painting/PaintColorSetter.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/ColorHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/painting/PaintingCanvas.h"
#include "engine/reflect/Reflect.h"

engine::PaintingCanvas* PaintColorSetter::Canvas() {
    // Found on first use and then kept; while none is found, each call looks again.
    if (!canvas_) canvas_ = Owner()->GetComponent<engine::PaintingCanvas>();
    return canvas_.Get();
}

void PaintColorSetter::SetColor(const std::string& colorName) {
    if (auto* canvas = Canvas()) canvas->SetPaintColor(engine::Color32(Tessel::Tidbits::ColorSetter::GetColor(colorName)));
}

void PaintColorSetter::SetColor(const Tessel::Tidbits::ColorHolder* holder) {
    if (auto* canvas = Canvas(); canvas && holder) canvas->SetPaintColor(engine::Color32(holder->GetColor()));
}

ZS_REFLECT(PaintColorSetter) {
    using S = PaintColorSetter;
    // The casts pick the overload, as the bare name would be ambiguous.
    type.Base<engine::Behaviour>()
        .Method("SetColor", static_cast<void (S::*)(const std::string&)>(&S::SetColor))
        .Method("SetColor", static_cast<void (S::*)(const Tessel::Tidbits::ColorHolder*)>(&S::SetColor));
}
