/*
 * Lets a scene hand an encounter's outcome to ProgressManager::Log, which checks the session and
 * the activity and queues the result.
 */
#include "learning/encounters/ProgressLogger.h"

#include "engine/reflect/Reflect.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/GuidValue.h"
#include "learning/progress/ProgressManager.h"

namespace ZestLib {

void ProgressLogger::Log() {
    const GuidValue* encounter = encounterId.Get();
    const BoolValue* success = successValue.Get();
    // A missing reference ends the call here, so an unset flag is not logged as a failed
    // encounter.
    if (!encounter || !success) return;
    ProgressManager::Log(encounter->value.ToGuid(), success->value ? 1.0f : 0.0f);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ProgressLogger) {
    using ZestLib::ProgressLogger;
    type.Base<engine::Behaviour>()
        .Field("encounterId", &ProgressLogger::encounterId)
        .Field("successValue", &ProgressLogger::successValue)
        .Method("Log", &ProgressLogger::Log);
}
