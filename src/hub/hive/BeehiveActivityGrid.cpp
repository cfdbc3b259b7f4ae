/*
 * Turns the entries of a BeehiveActivityItems component into one button each and reports presses
 * as events. The first Update runs Build, which copies the template and ties each copy to its
 * place in the list. A press goes through Choose, which reads the list again and raises
 * onActivityChosen. Buttons and list are thus linked by index alone, so reordering the list after
 * the build changes what a button stands for.
 */
#include "hub/hive/BeehiveActivityGrid.h"

#include "hub/hive/BeehiveActivityItems.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/image/Sprite.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void BeehiveActivityGrid::Update() {
    if (!built_) Build();
}

void BeehiveActivityGrid::Build() {
    // Set before the checks, so a missing reference logs one error instead of one per frame.
    built_ = true;
    const BeehiveActivityItems* list = activityItems.Get();
    const engine::SceneObject* original = buttonTemplate.Get();
    if (!list || !original) {
        engine::Debug::LogError("BeehiveActivityGrid needs its activity list and its button template.", this);
        return;
    }
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        const ActivityItem& item = list->items[i];
        engine::SceneObject* button = engine::Instantiate(original, Owner());
        button->SetName(item.InteractionCode);
        button->SetActive(true);
        if (engine::SceneObject* thumb = button->Find("Thumbnail"))
            if (auto* image = thumb->GetComponent<engine::Image>())
                if (auto sprite = engine::Resources::Load<engine::Sprite>(item.ThumbnailName))
                    image->SetSprite(std::move(sprite));
        if (engine::SceneObject* label = button->Find("Label"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(item.InteractionCode);
        // The listener captures the index, not the item, so nothing here points into the vector if
        // it reallocates.
        if (auto* press = button->GetComponent<engine::Button>())
            press->onClick.AddListener(this, [this, i] { Choose(static_cast<int>(i)); });
        buttons_.emplace_back(button);
    }
}

// Also callable through reflection, so the index is checked here: with 7 items, 0 to 6 raise the
// event, while -1 and 7 do nothing.
void BeehiveActivityGrid::Choose(int index) {
    const BeehiveActivityItems* list = activityItems.Get();
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->items.size()) return;
    // A copy: a listener may change the list.
    const ActivityItem item = list->items[static_cast<std::size_t>(index)];
    ZestLib::EventExtensions::SafeInvoke(onActivityChosen, item);
}

ZS_REFLECT(BeehiveActivityGrid) {
    using T = BeehiveActivityGrid;
    type.Base<engine::Behaviour>()
        .Field("activityItems", &T::activityItems)
        .Field("buttonTemplate", &T::buttonTemplate)
        .Field("onActivityChosen", &T::onActivityChosen)
        .Method("Choose", &T::Choose);
}
