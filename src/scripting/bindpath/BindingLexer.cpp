/*
 * Keeps a ring of three tokens: the one last consumed and the two after it. NextToken refills the
 * slot being left and steps forward, while the peek methods only look. Read stores a tokenizer
 * fault in its slot, and it is rethrown when that token is consumed or peeked, so reading ahead
 * does not raise errors early.
 */
#include "scripting/bindpath/BindingLexer.h"

namespace ZestLib {

void LexerToken::CheckType(TokenType type) const {
    if (Type != type) throw BindingParseError("Token " + std::string(TokenTypeName(type)) + " expected.");
}

void LexerToken::CheckSymbol(std::string_view symbol) const {
    if (Type != TokenType::Symbol || Token != symbol)
        throw BindingParseError("(" + std::to_string(Line) + ":" + std::to_string(LinePos) + ") Symbol " + std::string(symbol) +
                                " expected.");
}

const std::string& LexerToken::AsSymbol() const {
    CheckType(TokenType::Symbol);
    return Token;
}

const std::string& LexerToken::AsString() const {
    CheckType(TokenType::String);
    return Token;
}

// With currentIndex_ at 2, slots 0 and 1 are the next two tokens, while slot 2 stays Unknown
// because nothing has been consumed. Nothing is read past an end or a fault.
BindingLexer::BindingLexer(std::string_view text) : tokenizer_(text) {
    Read(tokens_[0]);
    if (tokens_[0].Type != TokenType::EndOfFile && tokens_[0].Type != TokenType::Error) Read(tokens_[1]);
}

void BindingLexer::Read(LexerToken& slot) {
    slot.Error = nullptr;
    try {
        slot.Type = tokenizer_.NextToken();
        slot.Token = tokenizer_.Token();
        slot.Line = tokenizer_.Line();
        slot.LinePos = tokenizer_.LinePos();
    } catch (const BindingParseError&) {
        slot.Type = TokenType::Error;
        slot.Token.clear();
        slot.Error = std::current_exception();
    }
}

const LexerToken& BindingLexer::Item(int index, bool checkActive) const {
    // For example, with currentIndex_ 2, index 1 gives (1 + 2) % 3, slot 0.
    const LexerToken& t = tokens_[static_cast<std::size_t>((index + currentIndex_) % LookAheadCount)];
    if (checkActive && t.Type == TokenType::Unknown) throw BindingParseError("No active token.");
    return t;
}

const LexerToken& BindingLexer::NextToken() {
    // This overwrites the token consumed before, so a reference from an earlier NextToken shows
    // other text after this call. Copy or use it first.
    Read(tokens_[static_cast<std::size_t>(currentIndex_)]);
    currentIndex_ = (currentIndex_ + 1) % LookAheadCount;
    const LexerToken& t = tokens_[static_cast<std::size_t>(currentIndex_)];
    if (t.Type == TokenType::Error) std::rethrow_exception(t.Error);
    if (t.Type == TokenType::EndOfFile) throw BindingParseError("Unexpected end of file.");
    return t;
}

const LexerToken& BindingLexer::PeekToken(int count) const {
    const LexerToken& t = Item(count);
    if (t.Type == TokenType::Error) std::rethrow_exception(t.Error);
    return t;
}

std::string_view BindingLexer::PeekTokenSymbol(int count) const {
    const LexerToken& t = PeekToken(count);
    return t.Type == TokenType::Symbol ? std::string_view(t.Token) : std::string_view();
}

} // namespace ZestLib
