/*
 * Supplies the starting car record and the id of the artifact that the base class reads and
 * writes.
 */
#include "hub/avatar/UserCarDataManager.h"

#include "engine/reflect/Reflect.h"
#include "foundation/helpers/Unicode.h"
#include "hub/avatar/CarData.h"

UserCarDataPOCO UserCarDataManager::DefaultRecord() {
    UserCarDataPOCO record;
    record.CurrentlySelectedCar = std::string(kDefaultCar);
    CarDataPOCO entry;
    entry.Wheels = "Regular";
    entry.ColorHTML = std::string(CarData::kWhite);
    // The key is lower-cased like those GetPOCO writes, while the selected car stays "LadyBug";
    // Find ignores case, so the two still meet.
    record.CarCustomizations.emplace_back(ZestLib::Internal::ToLower(kDefaultCar), std::move(entry));
    return record;
}

ZestLib::Guid UserCarDataManager::ArtifactID() const { return *ZestLib::GuidUtility::TryParse(kArtifact); }

ZS_REFLECT(UserCarDataManager) {
    using M = UserCarDataManager;
    type.Base<engine::Behaviour>().Property("IsDataRecieved", &M::IsDataRecieved);
}
