/*
 * Keeps one yes/no choice as an integer preference, with a default that allows it until someone
 * turns it off.
 */
#include "shell/settings/ParentalControls.h"

#include "engine/storage/Preferences.h"

namespace ZestLib {

bool ParentalControls::AllowFlatulence() {
    return engine::Preferences::GetInt(AllowFlatulencePref, 1) == 1;
}
void ParentalControls::SetAllowFlatulence(bool allow) {
    engine::Preferences::SetInt(AllowFlatulencePref, allow ? 1 : 0);
    engine::Preferences::Save();
}

} // namespace ZestLib
