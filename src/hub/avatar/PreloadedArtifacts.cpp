/*
 * Combines the read state of both record managers, looked up afresh on each call.
 */
#include "hub/avatar/PreloadedArtifacts.h"

#include "engine/reflect/Reflect.h"
#include "hub/avatar/AvatarDataManager.h"
#include "hub/avatar/UserCarDataManager.h"

bool PreloadedArtifacts::RequiredDataReceived() const {
    auto* cars = UserCarDataManager::Instance();
    auto* avatar = AvatarDataManager::Instance();
    // A manager that does not exist yet counts as not received, so the answer is false until both
    // are there.
    return cars && avatar && cars->IsDataRecieved() && avatar->IsDataRecieved();
}

ZS_REFLECT(PreloadedArtifacts) {
    type.Base<engine::Behaviour>().Property("RequiredDataReceived", &PreloadedArtifacts::RequiredDataReceived);
}
