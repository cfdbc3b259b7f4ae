// PreferencesHelper: the manager that empties the device preference store.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

namespace ZestLib {

class PreferencesHelper : public ManagerBehaviour<PreferencesHelper> {
public:
    /// Deletes every entry and saves the store at once.
    static void ClearPreferences();
    /// Saves the store now; a failed write is logged (the previous file stays).
    static void SaveNow();
};

} // namespace ZestLib
