// The binding statement language: token rules, the printed tree and the exact error texts.
#include "scripting/bindpath/BindingParser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ZestLib;

namespace {

// The printed tree with every qualified node in brackets, so the nesting shows.
std::string Tree(const ExpressionPtr& e) {
    // A missing getter or setter prints as "-", which is how the expected trees tell "a/" from
    // "/b".
    if (!e) return "-";
    if (e->Kind() == ExpressionKind::Qualified) {
        // The cast is unchecked, so it relies on the Kind test just above.
        auto& q = static_cast<const QualifiedExpression&>(*e);
        return "(" + Tree(q.left) + " . " + Tree(q.right) + ")";
    }
    // Recursing through the inner expression keeps its nesting visible: a.{b.c} prints as (a . {(b
    // . c)}).
    if (e->Kind() == ExpressionKind::Dynamic) return "{" + Tree(static_cast<const DynamicExpression&>(*e).expression) + "}";
    return e->ToString();
}

// Prints getter and setter on either side of a slash, so "/b" becomes "- / b". A parse error is
// not caught here and fails the calling test; texts that should fail go through ErrorOf.
std::string Parse(const std::string& text) {
    const BindingStatement s = BindingParser(text).ParseBindingStatement();
    return Tree(s.getter) + " / " + Tree(s.setter);
}

// Returns the message of a BindingParseError, or a fixed marker when the text parses, so wrongly
// accepted input shows up as a plain mismatch in the table.
std::string ErrorOf(const std::string& text) {
    try {
        BindingParser(text).ParseBindingStatement();
    } catch (const BindingParseError& e) {
        return e.what();
    }
    return "(no error)";
}

struct TokenRead {
    TokenType type;
    std::string text;
};

// Drives the tokenizer directly, without lexer or parser, so grammar rules play no part. The
// closing EndOfFile token is dropped, which is why the expected lists don't name it. Bad input
// throws out of this helper.
std::vector<TokenRead> Tokens(const std::string& text) {
    Tokenizer t(text);
    std::vector<TokenRead> out;
    while (t.NextToken() != TokenType::EndOfFile) out.push_back({t.TokenType(), t.Token()});
    return out;
}

} // namespace

// Dots nest to the right: a.b.c is a applied to the pair (b . c). A single slash splits getter
// from setter, and either side may be absent. Blanks, line comments and nested block comments may
// stand between tokens without changing the tree, and symbols such as "." and "+" are accepted
// where a name may stand.
TEST(BindingLanguage, StatementsPrintAsTheirTree) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a", "a / -"},
        {"a.b.c", "(a . (b . c)) / -"},
        {"a/", "a / -"},
        {"/b", "- / b"},
        {"a/F(N.T)", "a / F(N.T)"},
        {"/F()", "- / F()"},
        {"F<T>()", "F<T>() / -"},
        {"F(,)", "F() / -"},
        {"F(N . T, int)", "F(N.T,int) / -"},
        {"a.[0]", "(a . [0]) / -"},
        {"a.['k']", "(a . [\"k\"]) / -"},
        {"<T>.a", "(<T> . a) / -"},
        {"<N.T>", "<N.T> / -"},
        {"a.{b.c}", "(a . {(b . c)}) / -"},
        {".", ". / -"},
        {"x.+", "(x . +) / -"},
        {"a /* c */ . b // tail", "(a . b) / -"},
        {"/* outer /* inner */ still */ x", "x / -"},
        {"a\n// line\n/ b", "a / b"},
        {"\u00e9t\u00e9_2.\u4e2d", "(\u00e9t\u00e9_2 . \u4e2d) / -"},
    };
    for (const auto& [text, tree] : cases) EXPECT_EQ(Parse(text), tree) << text;
    // An empty argument is kept as one argument type.
    auto call = BindingParser("F(,)").ParseExpression();
    // The printed form F() cannot show this difference, so the argument list itself is checked:
    // "F(,)" holds one empty string, not zero entries.
    EXPECT_EQ(static_cast<const InvokeExpression&>(*call).argumentTypes, std::vector<std::string>{""});
    // ToString has no blanks and no helper brackets, unlike Tree.
    EXPECT_EQ(BindingParser("a/b").ParseBindingStatement().ToString(), "a/b");
    // A single-quoted key comes back in double quotes, so the printed text may differ from the
    // input.
    EXPECT_EQ(BindingParser("a.['k']").ParseBindingStatement().ToString(), "a.[\"k\"]");
}

