/*
 * Passes a fixed amount of honey to the HoneyCombManager and raises onSendingComplete when that is
 * done. The three send methods differ only in where the drop starts and meet in SendHoneyCombFrom,
 * which reports completion even when there is nothing to send or no manager exists.
 */
#include "hub/hive/HoneyCombSource.h"

#include "hub/hive/HoneyCombManager.h"

#include "foundation/extensions/EventExtensions.h"
#include "learning/encounters/Question.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

using ZestLib::EventExtensions;

void HoneyCombSource::SendHoneyComb() {
    SendHoneyCombFrom(nullptr);
}

void HoneyCombSource::SendHoneyCombFrom(engine::Transform* startingLocation) {
    // An amount of 0 skips the manager, so no drop flies.
    if (honeyAmount == 0) {
        EventExtensions::SafeInvoke(onSendingComplete);
        return;
    }
    // The drop may land after this source is destroyed; the Ref is checked then, and the event is
    // skipped if the source is gone.
    engine::Ref<HoneyCombSource> self(this);
    auto completed = [self] {
        if (HoneyCombSource* source = self.Get()) EventExtensions::SafeInvoke(source->onSendingComplete);
    };
    if (HoneyCombManager* manager = HoneyCombManager::Instance())
        manager->ReceiveHoneyComb(startingLocation, honeyAmount, completed);
    else
        completed();
}

// Without an answer the drop starts at the default place.
void HoneyCombSource::SendHoneyCombFromAnswer(ZestLib::Answer* answer) {
    SendHoneyCombFrom(answer ? answer->Owner()->GetTransform() : nullptr);
}

ZS_REFLECT(HoneyCombSource) {
    using T = HoneyCombSource;
    type.Base<engine::Behaviour>()
        .Field("honeyAmount", &T::honeyAmount)
        .Field("onSendingComplete", &T::onSendingComplete)
        .Method("SendHoneyComb", &T::SendHoneyComb)
        .Method("SendHoneyCombFrom", &T::SendHoneyCombFrom)
        .Method("SendHoneyCombFromAnswer", &T::SendHoneyCombFromAnswer)
        .Method("SetAmount", &T::SetAmount);
}
