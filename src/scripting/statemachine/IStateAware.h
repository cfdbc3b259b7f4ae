// IStateAware: a component under a machine state that is told when the state is entered and left.
#pragma once

namespace ZestLib {

class IStateAware {
public:
    virtual ~IStateAware() = default;
    virtual void DoEntered() = 0;
    virtual void DoExited() = 0;
};

} // namespace ZestLib
