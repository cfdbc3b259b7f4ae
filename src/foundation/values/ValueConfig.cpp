/*
 * Ties a value tree to a stored topic: waking settles the topic and the value, then loads, and
 * Save writes the tree back under the same topic and scope.
 */
#include "foundation/values/ValueConfig.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <exception>

namespace ZestLib {

void ValueConfig::Awake() {
    // An object "Volume" under "Menu" gets "Menu.Volume"; a root object gets ".Volume".
    if (topicName.empty()) topicName = (Owner()->Parent() ? Owner()->Parent()->Name() : std::string()) + "." + Owner()->Name();
    if (!value) value.Reset(GetComponent<ValueBase>());
    Load();
}

void ValueConfig::Load() {
    ValueBase* target = value.Get();
    if (!target) return;
    // This snapshot serves twice: as the default for the store and as the state to return to.
    const Json defaults = target->Save();
    try {
        const Json token = Configurator::Load<Json>(topicName, defaults, scope);
        target->Load(token, true);
    } catch (const std::exception& e) {
        engine::Debug::LogError("The stored value of " + topicName + " could not be loaded; the defaults stay. " + e.what(), this);
        try {
            // The failed load may have overwritten some members already, so the snapshot is loaded
            // again. A second failure is swallowed to keep Load from throwing.
            target->Load(defaults, true);
        } catch (const std::exception&) {
        }
    }
    // Listeners are told after a failed load too, but not when there is no value.
    EventExtensions::SafeInvoke(onLoaded);
}

void ValueConfig::Save() {
    if (ValueBase* target = value.Get()) Configurator::Save<Json>(topicName, target->Save(), scope);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ValueConfig) {
    using ZestLib::ValueConfig;
    type.Base<engine::Component>()
        .Field("topicName", &ValueConfig::topicName)
        .Field("scope", &ValueConfig::scope)
        .Field("value", &ValueConfig::value)
        .Field("onLoaded", &ValueConfig::onLoaded)
        .Method("Load", &ValueConfig::Load)
        .Method("Save", &ValueConfig::Save);
}
