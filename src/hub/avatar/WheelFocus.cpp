/*
 * Lets each car's marker set its own zoom and offset through reflection.
 */
#include "hub/avatar/WheelFocus.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(WheelFocus) {
    type.Base<engine::Behaviour>()
        .Field("orthographicSize", &WheelFocus::orthographicSize)
        .Field("offset", &WheelFocus::offset);
}
