// The records of the logging hub: severity and audience, the calling method, message and error records.
#pragma once

#include "foundation/logging/SourceLocation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

/// The weight of an error record.
enum class Severity : std::int32_t { Informational = 10, Warning = 20, Recoverable = 30, Irrecoverable = 40 };

/// Whom a record is for; User records also become toasts.
enum class Audience : std::int32_t { Developer = 0, SysAdmin = 1, Supervisor = 2, User = 3 };

/// The method that logged: its name and the simple name of the class that declares it (empty for a
/// free function). A lambda counts as the function it is written in.
struct Caller {
    std::string className;
    std::string methodName;

    /// Read from the compiler's function signature; parsed once per function and remembered.
    static const Caller& From(const SourceLocation& where);
    /// The names in one signature text such as "void ns::Class::Method(int) const".
    static Caller Parse(std::string_view signature);

    bool operator==(const Caller&) const = default;
};

struct LogMessage {
    std::string message;
    std::optional<Caller> caller;
    std::optional<std::string> category;
    Audience audience = Audience::Developer;
};

struct LogError {
    std::string message;
    Severity severity = Severity::Informational;
    Audience audience = Audience::Developer;
    std::optional<Caller> caller;
};

} // namespace ZestLib
