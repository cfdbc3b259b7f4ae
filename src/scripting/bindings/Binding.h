// Binding components: copy a member path of one object to a member path of another, each frame or on request.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Value.h"
#include "scripting/bindpath/Binder.h"
#include "scripting/bindpath/FieldPathBind.h"
#include "scripting/bindings/IBindingConverter.h"
#include "scripting/bindings/ITemplateReceiver.h"
#include "scripting/statemachine/IStateAware.h"

#include <string>
#include <vector>

namespace ZestLib {

enum class BindMode { Manual, EditorAndRuntime, RuntimeOnly };
enum class BindingDirection { SourceToTarget, TargetToSource, Both };

class BindingBase : public engine::Behaviour {
public:
    engine::Ref<engine::Object> source;
    std::string sourceMemberName;
    BindMode mode = BindMode::RuntimeOnly;
    bool synchronize = false;
    /// Set from code or a template; wins over `source`.
    engine::reflect::Value overrideSource;

    virtual void Refresh() = 0;
    void SetSynchronize(bool value) { synchronize = value; }
    engine::reflect::Value Source() const;
    bool Paused() const { return paused_; }
    /// Refreshed each frame: synchronized, not paused and not waiting for requests.
    bool Synchronizing() const { return !paused_ && synchronize && mode != BindMode::Manual; }
    void SetPaused(bool paused) { paused_ = paused; }

    /// Absent equals absent (a destroyed object included); otherwise the value's own equality.
    static bool AreEqual(const engine::reflect::Value& a, const engine::reflect::Value& b);

protected:
    void Update() override;
    /// Runs `body`, logging an argument error with this binding's scene path; other failures pass on.
    template <class F>
    void Guarded(F&& body);
    void LogArgumentError(const std::exception& error) const;

    /// The value of a scene reference, remade only when the reference names another object, so a
    /// per-frame refresh does no type lookup.
    struct ObjectValueCache {
        engine::Ref<engine::Object> ref;
        engine::reflect::Value value;
    };
    static engine::reflect::Value ValueOf(const engine::Ref<engine::Object>& ref, ObjectValueCache& cache);

    Binder sourceBinder_;
    Binder targetBinder_;

private:
    bool paused_ = false;
    mutable ObjectValueCache sourceCache_;
};

class Binding : public BindingBase, public ITemplateReceiver {
public:
    bool refreshOnReceiveTemplate = true;
    engine::Ref<engine::Object> target;
    std::string targetMemberName;
    BindingDirection direction = BindingDirection::SourceToTarget;
    engine::reflect::Value overrideTarget;
    bool logConversions = false;
    bool logBindings = false;
    engine::SceneEvent<> onRefreshComplete;

    void Refresh() override;
    void ReceiveTemplate(const engine::reflect::Value& item, const engine::reflect::Value& listSource) override;
    void CopySourceFromOtherBinding(engine::SceneObject* other);
    void CopySourceFromOtherBinding(Binding* other);
    engine::reflect::Value Target() const;

private:
    /// A copy from one plain field straight into another, each a field or a path of fields: through the one
    /// converter's typed form, or a typed conversion when the types differ. No value is boxed. Chosen again
    /// whenever the binds it was made for change.
    struct DirectCopy {
        BindPtr getter; // held, so a rebuilt bind never takes the address of the one planned for
        BindPtr setter;
        FieldAddress from; // empty: copy through values
        FieldAddress to;
        IBindingConverter* converter = nullptr; // its typed form writes the target field
        engine::reflect::FieldConversion convert = nullptr;
        // The first fields of the last direct copy between scene objects: while both ids still resolve they
        // are the same objects, so the same fields, and the next copy needs no lookup but the walks.
        engine::ObjectId fromId;
        engine::ObjectId toId;
        void* fromFirst = nullptr;
        void* toFirst = nullptr;
    };
    /// The copy of the last refresh made again between the same two objects; false when anything differs.
    bool TryKnownCopy();
    void Copy(DirectCopy& plan, const void* from, void* to);
    void PlanDirectCopy(bool toTarget, DirectCopy& plan);

    void RefreshUnguarded(engine::reflect::Value& src, const engine::reflect::Type* srcType);
    void CopyValue(bool toTarget, engine::reflect::Value& sourceObject, engine::reflect::Value& targetObject);
    /// True when the copy was made directly.
    bool TryDirectCopy(bool toTarget, const Binder& from, const Binder& to, engine::reflect::Value& fromObject,
                       engine::reflect::Value& toObject);
    const std::vector<IBindingConverter*>& Converters();

    engine::reflect::Value sourceValue_;
    engine::reflect::Value targetValue_;
    bool valueInit_ = false;
    bool valuesKept_ = false; // the two above hold the values of a two-way refresh
    bool convertersGathered_ = false;
    std::vector<IBindingConverter*> converters_; // siblings on this object: they live as long as it does
    DirectCopy directCopies_[2];                 // [1]: source to target, [0]: target to source
    mutable ObjectValueCache targetCache_;
};

/// Refreshes each frame exactly while the state above it is active.
class StatefulBinding : public Binding, public IStateAware {
public:
    void DoEntered() override { synchronize = true; }
    void DoExited() override { synchronize = false; }
};

/// Switches on the targets whose member equals the source value, and off the others.
class Selector : public BindingBase {
public:
    std::string targetMemberName;
    std::string targetComponentType;
    std::vector<engine::Ref<engine::Component>> targets;

    void Refresh() override;
    /// Handles, so a selected component destroyed later reads as none rather than dangling.
    const std::vector<engine::Ref<engine::Component>>& CurrentSelection() const { return currentSelection_; }
    engine::Component* TopSelection() const { return currentSelection_.empty() ? nullptr : currentSelection_.front().Get(); }

private:
    void RefreshUnguarded();
    static bool SelectorEqual(const engine::reflect::Value& a, const engine::reflect::Value& b);

    std::vector<engine::Ref<engine::Component>> currentSelection_;
    engine::reflect::Value cachedSourceValue_;
    bool targetsFilled_ = false;
};

class RefreshBindingsInChildren : public engine::Behaviour {
public:
    /// This object first, then its active descendants depth first.
    void Refresh();
};

class MethodBinding : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;
    std::string targetMethodName;
    BindMode mode = BindMode::RuntimeOnly;

    void Invoke();

private:
    const engine::reflect::Method* methodInfo_ = nullptr;
    // By id, not address: a freed target's address can come back as another object.
    engine::ObjectId oldTarget_;
    std::string oldTargetMethodName_;
    bool looked_ = false;
};

} // namespace ZestLib
