// DemoNav: the one overlay of demo sessions telling where the user is; DemoNavAccessor reaches its hidden
// flag from other scenes; SimpleLocationContext is a place given by two fixed lines.
#pragma once

#include "learning/progress/ILocationContext.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace ZestLib {

/// The first to wake registers itself and keeps its root across scene loads; a later one destroys itself.
class DemoNav : public engine::Behaviour {
public:
    static constexpr const char* SecondInstanceMessage =
        "Another instance of the DemoNav already existed. Destroying this new instance.";

    static DemoNav* Instance() { return instance_.Get(); }

    bool IsHidden = false;

    /// The location context component, or null.
    ILocationContext* LocationContext() const;
    void SetLocationContext(ILocationContext* context);
    /// The ILocationContext on the object, or none when it has none.
    void SetLocationContext(engine::SceneObject* contextGo);

    static bool IsUnlocked();
    std::string LocationInfo1() const;
    /// Empty when absent or when it repeats the first line ignoring case.
    std::string LocationInfo2() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<DemoNav> instance_;
    engine::Ref<engine::Component> context_;
};

class DemoNavAccessor : public engine::Behaviour {
public:
    bool IsHidden() const;
    void SetIsHidden(bool hidden);
    /// For screens in other scenes than the overlay's: hands it their location context, when there is one.
    void SetLocationContext(engine::SceneObject* contextGo);
};

class SimpleLocationContext : public engine::Behaviour, public ILocationContext {
public:
    std::string description1;
    std::string description2;
    std::optional<std::string> Info1() const override { return description1; }
    std::optional<std::string> Info2() const override { return description2; }
};

} // namespace ZestLib
