/*
 * Registers the four margins as named fields; IsValid is not registered and runs on no assignment.
 */
#include "foundation/helpers/ScreenBorder.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(ZestLib::ScreenBorder) {
    type.Field("Left", &ZestLib::ScreenBorder::Left)
        .Field("Right", &ZestLib::ScreenBorder::Right)
        .Field("Bottom", &ZestLib::ScreenBorder::Bottom)
        .Field("Top", &ZestLib::ScreenBorder::Top);
}
