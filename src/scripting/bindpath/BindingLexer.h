// A three-token window over the tokenizer; a token's fault is kept and raised when the token is used.
#pragma once

#include "scripting/bindpath/Tokenizer.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>

namespace ZestLib {

struct LexerToken {
    TokenType Type = TokenType::Unknown;
    std::string Token;
    int Line = 0;
    int LinePos = 0;
    /// The fault raised while this token was read; set only for Type Error.
    std::exception_ptr Error;

    /// Throws "Token {kind} expected." unless the token has that kind.
    void CheckType(TokenType type) const;
    /// Throws "({line}:{column}) Symbol {symbol} expected." unless the token is exactly that symbol.
    void CheckSymbol(std::string_view symbol) const;
    const std::string& AsSymbol() const;
    const std::string& AsString() const;
};

class BindingLexer {
public:
    static constexpr int LookAheadCount = 3;

    explicit BindingLexer(std::string_view text);

    /// The slot `index` positions from the current token: 0 the one last consumed, 1 the next, 2 the one after.
    /// With checkActive, a slot never filled throws "No active token.".
    const LexerToken& Item(int index, bool checkActive = true) const;
    /// Consumes the next token; throws its fault, or "Unexpected end of file." at the end of the input.
    const LexerToken& NextToken();
    /// The token `count` ahead, not consumed; throws its fault.
    const LexerToken& PeekToken(int count) const;
    /// The text of that token when it is a Symbol, else empty.
    std::string_view PeekTokenSymbol(int count) const;

private:
    void Read(LexerToken& slot);

    Tokenizer tokenizer_;
    std::array<LexerToken, LookAheadCount> tokens_;
    int currentIndex_ = 2;
};

} // namespace ZestLib
