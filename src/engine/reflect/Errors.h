// The error categories of the type system. Bindings catch ArgumentError only; the others reach their callers.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine::reflect {

/// A missing, invalid or out-of-range argument (wrong value kind for a parameter, bad index, wrong instance).
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
    /// Names the parameter at fault; the text ends with " (Parameter 'name')".
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}
    /// Empty when the error names no parameter.
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

/// A value that cannot be turned into the asked type.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An operation the member or object does not offer (a read-only member written, say).
class NotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NotImplementedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Text that does not parse (a number, a GUID, an enum name, JSON).
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Several overloads fit equally well.
class AmbiguityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine::reflect
