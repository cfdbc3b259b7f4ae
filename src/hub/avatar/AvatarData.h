// AvatarData: the avatar's parts and colours, applied from the stored record and collected back on save.
#pragma once

#include "hub/avatar/AvatarRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <string>

class AvatarDataManager;
class ColorArray;
namespace ZestLib {
class RefreshBindingsInChildren;
}

class AvatarData : public engine::Behaviour {
public:
    static constexpr engine::Color kDefaultColor1{0.93f, 0.4f, 0.43f, 1};
    static constexpr engine::Color kDefaultColor2{0.96f, 0.57f, 0.62f, 1};
    static constexpr engine::Color kDefaultColor3{0.78f, 0.18f, 0.19f, 1};

    std::string Eyes = "Boy_Eyes";
    engine::Color Color1 = kDefaultColor1;
    engine::Color Color2 = kDefaultColor2;
    engine::Color Color3 = kDefaultColor3;
    std::string Head = "Round_Head_Icon";
    /// Empty: none.
    std::string Glasses;
    std::string Hat;
    engine::SceneEvent<> OnDataReceived;
    engine::Ref<ColorArray> colorArray;
    engine::Ref<ZestLib::RefreshBindingsInChildren> colorBindings;

    /// The manager's record; one with an empty "Color1" (as before any save) leaves the defaults.
    void HandleDataReceived();
    void SaveCustomData();
    void OverwriteFromColorArray();
    /// Takes every part and colour of the record and raises OnDataReceived.
    void Overwrite(const AvatarDataPOCO& record);
    AvatarDataPOCO GetPOCO() const;
    /// The colour bindings, when set.
    void RefreshColors();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<AvatarDataManager> manager_;
    engine::Connection received_;
};
