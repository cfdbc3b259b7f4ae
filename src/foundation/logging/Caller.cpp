// Part of Caller (foundation/logging/LogRecords.h): reading the logging method and its class from a signature.
#include "foundation/logging/LogRecords.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace ZestLib {

namespace {

/// Bracket depth changes of one character; angle brackets count, but not the arrows of "operator->".
int DepthChange(std::string_view s, std::size_t i) {
    switch (s[i]) {
    case '(': case '<': case '[': case '{': return 1;
    case ')': case ']': case '}': return -1;
    case '>': return i > 0 && s[i - 1] == '-' ? 0 : -1;
    default: return 0;
    }
}

std::string_view StripTemplateArguments(std::string_view name) {
    if (name.rfind("operator", 0) == 0) return name;
    const auto lt = name.find('<');
    return lt == std::string_view::npos ? name : name.substr(0, lt);
}

} // namespace

Caller Caller::Parse(std::string_view signature) {
    std::string text(signature);
    if (auto with = text.find(" [with "); with != std::string::npos) text.erase(with);
    // Anonymous namespaces name no class.
    for (std::string_view anon : {"(anonymous namespace)::", "{anonymous}::"}) {
        for (auto at = text.find(anon); at != std::string::npos; at = text.find(anon)) text.erase(at, anon.size());
    }
    const std::string_view s = text;

    // The parameter list of the outermost function: the first "(" outside brackets, except that of
    // "operator()" itself. Everything after it belongs to lambdas and qualifiers inside that function.
    std::size_t end = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(' && depth == 0) {
            const bool callOperator = i >= 8 && s.substr(i - 8, 8) == "operator" && s.substr(i, 2) == "()";
            if (!callOperator) {
                end = i;
                break;
            }
            i += 1; // step over "()" of the name
            continue;
        }
        depth += DepthChange(s, i);
    }
    std::string_view qualified = s.substr(0, end == std::string_view::npos ? s.size() : end);

    // Drop the return type: the text before the last space outside brackets.
    depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        depth += DepthChange(qualified, i);
        if (qualified[i] == ' ' && depth == 0 && qualified.substr(0, i).find("operator") == std::string_view::npos) start = i + 1;
    }
    qualified = qualified.substr(start);

    std::vector<std::string_view> parts;
    depth = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        if (depth == 0 && qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            parts.push_back(qualified.substr(from, i - from));
            from = i + 2;
            ++i;
            continue;
        }
        depth += DepthChange(qualified, i);
    }
    parts.push_back(qualified.substr(from));

    Caller caller;
    caller.methodName = std::string(StripTemplateArguments(parts.back()));
    if (parts.size() >= 2) caller.className = std::string(StripTemplateArguments(parts[parts.size() - 2]));
    return caller;
}

const Caller& Caller::From(const SourceLocation& where) {
    // Keyed by the signature text's address: one per function, so the cache stays as small as the code.
    static std::mutex mutex;
    static std::unordered_map<const char*, Caller> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(where.function_name());
    if (it == cache.end()) it = cache.emplace(where.function_name(), Parse(where.function_name())).first;
    return it->second;
}

} // namespace ZestLib
