// ExitActivityButtonLogic: withdraws the exit button's sink while enabled, so the exit command shows disabled.
#pragma once

#include "engine/core/Component.h"
#include "foundation/commands/CommandSink.h"

namespace ZestLib {

class ExitActivityButtonLogic : public engine::Behaviour {
public:
    engine::Ref<ManualCommandSink> exitButtonSink;
    /// When set, disabling this component joins the sink to its command again.
    bool manualCondition = false;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ZestLib
