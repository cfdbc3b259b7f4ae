// Part of ProgressManager (ProgressManager.h): Log, an answered encounter of the running activity, queued
// for the service and, for a tracked activity, kept on the device.
#include "learning/progress/ProgressManager.h"

#include "engine/core/Debug.h"
#include "learning/encounters/EncounterRecords.h"
#include "learning/encounters/EncounterResults.h"
#include "learning/encounters/EncounterStore.h"
#include "learning/progress/ActivityContext.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/service/LocalData.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"

namespace ZestLib {

void ProgressManager::Log(const Guid& encounterID, float result) {
    if (StudentSessionManager::IsDemoSession()) return;
    StudentSessionManager* sessions = StudentSessionManager::Instance();
    const auto session = sessions ? sessions->Session() : nullptr;
    if (!session) {
        engine::Debug::LogError("LogProgress: won't log because there is no session");
        return;
    }
    StartedActivityManager* activities = StartedActivityManager::Instance();
    const std::shared_ptr<ActivityContext> context = activities ? activities->CurrentContext() : nullptr;
    if (!context) {
        engine::Debug::LogError("LogProgress: won't log because there is no activity context.");
        return;
    }

    const UtcTime now = WireTime::Now();
    const StartedActivity& started = context->StartedActivity();
    ServiceManager::WriteObject(EncounterResults::ProgressPath(started.ID),
                                ProgressRequest{started.ID, encounterID, now, result}, "POST");

    // The queued write is the record that counts; a local database failure only costs the offline review.
    try {
        LocalData* data = LocalData::Instance();
        if (data && EncounterStore::IsTracked(*data, started.ActivityID))
            EncounterStore::Keep(*data, {GuidUtility::NewGuid(), started.ActivityID, context->UnitNumber(),
                                         session->StudentID, now, encounterID, result});
    } catch (const SqlError& e) {
        engine::Debug::LogError(std::string("LogProgress: the result was not kept on the device: ") + e.what());
    }
}

} // namespace ZestLib
