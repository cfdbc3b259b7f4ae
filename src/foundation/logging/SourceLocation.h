// SourceLocation: where a logging call was written, as the standard library gives it where it can.
#pragma once

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace ZestLib {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
inline constexpr bool kSourceLocationNamesClasses = true;
#else
/// For compilers whose standard library lacks it: the bare function name, so records carry no class.
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* function = __builtin_FUNCTION(), const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) noexcept {
        SourceLocation l;
        l.function_ = function;
        l.file_ = file;
        l.line_ = line;
        return l;
    }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* function_ = "";
    const char* file_ = "";
    unsigned line_ = 0;
};
inline constexpr bool kSourceLocationNamesClasses = false;
#endif

} // namespace ZestLib
