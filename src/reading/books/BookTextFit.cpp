/*
 * Measures the font size that best fit picks, by laying the real text component out and reading
 * the size used. Layout() hands out one shared measurer, which keeps no state between calls.
 */
#include "reading/books/BookTextFit.h"

#include "engine/core/Debug.h"
#include "engine/text/Text.h"
#include "engine/transform/RectTransform.h"

namespace ZestLib {

namespace {

class LayoutTextFit final : public BookTextFit {
public:
    int BestFitSize(engine::Text& text, const std::string& content) override {
        text.SetText(content);
        text.SetResizeTextForBestFit(true);
        // A rectangle with no area has nothing to fit into.
        const engine::RectTransform* rect = text.GetRectTransform();
        if (!rect || rect->GetRect().width <= 0 || rect->GetRect().height <= 0) engine::Debug::Log("Failed to generate fit size", &text);
        // Read before best fit is switched off below, since the size depends on it.
        const int fitted = text.Layout().fontSizeUsed;
        text.SetResizeTextForBestFit(false);
        return fitted;
    }
};

} // namespace

BookTextFit& BookTextFit::Layout() {
    static LayoutTextFit fit;
    return fit;
}

} // namespace ZestLib
