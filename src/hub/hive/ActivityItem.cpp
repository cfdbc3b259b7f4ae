// Registration of ActivityItem, which lives in ActivityItem.h only.
#include "hub/hive/ActivityItem.h"

#include "engine/reflect/Reflect.h"

// Makes the struct's five fields known to reflection by name; a field added to the struct needs
// its own line here to join them.
ZS_REFLECT(ActivityItem) {
    type.Field("InteractionCode", &ActivityItem::InteractionCode)
        .Field("ThumbnailName", &ActivityItem::ThumbnailName)
        .Field("Arguments", &ActivityItem::Arguments)
        .Field("UnitNumber", &ActivityItem::UnitNumber)
        .Field("ActivityID", &ActivityItem::ActivityID);
}
