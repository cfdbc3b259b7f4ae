// CommandButton: a command invoker shown as a UI button, with a container shown and hidden with the command.
#pragma once

#include "foundation/commands/CommandInvoker.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace ZestLib {

/// The command's enabled state is the button's interactable flag and its visible state the container's
/// own active flag; without a button or container that side reads false and writes nothing.
class CommandButton : public CommandInvoker {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::SceneObject> container;

    bool IsEnabled() const override;
    void SetIsEnabled(bool enabled) override;
    bool IsVisible() const override;
    void SetIsVisible(bool visible) override;

    void Start() override;
    void OnDestroy() override;

    /// Invokes the command with `arguments` while active and enabled.
    void ButtonClicked();

private:
    engine::Ref<engine::Button> listened_;
    engine::Connection click_;
};

} // namespace ZestLib
