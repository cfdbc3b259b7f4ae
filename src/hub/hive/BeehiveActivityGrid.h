// BeehiveActivityGrid: the replay list shown as thumbnail buttons; a press raises the button's ActivityItem.
#pragma once

#include "hub/hive/ActivityItem.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

class BeehiveActivityItems;

/// The buttons are made once, in the first frame after the list filled, as copies of `buttonTemplate`
/// under this object: each shows the item's thumbnail on its child "Thumbnail" (an Image; left as it is
/// when no sprite has that name) and its interaction code on its child "Label" (a Text).
class BeehiveActivityGrid : public engine::Behaviour {
public:
    engine::Ref<BeehiveActivityItems> activityItems;
    /// A Button object, kept inactive; each copy is switched on.
    engine::Ref<engine::SceneObject> buttonTemplate;
    /// Raised with the item of the pressed button.
    engine::SceneEvent<const ActivityItem&> onActivityChosen;

    /// Raises onActivityChosen with the item of that place in the list; nothing outside it.
    void Choose(int index);
    /// The buttons made, in list order.
    const std::vector<engine::Ref<engine::SceneObject>>& Buttons() const { return buttons_; }

protected:
    void Update() override;

private:
    void Build();

    bool built_ = false;
    std::vector<engine::Ref<engine::SceneObject>> buttons_;
};