// Where a message carries a position it is (line:column), both counted from 1: in "a[0]" the
// bracket is at (1:2), and in "a\n  [" it is at (2:3). Messages are compared character for
// character, including the final full stop or its absence, so any rewording in the parser or
// tokenizer must be repeated here.
TEST(BindingLanguage, ErrorsHaveTheirExactTextAndPosition) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Binding expression must have a getter or setter or both."},
        {"   \n\t", "Binding expression must have a getter or setter or both."},
        {"/* only */ // comments", "Binding expression must have a getter or setter or both."},
        {"/", "Binding expression must have a getter or setter or both."},
        {"a/b/c", "Token EOF expected."},
        {"a[0]", "(1:2) Symbol / expected."},
        {"a.['k'", "Unexpected end of file."},
        {"a.['k')", "(1:7) Symbol ] expected."},
        {"a.[k]", "Token String expected."},
        {"a.true", "Token Symbol expected."},
        {"a.Nil", "Token Symbol expected."},
        {"a.5", "Token Symbol expected."},
        {"a.", "Unexpected end of file."},
        {"F(a", "Unexpected end of file."},
        {"F<T>x", "(1:5) Symbol ( expected."},
        {"a.{b", "Unexpected end of file."},
        {"a.{b]", "(1:5) Symbol } expected."},
        {"a\n  [", "(2:3) Symbol / expected."},
        {"!x", "Illegal input character !"},
        {"a.#", "Illegal input character #"},
        {"a ? b", "Illegal input character  ."},
        {"a ?", "Unexpected end of file."},
        {"a ?= b", "(1:3) Symbol / expected."},
        {"a.1.", "Invalid numeric value."},
        {"0x", "Invalid numeric value."},
        {"$", "Invalid numeric value."},
        {"12abc", "Invalid numeric code."},
        {"0x1.2", "Invalid numeric value"},
        {"1e2e3", "Invalid numeric value."},
        {"$1f", "Invalid numeric value."},
        {"'open", "Unterminated string."},
        {"a /* open", "Unterminated Comment."},
        {"/* a /* b */ c", "Unterminated Comment."},
        {"/* // */ x", "Unterminated Comment."},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(ErrorOf(text), error) << text;
    // A line feed ends the line comment, so the closing mark after it counts.
    EXPECT_EQ(Parse("/* // \n */ x"), "x / -");
}

// 2147483647 is the largest signed 32-bit value and is accepted; one more throws
// std::overflow_error, so this case cannot go in the table of parse error texts.
TEST(BindingLanguage, IndexBeyondThirtyTwoBitsOverflows) {
    EXPECT_THROW(BindingParser("a.[2147483648]").ParseBindingStatement(), std::overflow_error);
    EXPECT_EQ(Parse("a.[2147483647]"), "(a . [2147483647]) / -");
}

TEST(BindingLanguage, ASinglePathIgnoresWhatFollowsBeyondTheNextToken) {
    // The path ends at the slash, so reading stops before the illegal "!" and no error is raised.
    EXPECT_EQ(Tree(BindingParser("a.b / c !").ParseExpression()), "(a . b)");
    // Here b is the token looked at after the path; "!" lies one further on and stays unread.
    EXPECT_EQ(Tree(BindingParser("a b !").ParseExpression()), "a");
    // The token right after the path is looked at, so its fault shows.
    try {
        BindingParser("a !").ParseExpression();
        // Reached only if nothing was thrown; without it the test would pass silently.
        FAIL();
    } catch (const BindingParseError& e) {
        EXPECT_STREQ(e.what(), "Illegal input character !");
    }
}

