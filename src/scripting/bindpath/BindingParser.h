// One-look-ahead parser of binding statements ("getter/setter") and single member paths.
#pragma once

#include "scripting/bindpath/BindingLexer.h"
#include "scripting/bindpath/Expressions.h"

#include <string>
#include <string_view>

namespace ZestLib {

/// Every fault throws BindingParseError (or std::overflow_error for an index beyond 32 bits); nothing is logged.
class BindingParser {
public:
    explicit BindingParser(std::string_view text) : lexer_(text) {}

    /// The whole text as a statement; at least one of its two parts is present.
    BindingStatement ParseBindingStatement();
    /// One path; whatever follows it is ignored (only the token right after it is looked at).
    ExpressionPtr ParseExpression();

private:
    ExpressionPtr ParsePath();
    ExpressionPtr ParseTerm();
    ExpressionPtr ParseCall(std::string name);
    /// The texts of the tokens up to the closing ">", which is consumed.
    std::string CollectTypeName();
    void Require(std::string_view symbol);

    BindingLexer lexer_;
};

} // namespace ZestLib
