/*
 * Converts compiler type names to dotted names and cuts dotted names to their last part. Both
 * functions scan left to right and track angle-bracket depth, so separators inside template
 * arguments are neither rewritten nor split on.
 */
#include "foundation/helpers/TypeUtility.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ZestLib {

std::string TypeUtility::DemangledDottedName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so std::free must release the text; when it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? std::string(raw.get()) : std::string(type.name());
    std::string out;
    out.reserve(name.size());
    int depth = 0; // inside template arguments the separators stay as they are
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string TypeUtility::SimpleName(std::string_view fullName) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // "ns.Box<a.B>" sets start to 3 only, giving "Box<a.B>"; without a dot the whole name is
        // returned.
        if (depth == 0 && c == '.') start = i + 1;
    }
    return std::string(fullName.substr(start));
}

} // namespace ZestLib
