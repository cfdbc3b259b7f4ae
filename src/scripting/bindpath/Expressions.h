// The nodes of a parsed binding statement; they name members and say nothing about types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZestLib {

enum class ExpressionKind : std::uint8_t { Qualified, Identifier, Index, Dictionary, Dynamic, GetComponent, Identity, Invoke };

class Expression {
public:
    virtual ~Expression() = default;
    virtual ExpressionKind Kind() const = 0;
    /// The printed form that binding error lines show.
    virtual std::string ToString() const = 0;
};

using ExpressionPtr = std::shared_ptr<const Expression>;

/// `right` applied to the value of `left`.
class QualifiedExpression final : public Expression {
public:
    QualifiedExpression(ExpressionPtr l, ExpressionPtr r) : left(std::move(l)), right(std::move(r)) {}
    ExpressionKind Kind() const override { return ExpressionKind::Qualified; }
    std::string ToString() const override { return left->ToString() + "." + right->ToString(); }
    ExpressionPtr left, right;
};

/// A field, property or animator parameter.
class IdentifierExpression final : public Expression {
public:
    explicit IdentifierExpression(std::string name) : identifier(std::move(name)) {}
    ExpressionKind Kind() const override { return ExpressionKind::Identifier; }
    std::string ToString() const override { return identifier; }
    std::string identifier;
};

/// An element of a list.
class IndexExpression final : public Expression {
public:
    explicit IndexExpression(std::int32_t i) : index(i) {}
    ExpressionKind Kind() const override { return ExpressionKind::Index; }
    std::string ToString() const override { return "[" + std::to_string(index) + "]"; }
    std::int32_t index;
};

/// An entry of a dictionary with text keys.
class DictionaryExpression final : public Expression {
public:
    explicit DictionaryExpression(std::string k) : key(std::move(k)) {}
    ExpressionKind Kind() const override { return ExpressionKind::Dictionary; }
    std::string ToString() const override { return "[\"" + key + "\"]"; }
    std::string key;
};

/// The inner path, resolved against the runtime type of the value whenever that type changes.
class DynamicExpression final : public Expression {
public:
    explicit DynamicExpression(ExpressionPtr e) : expression(std::move(e)) {}
    ExpressionKind Kind() const override { return ExpressionKind::Dynamic; }
    std::string ToString() const override { return "{" + expression->ToString() + "}"; }
    ExpressionPtr expression;
};

/// The component of the named type on the same scene object.
class GetComponentExpression final : public Expression {
public:
    explicit GetComponentExpression(std::string t) : type(std::move(t)) {}
    ExpressionKind Kind() const override { return ExpressionKind::GetComponent; }
    std::string ToString() const override { return "<" + type + ">"; }
    std::string type;
};

/// The object itself.
class IdentityExpression final : public Expression {
public:
    ExpressionKind Kind() const override { return ExpressionKind::Identity; }
    std::string ToString() const override { return "."; }
};

/// A method called with no argument to get and with one argument to set.
class InvokeExpression final : public Expression {
public:
    InvokeExpression(std::string name, std::string typeArg, std::vector<std::string> args)
        : methodName(std::move(name)), typeArgument(std::move(typeArg)), argumentTypes(std::move(args)) {}
    ExpressionKind Kind() const override { return ExpressionKind::Invoke; }
    std::string ToString() const override;
    std::string methodName;
    std::string typeArgument; // empty when none
    std::vector<std::string> argumentTypes;
};

/// A getter path, a setter path, or both; the parser never returns one with neither.
struct BindingStatement {
    ExpressionPtr getter;
    ExpressionPtr setter;
    std::string ToString() const;
};

} // namespace ZestLib
