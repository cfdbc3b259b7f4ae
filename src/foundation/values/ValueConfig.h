// ValueConfig: keeps one value tree in the configuration store under a topic, loaded when it wakes.
#pragma once

#include "foundation/config/Configurator.h"
#include "foundation/values/ValueBase.h"

#include <string>

namespace ZestLib {

class ValueConfig : public engine::Component {
public:
    /// Empty: "<parent name>.<own name>" when the component wakes.
    std::string topicName;
    ConfigScope scope = ConfigScope::Device;
    /// Empty: the value on the same object.
    engine::Ref<ValueBase> value;
    engine::SceneEvent<> onLoaded;

    void Awake() override;
    /// Loads the stored tree over the value (its current form is the default). A stored tree that cannot
    /// be read or loaded is logged and the value keeps its form from before.
    void Load();
    /// Stores the value's JSON form under the topic.
    void Save();
};

} // namespace ZestLib
