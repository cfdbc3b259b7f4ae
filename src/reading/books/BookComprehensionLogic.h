// BookComprehensionLogic: a picture question about the book; the child picks a card and the card marked
// as the target is right. Wrong cards are covered and the right card's border animates as a hint.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace ZestLib {

/// Each card has the children "IsTarget" (a BoolValue, true on the right card), "Disable" (the cover,
/// hidden) and "Border" (a ColorAnima, disabled). A card missing one of them is logged by name and left
/// as it is. The scene calls SelectCard on a tap and then reads IsTarget.
class BookComprehensionLogic : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> cards;
    /// Found on the first HighlightCard and kept.
    engine::Ref<engine::SceneObject> _correctCard;
    engine::Ref<engine::SceneObject> _cardSelected;

    /// Shows every card.
    void Init();
    void SelectCard(engine::SceneObject* card);
    /// A card is selected and its "IsTarget" value is true.
    bool IsTarget() const;
    /// Shows the selected card's cover; nothing before a selection.
    void DisableCard();
    /// Starts the right card's border animation unless it runs already.
    void HighlightCard();
};

} // namespace ZestLib
