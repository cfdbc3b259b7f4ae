/*
 * Copies one car's look from a record entry into its fields and back. Listeners of onDataChange
 * run last, when all the fields are set.
 */
#include "hub/avatar/CarData.h"

#include "engine/reflect/Reflect.h"
#include "foundation/helpers/ColorStructExtentions.h"

void CarData::Overwrite(const CarDataPOCO& entry) {
    Antenna = entry.Antenna.value_or("");
    Wheels = entry.Wheels.value_or("");
    Trail = entry.Trail.value_or("");
    const std::string colour = entry.ColorHTML.value_or("");
    // The comparison is by exact text, so only "#FFFFFFFF" in capitals selects the default colour
    // here. GetPOCO later serializes the colour itself, not the white marker.
    Color = colour == kWhite ? kDefaultColor : ColorStructExtentions::DeserializeColor(colour);
    onDataChange.Invoke();
}

CarDataPOCO CarData::GetPOCO() const {
    return {RecordText(Antenna), RecordText(Wheels), RecordText(Trail), ColorStructExtentions::Serialize(Color)};
}

ZS_REFLECT(CarData) {
    using C = CarData;
    type.Base<engine::Behaviour>()
        .Field("Antenna", &C::Antenna)
        .Field("Wheels", &C::Wheels)
        .Field("Trail", &C::Trail)
        .Field("Color", &C::Color)
        .Field("Locked", &C::Locked)
        .Field("onDataChange", &C::onDataChange);
}
