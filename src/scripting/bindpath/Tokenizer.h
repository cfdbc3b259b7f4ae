// Tokenizer of binding statements: characters (code points) to symbols, names, numbers and strings.
#pragma once

#include "engine/reflect/Errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

enum class TokenType : std::int32_t {
    Unknown = 0,
    Symbol = 1,
    Nil = 2,
    Boolean = 3,
    Integer = 4,
    Hex = 5,
    Float = 6,
    Decimal = 7,
    Money = 8,
    String = 9,
    EndOfFile = 10, // shown as "EOF"
    Error = 11,
};

/// "Symbol", "EOF", ...: the names the error texts show.
std::string_view TokenTypeName(TokenType type);

/// Raised for every syntax fault of a binding statement; the text is the whole message scenes rely on.
class BindingParseError : public engine::reflect::ParseError {
public:
    using engine::reflect::ParseError::ParseError;
};

/// One per input text. Lines and columns are 1-based and count code points after the last line feed.
class Tokenizer {
public:
    static constexpr std::string_view True = "true";
    static constexpr std::string_view False = "false";
    static constexpr std::string_view Nil = "nil";

    explicit Tokenizer(std::string_view input);

    /// Reads the next token; throws BindingParseError. Past the end every call gives EOF.
    ::ZestLib::TokenType NextToken();

    ::ZestLib::TokenType TokenType() const { return tokenType_; }
    const std::string& Token() const { return token_; }
    int Line() const { return tokenLine_; }
    int LinePos() const { return tokenLinePos_; }

    char32_t Current() const { return current_; }
    char32_t Next() const { return next_; }
    bool NextEOF() const { return nextEOF_; }
    /// The character after the look-ahead; throws when there is none.
    char32_t Peek() const;
    bool PeekEOF() const { return pos_ + 1 >= input_.size(); }

    /// Whether the character is one of the punctuation symbols.
    static bool IsSymbol(char32_t c);

private:
    void Advance();
    void Take(); // Advance and keep the consumed character in the token text
    void SkipWhiteSpaceAndComments();
    void SkipLineComment();
    void SkipBlockComment();
    void ReadName();
    void ReadSymbol();
    void ReadNumber();
    void ReadString();
    bool NextIs(char32_t c) const { return !nextEOF_ && next_ == c; }
    bool NextTwoAre(char32_t a, char32_t b) const { return NextIs(a) && !PeekEOF() && input_[pos_ + 1] == b; }

    std::vector<char32_t> input_;
    std::size_t pos_ = 0;
    char32_t current_ = 0;
    char32_t next_ = 0;
    bool nextEOF_ = true;
    int line_ = 1, linePos_ = 1;
    int tokenLine_ = 1, tokenLinePos_ = 1;
    ::ZestLib::TokenType tokenType_ = ::ZestLib::TokenType::Unknown;
    std::string token_;
};

} // namespace ZestLib
