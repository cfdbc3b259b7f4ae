/*
 * Turns an avatar into its record and passes it to SetData, which decides whether to write or hold
 * it.
 */
#include "hub/avatar/AvatarDataManager.h"

#include "engine/reflect/Reflect.h"
#include "hub/avatar/AvatarData.h"

void AvatarDataManager::Save(const AvatarData& avatarData) { SetData(avatarData.GetPOCO()); }

// The dereference relies on kArtifact being a well-formed id.
ZestLib::Guid AvatarDataManager::ArtifactID() const { return *ZestLib::GuidUtility::TryParse(kArtifact); }

ZS_REFLECT(AvatarDataManager) {
    using M = AvatarDataManager;
    type.Base<engine::Behaviour>().Property("IsDataRecieved", &M::IsDataRecieved);
}