// Token text is the cleaned value, not the source spelling: 0x1F yields "1F", $4.20 yields "4.20"
// and 1.5f yields "1.5". A second dot ends a number, so 1.2.3 splits into 1.2, "." and 3. A
// doubled quote inside a string of the same quote stands for one.
TEST(BindingLanguage, TokensByKind) {
    struct Case {
        std::string text;
        std::vector<TokenRead> tokens;
    };
    const std::vector<Case> cases = {
        {"12 0x1F 1.5 1.5f 2e-3 $4.20 7d", {{TokenType::Integer, "12"}, {TokenType::Hex, "1F"}, {TokenType::Decimal, "1.5"},
                                             {TokenType::Float, "1.5"}, {TokenType::Float, "2e-3"}, {TokenType::Money, "4.20"},
                                             {TokenType::Decimal, "7"}}},
        {"1.2.3", {{TokenType::Decimal, "1.2"}, {TokenType::Symbol, "."}, {TokenType::Integer, "3"}}},
        {"0xDEF", {{TokenType::Hex, "DEF"}}},
        {"TRUE False nil x_1", {{TokenType::Boolean, "TRUE"}, {TokenType::Boolean, "False"}, {TokenType::Nil, "nil"},
                                {TokenType::Symbol, "x_1"}}},
        {"** := << <= <> >= >> ?= ==", {{TokenType::Symbol, "**"}, {TokenType::Symbol, ":="}, {TokenType::Symbol, "<<"},
                                        {TokenType::Symbol, "<="}, {TokenType::Symbol, "<>"}, {TokenType::Symbol, ">="},
                                        {TokenType::Symbol, ">>"}, {TokenType::Symbol, "?="}, {TokenType::Symbol, "="},
                                        {TokenType::Symbol, "="}}},
        {"'it''s' \"say \"\"hi\"\"\" \"it's\" 'a \"b\"' 'line\nfeed'",
         {{TokenType::String, "it's"}, {TokenType::String, "say \"hi\""}, {TokenType::String, "it's"},
          {TokenType::String, "a \"b\""}, {TokenType::String, "line\nfeed"}}},
    };
    for (const auto& c : cases) {
        const auto got = Tokens(c.text);
        // Stops the test on a count mismatch, since the loop below indexes both lists by the size
        // of the first.
        ASSERT_EQ(got.size(), c.tokens.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.tokens[i].type) << c.text << " #" << i;
            EXPECT_EQ(got[i].text, c.tokens[i].text) << c.text << " #" << i;
        }
    }
}

TEST(BindingLanguage, PositionsCountCodePointsAndLines) {
    Tokenizer t("\u00e9\u00e9 x\r\n  \u4e2d");
    t.NextToken();
    EXPECT_EQ(t.Line(), 1);
    // The position is where the token starts, not where reading stopped: the two-letter name
    // reports column 1.
    EXPECT_EQ(t.LinePos(), 1);
    t.NextToken();
    EXPECT_EQ(t.LinePos(), 4);
    t.NextToken();
    EXPECT_EQ(t.Line(), 2);
    EXPECT_EQ(t.LinePos(), 3);
    EXPECT_EQ(t.NextToken(), TokenType::EndOfFile);
    // Reading past the end is harmless and keeps giving EndOfFile.
    EXPECT_EQ(t.NextToken(), TokenType::EndOfFile);
}

// Peeking counts from the next unread token, starting at 1, and consumes nothing. Item looks at
// consumed tokens, so it fails before the first NextToken.
TEST(BindingLanguage, LexerWindow) {
    BindingLexer lexer("a b");
    EXPECT_EQ(lexer.PeekToken(1).Token, "a");
    EXPECT_EQ(lexer.PeekToken(2).Token, "b");
    EXPECT_THROW(lexer.Item(0), BindingParseError); // nothing consumed yet: "No active token."
    EXPECT_EQ(lexer.NextToken().Token, "a");
    // With a consumed, position 1 is b and position 2 is the end. Peeking at the end is allowed,
    // while consuming it throws, as the next step shows.
    EXPECT_EQ(lexer.PeekToken(2).Type, TokenType::EndOfFile);
    EXPECT_EQ(lexer.NextToken().Token, "b");
    try {
        lexer.NextToken();
        FAIL();
    } catch (const BindingParseError& e) {
        EXPECT_STREQ(e.what(), "Unexpected end of file.");
    }
    try {
        // Empty text has no tokens to consume, so an index above 0 fails with the same kind of
        // error.
        BindingLexer("").Item(2);
        FAIL();
    } catch (const BindingParseError& e) {
        EXPECT_STREQ(e.what(), "No active token.");
    }
}
