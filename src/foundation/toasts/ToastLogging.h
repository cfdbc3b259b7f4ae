// ToastLogging: the logger's handler that turns records for the user into toasts.
#pragma once

#include "foundation/logging/LogRecords.h"

namespace ZestLib {

class ToastLogging {
public:
    /// Load-time: subscribes LogMessage and LogError to the logger.
    static void Initialize();
    /// A record for the User audience becomes a toast of the manager's default duration; others are ignored.
    static void LogMessage(const ZestLib::LogMessage& record);
    static void LogError(const ZestLib::LogError& record);
};

} // namespace ZestLib
