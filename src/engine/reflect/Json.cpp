/*
 * Supplies the checks and texts around JSON trees: a nesting scan that runs before parsing, the
 * messages for refused text, deep equality, and number formatting and parsing that do not depend
 * on the locale. ParseOutsideJson in the header calls the scan first and builds its messages with
 * the detail functions. FormatNumber and ParseDouble are counterparts, sharing the words for NaN
 * and the infinities.
 */
#include "engine/reflect/Json.h"

#include "engine/core/Debug.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

std::optional<std::size_t> JsonTooDeepAt(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string and an
            // escaped backslash does not escape what follows.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // With a limit of 2, "[[[" returns offset 2, the third bracket.
            if (++depth > limit) return i;
            break;
        case ']':
        case '}':
            // A surplus closing bracket must not wrap the unsigned depth; the parser reports such
            // text later.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return std::nullopt;
}

std::string Excerpt(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // `max` counts bytes, and the three dots come on top. With `max` 2, the bytes 61 C3 A9 62 are
    // cut back to 1, before the lead byte C3, giving "a...".
    std::size_t cut = max;
    // Keeps a UTF-8 sequence whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

namespace detail {

std::string DepthMessage(std::string_view source, std::size_t offset) {
    return std::string(source) + ": nested deeper than " + std::to_string(kJsonDepthLimit) + " levels (at offset " + std::to_string(offset) + ")";
}

std::string SyntaxMessage(std::string_view source, const std::exception& error) {
    return std::string(source) + ": the text is not JSON (" + Excerpt(error.what()) + ")";
}

// Lets the header's template log without including Debug.h there.
void LogRefusal(const std::string& message) { Debug::LogError(message); }

} // namespace detail

bool JsonEquals(const Json& a, const Json& b) {
    // Signed and unsigned integers are one kind: parsed 2 equals a written 2.
    if (a.is_number_integer() && b.is_number_integer()) return a == b;
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Json::value_t::object: {
        // With equal sizes and unique keys, finding each key of `a` in `b` is enough. The walk is
        // done by hand because the ordered tree's own == would also compare key order.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !JsonEquals(*it, *other)) return false;
        }
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!JsonEquals(a[i], b[i])) return false;
        return true;
    }
    default:
        return a == b;
    }
}

std::string FormatNumber(double value, bool single) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back exactly. The cast to
    // float matters: 0.1f widened to double would otherwise print as 0.10000000149011612.
    std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
                                    : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, r.ptr);
    // sci: [-]d[.ddd]e[+-]xx
    const auto e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    int exponent = 0;
    // from_chars accepts a minus but no plus, so the plus is skipped.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    std::string out = negative ? "-" : "";
    // Appends one piece at a time (string concatenations here trip a false -Wrestrict in optimised builds).
    if (exponent >= 15 || exponent < -5) {
        // One digit before the point and at least two in the exponent: 1.5e-7 gives "1.5E-07".
        out.append(digits, 0, 1);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out.append(exp);
    } else if (exponent < 0) {
        // For 0.0025 the digits are "25" and the exponent is -3, so two zeros follow the point.
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
    } else {
        // `whole` is the number of digits before the point. 1200 has digits "12" and whole 4, so
        // two zeros are added; 1234.5 has five digits, and the point goes after the fourth.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out.append(digits);
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out.push_back('.');
            out.append(digits, whole);
        }
    }
    return out;
}

Json NumberJson(double value) { return std::isfinite(value) ? Json(value) : Json(FormatNumber(value)); }

std::optional<double> ParseDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view t = text;
    if (t.front() == '+') t.remove_prefix(1);
    if (t == "NaN") return std::nan("");
    if (t == "Infinity") return HUGE_VAL;
    if (t == "-Infinity") return -HUGE_VAL;
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // The whole text must be used up, so "2.5x" fails, and so does a number outside double's
    // range.
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<long long> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view t = text;
    if (t.front() == '+') t.remove_prefix(1);
    long long v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "2.5" stops at the point and fails, as does a number too large for long long.
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

} // namespace engine
