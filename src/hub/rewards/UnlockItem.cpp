/*
 * Registers UnlockItem's reward for reflection, so scenes can set it.
 */
#include "hub/rewards/UnlockItem.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(UnlockItem) { type.Base<engine::Behaviour>().Field("rewardinfo", &UnlockItem::rewardinfo); }
