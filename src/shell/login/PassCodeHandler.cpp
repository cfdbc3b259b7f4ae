/*
 * Holds the chosen code and keeps its pictures in step with it. A picture button passes its phase
 * and value through SetPassPhaseHandler to PassCodeHandler, which stores the part and redraws.
 * Changes to the code end in Redraw, so value_ should not be written without calling it.
 */
#include "shell/login/PassCodeHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphic.h"

namespace ZestLib {

void PassCodeHandler::ResetValue() {
    SetValue(std::vector<int>(CodeLength, Unset));
}

void PassCodeHandler::SetPhaseValue(int phase, int value) {
    if (phase < 0 || phase >= CodeLength) {
        engine::Debug::LogWarning(
            "A pass-code phase of " + std::to_string(phase) + " is not one of 0, 1 and 2.", this);
        return;
    }
    // A code of any other length, also the empty one before first use, restarts as three unset
    // parts: from empty, phase 1 with value 4 gives (-1, 4, -1).
    if (value_.size() != static_cast<std::size_t>(CodeLength)) value_.assign(CodeLength, Unset);
    value_[static_cast<std::size_t>(phase)] = value;
    Redraw();
}

// Takes any length; Redraw treats absent parts as unset.
void PassCodeHandler::SetValue(std::vector<int> value) {
    value_ = std::move(value);
    Redraw();
}

std::string PassCodeHandler::ValueAsText() const {
    std::string text;
    for (int part : value_)
        text += std::to_string(part);
    return text;
}

void PassCodeHandler::Redraw() {
    // An empty code leaves the pictures as they are, unlike (-1, -1, -1), which clears them.
    if (value_.empty()) return;
    auto part = [this](std::size_t i) { return i < value_.size() ? value_[i] : Unset; };
    const int shape = part(0), colour = part(1), fruit = part(2);
    // The lower bound is tested before the cast and also keeps out 0, whose index would be -1.
    // With four colours, 4 picks index 3 and 5 falls back to defaultColor.
    const bool hasColour = colour >= 1 && static_cast<std::size_t>(colour) <= phase2Colors.size();
    const engine::Color tint = hasColour ? phase2Colors[static_cast<std::size_t>(colour - 1)] : defaultColor;
    for (std::size_t k = 0; k < phase1Objects.size(); ++k) {
        const int wanted = static_cast<int>(k) + 1;
        if (engine::SceneObject* o = phase1Objects[k].Get()) o->SetActive(shape == wanted);
        // The image lists may be shorter than phase1Objects, hence a bounds check for each.
        if (k < phase2Images.size())
            if (engine::Graphic* g = phase2Images[k].Get()) g->SetColor(tint);
        if (k < phase3Images.size())
            if (engine::Graphic* g = phase3Images[k].Get()) g->SetEnabled(fruit == wanted);
    }
}

void SetPassPhaseHandler::SetPhaseValue(int value) {
    if (PassCodeHandler* h = handler.Get()) h->SetPhaseValue(phase, value);
    // Fires even when there is no handler or the phase was refused.
    phaseSet.Invoke();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::PassCodeHandler) {
    using T = ZestLib::PassCodeHandler;
    type.Base<engine::Behaviour>()
        .Field("phase1Objects", &T::phase1Objects)
        .Field("phase2Images", &T::phase2Images)
        .Field("phase2Colors", &T::phase2Colors)
        .Field("phase3Images", &T::phase3Images)
        .Field("defaultColor", &T::defaultColor)
        .Property(
            "Value", [](T& t) { return t.Value(); }, &T::SetValue)
        .Property("ValueAsText", &T::ValueAsText)
        .Method("ResetValue", &T::ResetValue)
        .Method("SetPhaseValue", &T::SetPhaseValue);
}

ZS_REFLECT(ZestLib::SetPassPhaseHandler) {
    using T = ZestLib::SetPassPhaseHandler;
    type.Base<engine::Behaviour>()
        .Field("handler", &T::handler)
        .Field("phase", &T::phase)
        .Field("phaseSet", &T::phaseSet)
        .Method("SetPhaseValue", &T::SetPhaseValue);
}
