// Binder: a binding statement resolved on a runtime type into a getter and a setter bind.
#pragma once

#include "engine/core/Object.h"
#include "scripting/bindpath/Expressions.h"
#include "scripting/bindpath/IBind.h"

#include <array>
#include <string_view>

namespace ZestLib {

/// The places of the bind factories; the first factory that makes a bind wins.
enum class BindSlot : std::uint8_t {
    List,
    Dictionary, // installed by the dictionary bind
    GetComponent,
    Dynamic, // installed by the dynamic bind
    Submember,
    ValueMember,
    Field,
    Property,
    Method,
    ExtensionMethod, // installed by the extension-method bind
    Animator,        // installed by the animator bind
    Identity,
    Count
};

/// A small value: the type it was built for and its two binds. Holders rebuild it when the runtime type of
/// their object changes, never update it.
class Binder {
public:
    /// (type, node, hint type or null) -> a bind, or null when the factory does not take the node.
    using Factory = BindPtr (*)(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);
    using FactoryList = std::array<Factory, static_cast<std::size_t>(BindSlot::Count)>;

    Binder() = default;
    Binder(const engine::reflect::Type* type, BindPtr getter, BindPtr setter);

    /// Builds the factory list when it is absent; run once at start-up before scenes resolve bindings.
    static void EnsureBindTypes();
    /// The factories in their fixed order; empty slots are skipped.
    static const FactoryList& BindTypes();
    /// Fills one of the slots left open here (dictionary, dynamic, extension method, animator). Call it
    /// during start-up (a static registration block); the list is only read afterwards.
    static void InstallBindType(BindSlot slot, Factory factory);

    /// Parses the statement and resolves it on the runtime type of `source`. Parse faults reach the caller.
    static Binder FromBindingStatement(const engine::reflect::Value& source, std::string_view statementText,
                                       const engine::reflect::Type* hintType, const engine::Object* logContext);
    /// One path, resolved with no log context. A path of fields only comes back compiled (FieldPathBind),
    /// as do the binds of a statement; the expression forms give the general binds.
    static BindPtr GetBind(const engine::reflect::Type* type, std::string_view text, const engine::reflect::Type* hintType);
    /// The log context is not passed on: the error line names no object.
    static BindPtr GetBind(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hintType,
                           const engine::Object* logContext = nullptr);
    /// Asks the factories in order; when none makes a bind, writes
    /// "Binding Error on {context}: Can't bind expression {node} to {type}." to the engine log.
    static BindPtr InternalGetBind(const engine::reflect::Type* type, const Expression& expression,
                                   const engine::reflect::Type* hintType, const engine::Object* logContext);

    /// None without a getter.
    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const;
    /// Nothing is written without a setter.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value& instance) const;
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value& instance) const;
    /// Binds do not change once made, so this is known from the start.
    bool IsInitialized() const { return initialized_; }
    const engine::reflect::Type* Type() const { return type_; }
    const BindPtr& Getter() const { return getter_; }
    const BindPtr& Setter() const { return setter_; }

private:
    const engine::reflect::Type* type_ = nullptr;
    BindPtr getter_;
    BindPtr setter_;
    bool initialized_ = false;
};

} // namespace ZestLib
