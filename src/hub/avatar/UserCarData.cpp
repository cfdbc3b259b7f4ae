/*
 * Applies the car record to the cars below this object and collects their looks again for saving.
 * Start follows the manager, so the handler runs at once and after each later read, falling back
 * to the default record when no car is selected. Cars and entries are matched by object name,
 * ignoring case.
 */
#include "hub/avatar/UserCarData.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/helpers/Unicode.h"
#include "hub/avatar/CarData.h"
#include "hub/avatar/UserCarDataManager.h"

void UserCarData::Start() {
    manager_.Reset(UserCarDataManager::Instance());
    if (auto* manager = manager_.Get()) received_ = manager->Follow([this] { HandleDataReceived(); });
}

void UserCarData::OnDestroy() {
    if (auto* manager = manager_.Get()) manager->RemoveOnDataReceived(received_);
}

void UserCarData::HandleDataReceived() {
    auto* manager = UserCarDataManager::Instance();
    UserCarDataPOCO record = manager ? manager->Data() : UserCarDataPOCO{};
    if (!record.CurrentlySelectedCar || record.CurrentlySelectedCar->empty()) {
        // Replaces the whole record: car entries that came without a selected car are not applied
        // either.
        record = UserCarDataManager::DefaultRecord();
        // False while the read is still under way, so the first call from Start can show the
        // default without storing it.
        if (manager && manager->IsRecordMissing()) {
            engine::Debug::Log("No car record yet: storing the default car.");
            manager->SetData(record);
        }
    }
    Overwrite(record);
    OnDataReceived.Invoke();
}

void UserCarData::Overwrite(const UserCarDataPOCO& record) {
    CurrentlySelectedCar = record.CurrentlySelectedCar.value_or("");
    // A car without an entry keeps its present look; the default record, with its one key
    // "ladybug", changes only the car of that name.
    for (CarData* car : Owner()->GetComponentsInChildren<CarData>(true))
        if (const CarDataPOCO* entry = record.Find(car->Owner()->Name())) car->Overwrite(*entry);
}

UserCarDataPOCO UserCarData::GetPOCO() const {
    UserCarDataPOCO record;
    // Stored as it is, so no selection becomes an empty text and not null; HandleDataReceived
    // treats both alike.
    record.CurrentlySelectedCar = CurrentlySelectedCar;
    for (CarData* car : Owner()->GetComponentsInChildren<CarData>(true))
        record.CarCustomizations.emplace_back(ZestLib::Internal::ToLower(car->Owner()->Name()), car->GetPOCO());
    return record;
}

void UserCarData::SaveCustomData() {
    if (auto* manager = UserCarDataManager::Instance()) manager->SetData(GetPOCO());
}

ZS_REFLECT(UserCarData) {
    using U = UserCarData;
    type.Base<engine::Behaviour>()
        .Field("CurrentlySelectedCar", &U::CurrentlySelectedCar)
        .Field("OnDataReceived", &U::OnDataReceived)
        .Method("HandleDataReceived", &U::HandleDataReceived)
        .Method("SaveCustomData", &U::SaveCustomData);
}
