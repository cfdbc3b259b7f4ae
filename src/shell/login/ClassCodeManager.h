// ClassCodeManager: the class code kept in the device preference store.
#pragma once

#include <string>

namespace ZestLib {

struct ClassCodeManager {
    static constexpr const char* ClassCodePref = "ClassCode";
    /// Empty when none is stored.
    static std::string ClassCode();
    /// Stored without forcing a save.
    static void SetClassCode(const std::string& code);
};

} // namespace ZestLib
