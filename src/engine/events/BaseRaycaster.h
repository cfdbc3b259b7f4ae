// BaseRaycaster: a source of pointer hits for the event system (UI graphics, 2D colliders).
#pragma once
#include "engine/core/Component.h"
#include "engine/events/PointerEventData.h"
#include <vector>

namespace engine {

class World;

class BaseRaycaster : public Behaviour {
public:
    ~BaseRaycaster() override;
    /// Appends the hits at the pointer's position.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    /// Hits of a raycaster with a higher priority come first (a screen overlay above the scene).
    virtual int SortOrderPriority() const { return 0; }
    /// Whether the hits are UI graphics (for pointer-over-UI checks).
    virtual bool IsUI() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

    /// The enabled raycasters of a world, in enabling order.
    static void GetRaycasters(const World* world, std::vector<BaseRaycaster*>& out);
};

} // namespace engine
