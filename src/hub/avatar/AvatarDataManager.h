// AvatarDataManager: the student's avatar record.
#pragma once

#include "hub/avatar/ArtifactRecordManager.h"
#include "hub/avatar/AvatarRecords.h"

#include <string_view>

class AvatarData;

class AvatarDataManager : public ArtifactRecordManager<AvatarDataManager, AvatarDataPOCO> {
public:
    static constexpr std::string_view kArtifact = "8441152c-cb0a-4496-95c4-5b69300dfef7";

    /// The avatar's record becomes the stored one (after the read, when that has not ended).
    void Save(const AvatarData& avatarData);

protected:
    ZestLib::Guid ArtifactID() const override;
    bool IsEmpty(const AvatarDataPOCO& record) const override { return !record.Color1 || record.Color1->empty(); }
};
