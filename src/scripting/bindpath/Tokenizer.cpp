/*
 * Splits a binding statement, decoded from UTF-8 into code points, into tokens on demand.
 * NextToken skips blanks and comments, records the start position and picks a reader by the
 * look-ahead character; the reader consumes input through Advance and leaves type and text in the
 * tokenizer's fields. While nextEOF_ is false, next_ equals input_[pos_], and Advance moves the
 * two together. Syntax faults leave through Fail as a BindingParseError.
 */
#include "scripting/bindpath/Tokenizer.h"

#include "foundation/helpers/Unicode.h"

namespace ZestLib {

using Internal::AppendUtf8;

namespace {

[[noreturn]] void Fail(const std::string& message) { throw BindingParseError(message); }

std::string Character(char32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

} // namespace

std::string_view TokenTypeName(TokenType type) {
    switch (type) {
    case TokenType::Unknown: return "Unknown";
    case TokenType::Symbol: return "Symbol";
    case TokenType::Nil: return "Nil";
    case TokenType::Boolean: return "Boolean";
    case TokenType::Integer: return "Integer";
    case TokenType::Hex: return "Hex";
    case TokenType::Float: return "Float";
    case TokenType::Decimal: return "Decimal";
    case TokenType::Money: return "Money";
    case TokenType::String: return "String";
    case TokenType::EndOfFile: return "EOF";
    case TokenType::Error: return "Error";
    }
    return "Unknown";
}

Tokenizer::Tokenizer(std::string_view input) : input_(Internal::DecodeUtf8(input)) {
    // Empty input starts at its end, so input_[0] must not be read.
    nextEOF_ = input_.empty();
    next_ = nextEOF_ ? 0 : input_[0];
}

// Looks one past next_: at the start of "ab", next_ is 'a' and this gives 'b'.
char32_t Tokenizer::Peek() const {
    if (PeekEOF()) Fail("Unexpected end of file.");
    return input_[pos_ + 1];
}

void Tokenizer::Advance() {
    if (nextEOF_) Fail("Unexpected end of file.");
    current_ = next_;
    ++pos_;
    nextEOF_ = pos_ >= input_.size();
    next_ = nextEOF_ ? 0 : input_[pos_];
    if (current_ == '\n') {
        ++line_;
        linePos_ = 1;
    } else {
        ++linePos_;
    }
}

void Tokenizer::Take() {
    Advance();
    AppendUtf8(token_, current_);
}

bool Tokenizer::IsSymbol(char32_t c) {
    switch (c) {
    case '&': case '(': case ')': case '*': case '+': case ',': case '-': case '.': case '/': case ':': case ';':
    case '<': case '=': case '>': case '?': case '[': case ']': case '^': case '{': case '|': case '}': case '~':
        return true;
    default:
        return false;
    }
}

TokenType Tokenizer::NextToken() {
    SkipWhiteSpaceAndComments();
    token_.clear();
    // Taken after the skipping, so the position is that of the token's first character and not of
    // the blanks or comments before it.
    tokenLine_ = line_;
    tokenLinePos_ = linePos_;
    if (nextEOF_) {
        tokenType_ = TokenType::EndOfFile;
    } else if (Internal::IsLetter(next_) || next_ == '_') {
        ReadName();
    } else if (IsSymbol(next_)) {
        ReadSymbol();
    } else if (IsAsciiDigit(next_) || next_ == '$') {
        ReadNumber();
    } else if (next_ == '"' || next_ == '\'') {
        ReadString();
    } else {
        const char32_t c = next_;
        // The character is consumed before the throw, so a later call would go on after it.
        Advance();
        Fail("Illegal input character " + Character(c));
    }
    return tokenType_;
}

void Tokenizer::SkipWhiteSpaceAndComments() {
    for (;;) {
        while (!nextEOF_ && Internal::IsWhiteSpace(next_)) Advance();
        // A comment opener needs two characters, so a single last character cannot start one.
        if (nextEOF_ || PeekEOF()) return;
        if (NextTwoAre('/', '/')) {
            SkipLineComment();
            if (nextEOF_) return;
        } else if (NextTwoAre('/', '*')) {
            SkipBlockComment();
        } else {
            return;
        }
    }
}

// The closing line feed is consumed with the comment; the end of the input closes it too, without
// a fault.
void Tokenizer::SkipLineComment() {
    Advance();
    Advance();
    while (!nextEOF_) {
        Advance();
        if (current_ == '\n') return;
    }
}

void Tokenizer::SkipBlockComment() {
    Advance();
    Advance();
    int depth = 1;
    while (depth > 0) {
        if (nextEOF_) Fail("Unterminated Comment.");
        if (NextTwoAre('/', '*')) {
            Advance();
            Advance();
            ++depth;
        } else if (NextTwoAre('*', '/')) {
            Advance();
            Advance();
            --depth;
        } else if (NextTwoAre('/', '/')) {
            SkipLineComment();
        } else {
            Advance();
        }
    }
}

void Tokenizer::ReadName() {
    Take();
    while (!nextEOF_ && (Internal::IsLetter(next_) || Internal::IsDigit(next_) || next_ == '_')) Take();
    // The whole name is compared, whatever its case, and the text keeps its spelling: "TRUE" is a
    // Boolean with the text "TRUE", while "nilValue" stays a Symbol.
    if (Internal::EqualsIgnoreCase(token_, True) || Internal::EqualsIgnoreCase(token_, False))
        tokenType_ = TokenType::Boolean;
    else if (Internal::EqualsIgnoreCase(token_, Nil))
        tokenType_ = TokenType::Nil;
    else
        tokenType_ = TokenType::Symbol;
}

void Tokenizer::ReadSymbol() {
    tokenType_ = TokenType::Symbol;
    Take();
    const char32_t c = current_;
    // A question mark is accepted only as the start of "?=", so unlike the other symbols it cannot
    // stand alone or end the input.
    if (c == '?') {
        const char32_t after = Next();
        if (nextEOF_) Fail("Unexpected end of file.");
        if (after != '=') Fail("Illegal input character " + Character(after) + ".");
        Take();
        return;
    }
    if (nextEOF_) return;
    const char32_t n = next_;
    // A symbol has at most two characters, so "<<=" is read as "<<" and then "=".
    const bool pair = (c == '*' && n == '*') || (c == ':' && n == '=') || (c == '<' && (n == '<' || n == '=' || n == '>')) ||
                      (c == '>' && (n == '=' || n == '>'));
    if (pair) Take();
}

// The first characters choose the type, and a prefix is left out of the text: "0x1F" gives Hex
// "1F" and "$5" gives Money "5". The flag digits tells whether a digit was read since the last
// prefix, point or exponent mark; it must be true at the end, so "0x", "$", "1." and "1e" all
// fail.
void Tokenizer::ReadNumber() {
    Advance();
    const char32_t first = current_;
    bool digits = false, point = false, exponent = false;
    if (first == '0' && (NextIs('x') || NextIs('X'))) {
        tokenType_ = TokenType::Hex;
        Advance();
    } else if (first == '$') {
        tokenType_ = TokenType::Money;
    } else {
        tokenType_ = TokenType::Integer;
        AppendUtf8(token_, first);
        digits = true;
    }
    const bool hex = tokenType_ == TokenType::Hex;
    const bool money = tokenType_ == TokenType::Money;
    bool ended = false;
    while (!nextEOF_ && !ended) {
        const char32_t c = next_;
        if (IsAsciiDigit(c)) {
            Take();
            digits = true;
        } else if ((c >= 'a' && c <= 'c') || (c >= 'A' && c <= 'C')) {
            // Outside hex these letters are a fault, where a letter such as 'x' in "12x" just ends
            // the number.
            if (!hex) Fail("Invalid numeric code.");
            Take();
            digits = true;
        } else if (c == '.') {
            // A second point is left for the next token: "1.5.2" gives "1.5", then ".", then "2".
            if (point) break;
            Take();
            // Only an Integer changes here, so an amount such as "$1.5" stays Money.
            if (tokenType_ == TokenType::Integer) tokenType_ = TokenType::Decimal;
            if (hex) Fail("Invalid numeric value");
            digits = false;
            point = true;
        } else if (c == 'd' || c == 'D' || c == 'f' || c == 'F') {
            // In hex these letters are digits. Elsewhere they are a type suffix that ends the
            // number and is dropped from the text: "2f" gives Float "2" and "2d" gives Decimal
            // "2".
            Advance();
            if (hex) {
                AppendUtf8(token_, c);
                digits = true;
            } else {
                if (money) Fail("Invalid numeric value.");
                tokenType_ = (c == 'd' || c == 'D') ? TokenType::Decimal : TokenType::Float;
                ended = true;
            }
        } else if (c == 'e' || c == 'E') {
            Advance();
            if (hex) {
                AppendUtf8(token_, c);
                digits = true;
            } else {
                // An exponent needs a digit before it and may occur once. The mark and its sign
                // stay in the text, so "1.5e-3" is kept whole.
                if (!digits || exponent) Fail("Invalid numeric value.");
                tokenType_ = TokenType::Float;
                AppendUtf8(token_, c);
                if (NextIs('+') || NextIs('-')) Take();
                digits = false;
                exponent = true;
            }
        } else {
            break;
        }
    }
    if (!digits) Fail("Invalid numeric value.");
}

// The text excludes the enclosing quotes, and a doubled quote stands for one: 'it''s' gives it's.
// The other kind of quote, backslashes and line feeds are ordinary characters.
void Tokenizer::ReadString() {
    tokenType_ = TokenType::String;
    Advance();
    const char32_t quote = current_;
    for (;;) {
        if (nextEOF_) Fail("Unterminated string.");
        Advance();
        if (current_ == quote) {
            if (!NextIs(quote)) return;
            Advance();
        }
        AppendUtf8(token_, current_);
    }
}

} // namespace ZestLib
