// PaintColorSetter: sets the paint colour of the painting canvas on its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class PaintingCanvas;
}
namespace Tessel::Tidbits {
class ColorHolder;
}

class PaintColorSetter : public engine::Behaviour {
public:
    /// An HTML colour text, else a palette name (white for an unknown one).
    void SetColor(const std::string& colorName);
    void SetColor(const Tessel::Tidbits::ColorHolder* holder);

private:
    engine::PaintingCanvas* Canvas();
    engine::Ref<engine::PaintingCanvas> canvas_;
};
