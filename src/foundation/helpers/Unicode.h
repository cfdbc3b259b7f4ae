// Code-point view of UTF-8 text: decoding, categories, simple case mappings and trimming.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib::Internal {

using CodePoint = char32_t;

/// Decodes UTF-8; each invalid byte reads as U+FFFD, so indices stay defined for any input.
std::vector<CodePoint> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const std::vector<CodePoint>& codePoints);
void AppendUtf8(std::string& out, CodePoint cp);

bool IsUpper(CodePoint cp);      // Lu
bool IsLower(CodePoint cp);      // Ll
bool IsLetter(CodePoint cp);     // any L category
bool IsDigit(CodePoint cp);      // Nd
/// The regular-expression word class: letters, non-spacing marks, decimal digits, connector punctuation.
bool IsRegexWordChar(CodePoint cp);
/// Unicode white space as text trimming understands it.
bool IsWhiteSpace(CodePoint cp);

/// One-to-one mappings, so code-point indices survive the change.
CodePoint ToLower(CodePoint cp);
std::string ToLower(std::string_view text);
CodePoint ToUpper(CodePoint cp);
std::string ToUpper(std::string_view text);
/// Simple case folding, one code point to one, for comparisons that ignore case.
CodePoint CaseFold(CodePoint cp);
std::string CaseFold(std::string_view text);

std::string_view Trim(std::string_view text);

/// The value of an ASCII hexadecimal digit in either case, or -1.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Whether the two texts are equal under simple case folding.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace ZestLib::Internal
