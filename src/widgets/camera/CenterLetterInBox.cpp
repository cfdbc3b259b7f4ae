/*
 * Sorts a text of one letter into tall, low or "j", and then moves the rectangle or changes the
 * font size; other texts are left alone.
 */
#include "widgets/camera/CenterLetterInBox.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/RectTransform.h"

#include <cmath>
#include <string_view>

namespace {
// Needs exactly one byte, so empty text and longer strings never match.
bool OneOf(std::string_view text, std::string_view letters) {
    return text.size() == 1 && letters.find(text[0]) != std::string_view::npos;
}
} // namespace

void CenterLetterInBox::RefreshCenter() {
    auto* mesh = GetComponent<engine::TextMesh>();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!mesh || !rect) return;
    const std::string& text = mesh->GetText();
    float shift = 0;
    // The absolute value makes the field's sign irrelevant: 3 and -3 both move a "b" down by 3.
    if (OneOf(text, "bdfhikltz")) shift = -std::fabs(offsetDown);
    else if (OneOf(text, "gpqy")) shift = std::fabs(offsetUp);
    else if (text == "j") mesh->SetFontSize(letterJSize);
    // "j" also leaves here, with only its font size changed.
    if (shift == 0) return;
    engine::Vector3 p = rect->LocalPosition();
    p.y += shift;
    rect->SetLocalPosition(p);
}

ZS_REFLECT(CenterLetterInBox) {
    type.Base<engine::Behaviour>()
        .Field("offsetDown", &CenterLetterInBox::offsetDown)
        .Field("offsetUp", &CenterLetterInBox::offsetUp)
        .Field("letterJSize", &CenterLetterInBox::letterJSize)
        .Method("RefreshCenter", &CenterLetterInBox::RefreshCenter);
}
