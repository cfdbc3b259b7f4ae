/*
 * Keeps reading and writing on one preference key, so a stored code is found again.
 */
#include "shell/login/ClassCodeManager.h"

#include "engine/storage/Preferences.h"

namespace ZestLib {

std::string ClassCodeManager::ClassCode() {
    return engine::Preferences::GetString(ClassCodePref);
}

void ClassCodeManager::SetClassCode(const std::string& code) {
    engine::Preferences::SetString(ClassCodePref, code);
}

} // namespace ZestLib
