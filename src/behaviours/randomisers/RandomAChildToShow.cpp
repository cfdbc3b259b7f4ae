/*
 * Leaves the draw to ShowRandomChild and repeats it on every enable, not just the first.
 */
#include "behaviours/randomisers/RandomAChildToShow.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/reflect/Reflect.h"

void RandomAChildToShow::OnEnable() { ZestLib::TransformExtensions::ShowRandomChild(Owner()); }

ZS_REFLECT(RandomAChildToShow) { type.Base<engine::Behaviour>(); }
