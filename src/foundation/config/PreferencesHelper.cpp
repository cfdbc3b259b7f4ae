/*
 * Empties or flushes the device preference store. Both methods end in the same save, whose failure
 * is logged rather than thrown or returned, so callers carry on without being told.
 */
#include "foundation/config/PreferencesHelper.h"

#include "foundation/logging/Logger.h"

#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"

namespace ZestLib {

void PreferencesHelper::ClearPreferences() {
    engine::Preferences::DeleteAll();
    SaveNow();
}

void PreferencesHelper::SaveNow() {
    if (!engine::Preferences::Save()) Logger::LogError("The preference store could not be saved.", Severity::Recoverable);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::PreferencesHelper) {
    type.Base<engine::Behaviour>().Method("ClearPreferences", &ZestLib::PreferencesHelper::ClearPreferences);
}
