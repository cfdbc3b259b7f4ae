/*
 * Connects the logger's message and error events to the toast manager. Initialize, registered for
 * the phase after scene load, adds both handlers, and each handler passes its record's audience
 * and text to Show, which drops what is not meant for the user.
 */
#include "foundation/toasts/ToastLogging.h"

#include "foundation/config/RuntimeInitializers.h"
#include "foundation/logging/Logger.h"
#include "foundation/toasts/ToastManager.h"

namespace ZestLib {

namespace {
void Show(Audience audience, const std::string& message) {
    if (audience != Audience::User) return;
    // Instance() makes the manager on first use; without a world the message is dropped. The 30
    // suppresses repeats of the same text within that many seconds.
    if (auto* manager = ToastManager::Instance()) manager->CreateToast(message, manager->defaultDuration, 30);
}
} // namespace

void ToastLogging::Initialize() {
    Logger::onError.Add(&ToastLogging::LogError);
    Logger::onMessage.Add(&ToastLogging::LogMessage);
}

void ToastLogging::LogMessage(const ZestLib::LogMessage& record) {
    Show(record.audience, record.message);
}

void ToastLogging::LogError(const ZestLib::LogError& record) {
    Show(record.audience, record.message);
}

namespace {
const RuntimeInitializer kToastLoggingInit{InitializePhase::AfterSceneLoad, "ToastLogging.Initialize", &ToastLogging::Initialize};
} // namespace

} // namespace ZestLib
