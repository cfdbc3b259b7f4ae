// CommandInvoker: triggers a command by key and mirrors its state in scene events.
#pragma once

#include "foundation/commands/Command.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>

namespace ZestLib {

/// From Start until destroyed it mirrors the command every frame and on every state change, raising
/// onCommandEnabled/onCommandDisabled and onCommandShown/onCommandHidden when the mirrored state flips.
/// It starts from the opposite of the command's state, so the first refresh raises the matching events.
class CommandInvoker : public engine::Behaviour {
public:
    std::string key;
    engine::Ref<TupleValue> arguments;
    engine::SceneEvent<> onCommandEnabled;
    engine::SceneEvent<> onCommandDisabled;
    engine::SceneEvent<> onCommandHidden;
    engine::SceneEvent<> onCommandShown;
    engine::SceneEvent<> onCommandExecuted;

    /// The command found by `key` at Start; null before.
    const std::shared_ptr<Command>& GetCommand() const { return command_; }

    /// The state last mirrored.
    virtual bool IsEnabled() const { return isEnabled_; }
    virtual void SetIsEnabled(bool enabled) { isEnabled_ = enabled; }
    virtual bool IsVisible() const { return isVisible_; }
    virtual void SetIsVisible(bool visible) { isVisible_ = visible; }

    void Start() override;
    void Update() override { RefreshState(); }
    void OnDestroy() override;

    void RefreshState();
    /// Raises onCommandExecuted while active and enabled.
    virtual void CommandExecuted();
    /// Invokes the command with `arguments`.
    void Invoke();

private:
    bool isEnabled_ = false;
    bool isVisible_ = false;
    std::shared_ptr<Command> command_;
    engine::Connection executed_, stateChanged_;
};

} // namespace ZestLib
