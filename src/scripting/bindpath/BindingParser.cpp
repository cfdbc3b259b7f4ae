/*
 * A recursive-descent parser that turns lexer tokens into expression nodes. ParsePath joins terms
 * at dots, ParseTerm picks a node from the next token, and ParseCall and CollectTypeName gather
 * raw token text. Choices are made on peeked tokens, and tokens are consumed through NextToken,
 * which throws at the end of the input, so an unclosed bracket ends in an exception and not in an
 * endless loop.
 */
#include "scripting/bindpath/BindingParser.h"

#include <charconv>
#include <stdexcept>

namespace ZestLib {

// Argument types are joined by commas without spaces: method Foo with type argument Bar and
// arguments int and string gives "Foo<Bar>(int,string)".
std::string InvokeExpression::ToString() const {
    std::string s = methodName;
    if (!typeArgument.empty()) s += "<" + typeArgument + ">";
    s += "(";
    for (std::size_t i = 0; i < argumentTypes.size(); ++i) {
        if (i) s += ",";
        s += argumentTypes[i];
    }
    return s + ")";
}

std::string BindingStatement::ToString() const {
    std::string s = getter ? getter->ToString() : std::string();
    if (setter) s += "/" + setter->ToString();
    return s;
}

BindingStatement BindingParser::ParseBindingStatement() {
    BindingStatement statement;
    const LexerToken& first = lexer_.PeekToken(1);
    // A leading "/" means there is no getter, so "/hp" yields a setter only. Empty text skips both
    // parts and reaches the throw below.
    if (first.Type != TokenType::EndOfFile && first.Token != "/") statement.getter = ParsePath();
    if (lexer_.PeekToken(1).Type != TokenType::EndOfFile) {
        Require("/");
        if (lexer_.PeekToken(1).Type != TokenType::EndOfFile) statement.setter = ParsePath();
    }
    // Text left after the setter is refused here: in "a/b/c" the second "/" is still waiting when
    // the end is expected.
    lexer_.PeekToken(1).CheckType(TokenType::EndOfFile);
    if (!statement.getter && !statement.setter) throw BindingParseError("Binding expression must have a getter or setter or both.");
    return statement;
}

ExpressionPtr BindingParser::ParseExpression() { return ParsePath(); }

ExpressionPtr BindingParser::ParsePath() {
    ExpressionPtr term = ParseTerm();
    if (lexer_.PeekTokenSymbol(1) != ".") return term;
    lexer_.NextToken();
    // Paths nest to the right: "a.b.c" becomes a qualified node of a and the path "b.c". The
    // recursion is as deep as the path has terms.
    return std::make_shared<QualifiedExpression>(std::move(term), ParsePath());
}

ExpressionPtr BindingParser::ParseTerm() {
    // This view points into a lexer slot that is reused as tokens are consumed. Each branch that
    // consumes returns before symbol is compared again.
    const std::string_view symbol = lexer_.PeekTokenSymbol(1);
    if (symbol == "[") {
        lexer_.NextToken();
        if (lexer_.PeekToken(1).Type == TokenType::Integer) {
            const std::string& digits = lexer_.NextToken().Token;
            std::int32_t index = 0;
            // The digits must be converted before the closing bracket is required, because
            // consuming that bracket overwrites the slot digits refers to. The index 2147483647
            // still fits, while 2147483648 throws.
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec != std::errc() || end != digits.data() + digits.size())
                throw std::overflow_error("Value was either too large or too small for an Int32.");
            Require("]");
            return std::make_shared<IndexExpression>(index);
        }
        std::string key = lexer_.NextToken().AsString();
        Require("]");
        return std::make_shared<DictionaryExpression>(std::move(key));
    }
    if (symbol == "{") {
        lexer_.NextToken();
        ExpressionPtr inner = ParsePath();
        Require("}");
        return std::make_shared<DynamicExpression>(std::move(inner));
    }
    if (symbol == "<") {
        lexer_.NextToken();
        return std::make_shared<GetComponentExpression>(CollectTypeName());
    }
    // A dot where a term should start is a term of its own. Only a dot after a complete term is a
    // separator in ParsePath.
    if (symbol == ".") {
        lexer_.NextToken();
        return std::make_shared<IdentityExpression>();
    }
    std::string name = lexer_.NextToken().AsSymbol();
    const std::string& after = lexer_.PeekToken(1).Token;
    if (after == "<" || after == "(") return ParseCall(std::move(name));
    return std::make_shared<IdentifierExpression>(std::move(name));
}

ExpressionPtr BindingParser::ParseCall(std::string name) {
    std::string typeArgument;
    // The caller has already peeked "<" or "(", so this consumes the opening one. After a type
    // argument the "(" is still to come.
    if (lexer_.NextToken().Token == "<") {
        typeArgument = CollectTypeName();
        Require("(");
    }
    std::vector<std::string> arguments;
    // Each pass joins token texts up to a comma or the closing parenthesis. "Foo(int, string)"
    // gives two entries and "Foo()" none. A comma directly before the closing parenthesis adds no
    // empty entry.
    while (lexer_.PeekToken(1).Token != ")") {
        std::string argument;
        for (std::string_view s = lexer_.PeekTokenSymbol(1); s != "," && s != ")"; s = lexer_.PeekTokenSymbol(1))
            argument += lexer_.NextToken().Token;
        arguments.push_back(std::move(argument));
        if (lexer_.PeekTokenSymbol(1) == ",") lexer_.NextToken();
    }
    Require(")");
    return std::make_shared<InvokeExpression>(std::move(name), std::move(typeArgument), std::move(arguments));
}

std::string BindingParser::CollectTypeName() {
    std::string name;
    for (;;) {
        const LexerToken& t = lexer_.NextToken();
        if (t.Type == TokenType::Symbol && t.Token == ">") return name;
        name += t.Token;
    }
}

void BindingParser::Require(std::string_view symbol) { lexer_.NextToken().CheckSymbol(symbol); }

} // namespace ZestLib
