/*
 * Ties a command invoker to a UI button: the base class pushes the command's state through the
 * setters here, and a click travels back through ButtonClicked to Invoke.
 */
#include "foundation/commands/CommandButton.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

bool CommandButton::IsEnabled() const {
    const engine::Button* b = button.Get();
    return b && b->Interactable();
}

void CommandButton::SetIsEnabled(bool enabled) {
    if (engine::Button* b = button.Get()) b->SetInteractable(enabled);
}

bool CommandButton::IsVisible() const {
    const engine::SceneObject* c = container.Get();
    return c && c->ActiveSelf();
}

void CommandButton::SetIsVisible(bool visible) {
    if (engine::SceneObject* c = container.Get()) c->SetActive(visible);
}

void CommandButton::Start() {
    CommandInvoker::Start();
    if (engine::Button* b = button.Get()) {
        // Remembers the button actually listened to, so OnDestroy removes the listener from that
        // one even if the public field has been changed since.
        listened_ = b;
        click_ = b->onClick.AddListener(this, [this] { ButtonClicked(); });
    }
}

void CommandButton::OnDestroy() {
    CommandInvoker::OnDestroy();
    if (engine::Button* b = listened_.Get()) b->onClick.RemoveListener(click_);
}

void CommandButton::ButtonClicked() {
    // The listener stays attached while this component is inactive, so the check is made at each
    // click.
    if (IsActiveAndEnabled()) Invoke();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::CommandButton) {
    using ZestLib::CommandButton;
    type.Base<ZestLib::CommandInvoker>()
        .Field("button", &CommandButton::button)
        .Field("container", &CommandButton::container)
        .Method("ButtonClicked", &CommandButton::ButtonClicked);
}
