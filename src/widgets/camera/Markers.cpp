// Registers FlagFocus.h, DrawBounds.h and ReferenceSamples.h: components that only hold what scenes store.
#include "widgets/camera/DrawBounds.h"
#include "widgets/camera/FlagFocus.h"
#include "widgets/camera/ReferenceSamples.h"

#include "engine/reflect/Reflect.h"

// With no fields to store, the base type is all there is to register.
ZS_REFLECT(FlagFocus) { type.Base<engine::Behaviour>(); }

ZS_REFLECT(DrawBounds) { type.Base<engine::Behaviour>().Field("gizmoColor", &DrawBounds::gizmoColor); }

ZS_REFLECT(ReferenceSampleComponent1) { type.Base<engine::Behaviour>().Field("go", &ReferenceSampleComponent1::go); }

// Both references are registered by name, one to an object and one to another component, so a
// stored scene can fill in each of them.
ZS_REFLECT(ReferenceSampleComponent2) {
    type.Base<engine::Behaviour>()
        .Field("go", &ReferenceSampleComponent2::go)
        .Field("ref1", &ReferenceSampleComponent2::ref1);
}

ZS_REFLECT(ReferenceSampleTansform) { type.Base<engine::Behaviour>().Field("t", &ReferenceSampleTansform::t); }
