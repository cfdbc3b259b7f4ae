/*
 * Copies each background layer of the current environment under this object and starts it; without
 * an EnvironmentData it warns and shows nothing.
 */
#include "hub/track/BackgroundController.h"

#include "hub/track/EnvironmentData.h"
#include "hub/track/TrackManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

void BackgroundController::Start() {
    EnvironmentData* data = EnvironmentData::Instance();
    if (!data) {
        engine::Debug::LogWarning("No EnvironmentData in the scene: no background is shown.", this);
        return;
    }
    // Held by value, since Backgrounds() refills the one vector it returns.
    std::vector<InfiniteMap::TrackManager*> layers = data->Config()->Backgrounds();
    for (InfiniteMap::TrackManager* layer : layers) {
        engine::SceneObject* copy = engine::Instantiate(layer->Owner(), Owner());
        // The source may be an inactive layer, as Backgrounds() lists those too.
        copy->SetActive(true);
        // A layer scrolls like the road: it starts its own chain.
        if (auto* manager = copy->GetComponent<InfiniteMap::TrackManager>()) manager->Initialize();
    }
}

ZS_REFLECT(BackgroundController) { type.Base<engine::Behaviour>(); }
