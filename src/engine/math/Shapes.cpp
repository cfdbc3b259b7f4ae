// Registration of Rect, Bounds and Ray (Rect.h, Bounds.h, Ray.h), which live in headers only.
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/reflect/Reflect.h"

// Each block describes one shape to the reflection system through chained calls on `type`, pairing
// a string name with a member pointer as a field, a property or a method. Rect and Bounds list all
// three kinds, Ray only its two fields.
ZS_REFLECT(engine::Rect) {
    using engine::Rect;
    // The string is written separately from the member pointer, so renaming the C++ member leaves
    // the registered name as it was.
    type.Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Property("Center", &Rect::Center)
        .Property("Size", &Rect::Size)
        .Property("XMin", &Rect::XMin)
        .Property("XMax", &Rect::XMax)
        .Property("YMin", &Rect::YMin)
        .Property("YMax", &Rect::YMax)
        .Method("Contains", &Rect::Contains)
        .Method("Overlaps", &Rect::Overlaps);
}

ZS_REFLECT(engine::Bounds) {
    using engine::Bounds;
    type.Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("Size", &Bounds::Size)
        .Property("Min", &Bounds::Min)
        .Property("Max", &Bounds::Max)
        .Method("Contains", &Bounds::Contains)
        .Method("Intersects", &Bounds::Intersects);
}

ZS_REFLECT(engine::Ray) {
    type.Field("origin", &engine::Ray::origin).Field("direction", &engine::Ray::direction);
}
