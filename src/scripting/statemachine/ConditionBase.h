// ConditionBase: the condition of a transition; met only while enabled and waiting, with an optional time-out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace ZestLib {

class ConditionBase : public engine::Behaviour {
public:
    engine::SceneEvent<> onTimeout;
    engine::SceneEvent<> onAttach;
    engine::SceneEvent<> onDetach;
    /// Seconds of scaled frame time a wait may last; 0 or less: no limit.
    float timeout = 0;

    bool IsWaiting() const { return isWaiting_; }
    float WaitTime() const { return waitTime_; }

    /// Enabled, waiting, and the kind's own test holds; the test is not run otherwise.
    bool IsMet();

    /// Renames the object to GetName(), starts a new wait, runs Attach, raises onAttach.
    virtual void Begin();
    /// Runs Detach, raises onDetach, ends the wait.
    virtual void End();
    /// The type name with spaces; kinds describe what they wait for.
    virtual std::string GetName() const;

protected:
    virtual bool InternalIsMet() = 0;
    virtual void Detach() {}
    virtual void Attach() {}
    void Update() override;

private:
    float waitTime_ = 0;
    bool isWaiting_ = false;
    mutable std::string typeName_; // the spaced type name, made on first use: an object's type never changes
};

} // namespace ZestLib
