// SignalReceiver: turns the named signals of a timeline's signal track into scene events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class SignalReceiver : public Behaviour {
public:
    /// The reaction to a signal, made on first use.
    SceneEvent<>& Reaction(const std::string& signal) {
        auto& slot = reactions_[signal];
        if (!slot) slot = std::make_unique<SceneEvent<>>();
        return *slot;
    }
    /// Runs the signal's reaction; a signal with none does nothing. Ignored while disabled.
    void Notify(std::string signal) {
        if (!IsActiveAndEnabled()) return;
        if (auto it = reactions_.find(signal); it != reactions_.end()) it->second->Invoke();
    }

private:
    std::unordered_map<std::string, std::unique_ptr<SceneEvent<>>> reactions_;
};

} // namespace engine
