// UserCarData: the selected car and the looks of the cars below it, applied from the car record and saved back.
#pragma once

#include "hub/avatar/AvatarRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>

class UserCarDataManager;

/// A record without a selected car gets the default one, shown at once; it is stored only once a read
/// of the record ended with no record on the server, so a read still under way cannot be overwritten.
class UserCarData : public engine::Behaviour {
public:
    std::string CurrentlySelectedCar;
    engine::SceneEvent<> OnDataReceived;

    void HandleDataReceived();
    /// Collects every car below (inactive ones too) and stores the record (after the read, when that has not ended).
    void SaveCustomData();
    /// The selected car, and each car below whose name is a key of the record takes its entry.
    void Overwrite(const UserCarDataPOCO& record);
    UserCarDataPOCO GetPOCO() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<UserCarDataManager> manager_;
    engine::Connection received_;
};
