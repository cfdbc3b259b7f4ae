/*
 * Ties the sink's state to this component's own, and ignores a missing sink both ways.
 */
#include "learning/progress/ExitActivityButtonLogic.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

void ExitActivityButtonLogic::OnEnable() {
    if (auto* sink = exitButtonSink.Get()) sink->DisableSink();
}

void ExitActivityButtonLogic::OnDisable() {
    // Without the flag the sink stays withdrawn after this component is disabled, until other code
    // enables it.
    if (!manualCondition) return;
    if (auto* sink = exitButtonSink.Get()) sink->EnableSink();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ExitActivityButtonLogic) {
    using L = ZestLib::ExitActivityButtonLogic;
    type.Base<engine::Behaviour>().Field("exitButtonSink", &L::exitButtonSink).Field("manualCondition", &L::manualCondition);
}
