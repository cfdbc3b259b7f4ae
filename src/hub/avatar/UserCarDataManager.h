// UserCarDataManager: the student's car record.
#pragma once

#include "hub/avatar/ArtifactRecordManager.h"
#include "hub/avatar/AvatarRecords.h"

#include <string_view>

class UserCarDataManager : public ArtifactRecordManager<UserCarDataManager, UserCarDataPOCO> {
public:
    static constexpr std::string_view kArtifact = "c36fbc88-a274-4b35-ba65-2bd6ad146ea8";
    static constexpr std::string_view kDefaultCar = "LadyBug";

    /// "LadyBug" with regular wheels and white (its own colour).
    static UserCarDataPOCO DefaultRecord();

protected:
    ZestLib::Guid ArtifactID() const override;
    bool IsEmpty(const UserCarDataPOCO& record) const override {
        return !record.CurrentlySelectedCar || record.CurrentlySelectedCar->empty();
    }
};
