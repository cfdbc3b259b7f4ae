/*
 * Registers Reward's six members for reflection, under the same spellings that the configuration's
 * JSON keys use.
 */
#include "hub/rewards/Reward.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(Reward) {
    using R = Reward;
    type.Field("Order", &R::Order)
        .Field("Categary", &R::Categary)
        .Field("Group", &R::Group)
        .Field("Description", &R::Description)
        .Field("ItemID", &R::ItemID)
        .Field("isUnlock", &R::isUnlock);
}
