/*
 * Writes a section's name into its row and registers the row and unit button types, whose
 * references ReviewMode follows when it fills the screen.
 */
#include "shell/review/ReviewModeItems.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/Text.h"
#include "engine/ui/SvgImage.h"

namespace Tessel::ReviewMode {

void SessionItem::ChangeThemeName(const std::string& name) {
    // A row can show its name in several texts; unset references are skipped.
    for (auto& text : themeName)
        if (engine::Text* t = text.Get()) t->SetText(name);
}

} // namespace Tessel::ReviewMode

ZS_REFLECT(Tessel::ReviewMode::SessionItem) {
    using T = Tessel::ReviewMode::SessionItem;
    type.Base<engine::Behaviour>()
        .Field("themeName", &T::themeName)
        .Field("activityContent", &T::activityContent)
        .Method("ChangeThemeName", &T::ChangeThemeName);
}

// Plain references without behaviour of their own; ReviewMode::Start fills them.
ZS_REFLECT(Tessel::ReviewMode::UnitButton) {
    using T = Tessel::ReviewMode::UnitButton;
    type.Base<engine::Behaviour>()
        .Field("theme", &T::theme)
        .Field("unitNumber", &T::unitNumber)
        .Field("buttonImage", &T::buttonImage);
}
