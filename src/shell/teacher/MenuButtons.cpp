/*
 * Fills a container with menu buttons, reusing its children by index and copying a template when
 * they run out. ReuseOrMake supplies the button, the setters fill it, and DeactivateFrom hides the
 * children left over. With five children and three items, indexes 0 to 2 are reused and
 * DeactivateFrom(3) hides the last two. The helpers do nothing when given a null object.
 */
#include "shell/teacher/MenuButtons.h"

#include "foundation/helpers/Guid.h"

#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/SvgImage.h"

namespace ZestLib::MenuButtons {

engine::SceneObject* ReuseOrMake(engine::SceneObject* container, int index, const engine::SceneObject* templ) {
    if (!container) return nullptr;
    if (index < static_cast<int>(container->Children().size())) {
        engine::SceneObject* child = container->Children()[static_cast<std::size_t>(index)].get();
        child->SetActive(true);
        return child;
    }
    // One object is made however far the index lies past the end, so indexes should rise one at a
    // time.
    if (!templ) return nullptr;
    engine::SceneObject* made = engine::Instantiate(templ, container);
    made->SetActive(true);
    return made;
}

void MarkName(engine::SceneObject* button) {
    if (button) button->SetName(button->Name() + " - " + GuidUtility::NewGuid().ToString());
}

void SetText(engine::SceneObject* button, std::string_view path, std::string text) {
    engine::SceneObject* o = button ? button->Find(path) : nullptr;
    if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr) t->SetText(std::move(text));
}

void ShowPicture(engine::SceneObject* button, std::string_view path, const std::string& name) {
    engine::SceneObject* o = button ? button->Find(path) : nullptr;
    auto* image = o ? o->GetComponent<engine::SvgImage>() : nullptr;
    if (!image) return;
    // The sprite is cleared, not left alone, because a reused button would otherwise keep the
    // previous item's picture.
    if (name.empty() || !engine::Resources::Exists(name, "vectorsprites")) {
        image->SetSprite(nullptr);
        return;
    }
    image->SetSprite(engine::Resources::Load<engine::VectorSprite>(name));
}

void ReplaceClick(engine::SceneObject* button, const engine::Object* owner, std::function<void()> onClick) {
    auto* press = button ? button->GetComponent<engine::Button>() : nullptr;
    if (!press) return;
    // A reused button still carries its earlier listener; without this, one press would run both
    // actions.
    press->onClick.RemoveAllListeners();
    press->onClick.AddListener(owner, std::move(onClick));
}

void DeactivateFrom(engine::SceneObject* container, int from) {
    if (!container) return;
    const auto& children = container->Children();
    // A negative start is raised to 0 before the cast, which would otherwise turn it into a huge
    // index and hide nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < children.size(); ++i)
        children[i]->SetActive(false);
}

} // namespace ZestLib::MenuButtons
