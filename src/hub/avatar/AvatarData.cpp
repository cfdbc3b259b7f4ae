/*
 * Moves the avatar's look between its public fields and the stored record. Start follows the
 * manager, so the handler runs right away and again after each later read; a filled record is
 * copied into the fields and announced through OnDataReceived. Saving goes the other way, through
 * the manager and GetPOCO. Colours taken from a ColorArray change the fields only and reach the
 * record with the next SaveCustomData.
 */
#include "hub/avatar/AvatarData.h"

#include "engine/reflect/Reflect.h"
#include "foundation/helpers/ColorStructExtentions.h"
#include "hub/avatar/AvatarDataManager.h"
#include "hub/avatar/ColorArray.h"
#include "scripting/bindings/Binding.h"

void AvatarData::Start() {
    manager_.Reset(AvatarDataManager::Instance());
    if (auto* manager = manager_.Get()) received_ = manager->Follow([this] { HandleDataReceived(); });
}

void AvatarData::OnDestroy() {
    // The handler captures this, so it must be disconnected before the object goes.
    if (auto* manager = manager_.Get()) manager->RemoveOnDataReceived(received_);
}

void AvatarData::HandleDataReceived() {
    auto* manager = AvatarDataManager::Instance();
    const AvatarDataPOCO record = manager ? manager->Data() : AvatarDataPOCO{};
    // Color1 stands for the whole record here, the same test as the manager's IsEmpty. Returning
    // also skips OnDataReceived, so listeners hear nothing about an empty record.
    if (!record.Color1 || record.Color1->empty()) return;
    Overwrite(record);
}

void AvatarData::Overwrite(const AvatarDataPOCO& record) {
    // A null part clears the field instead of keeping its default: a record with Color1 set and
    // Head null leaves Head empty, not "Round_Head_Icon".
    Eyes = record.Eyes.value_or("");
    Head = record.Head.value_or("");
    Glasses = record.Glasses.value_or("");
    Hat = record.Hat.value_or("");
    Color1 = ColorStructExtentions::DeserializeColor(record.Color1.value_or(""));
    Color2 = ColorStructExtentions::DeserializeColor(record.Color2.value_or(""));
    Color3 = ColorStructExtentions::DeserializeColor(record.Color3.value_or(""));
    OnDataReceived.Invoke();
}

AvatarDataPOCO AvatarData::GetPOCO() const {
    AvatarDataPOCO r;
    r.Eyes = RecordText(Eyes);
    r.Color1 = ColorStructExtentions::Serialize(Color1);
    r.Color2 = ColorStructExtentions::Serialize(Color2);
    r.Color3 = ColorStructExtentions::Serialize(Color3);
    r.Head = RecordText(Head);
    r.Glasses = RecordText(Glasses);
    r.Hat = RecordText(Hat);
    return r;
}

void AvatarData::SaveCustomData() {
    if (auto* manager = AvatarDataManager::Instance()) manager->Save(*this);
}

void AvatarData::OverwriteFromColorArray() {
    ColorArray* colors = colorArray.Get();
    if (!colors) return;
    Color1 = colors->Color1();
    Color2 = colors->Color2();
    Color3 = colors->Color3();
    // The colours are plain fields that notify nobody, so the bindings are refreshed after all
    // three are set.
    RefreshColors();
}

void AvatarData::RefreshColors() {
    if (auto* bindings = colorBindings.Get()) bindings->Refresh();
}

ZS_REFLECT(AvatarData) {
    using A = AvatarData;
    type.Base<engine::Behaviour>()
        .Field("Eyes", &A::Eyes)
        .Field("Color1", &A::Color1)
        .Field("Color2", &A::Color2)
        .Field("Color3", &A::Color3)
        .Field("Head", &A::Head)
        .Field("Glasses", &A::Glasses)
        .Field("Hat", &A::Hat)
        .Field("OnDataReceived", &A::OnDataReceived)
        .Field("colorArray", &A::colorArray)
        .Field("colorBindings", &A::colorBindings)
        .Method("HandleDataReceived", &A::HandleDataReceived)
        .Method("SaveCustomData", &A::SaveCustomData)
        .Method("OverwriteFromColorArray", &A::OverwriteFromColorArray);
}
