#include "engine/text/Text.h"

#include "engine/transform/RectTransform.h"

namespace engine {

void Text::Awake() {
    if (!GetRectTransform()) Owner()->AddComponent<RectTransform>();
}

RectTransform* Text::GetRectTransform() const { return Owner()->GetTransform()->AsRect(); }

const TextLayout& Text::Layout() const {
    if (const RectTransform* rt = GetRectTransform()) {
        settings_.size = rt->GetRect().Size();
        settings_.pivot = rt->Pivot();
    }
    return generator_.Populate(text_, settings_);
}

} // namespace engine
