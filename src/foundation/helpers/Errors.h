// The framework's programming-error exceptions: bad arguments, missing arguments, bad text formats.
#pragma once

#include "engine/reflect/Errors.h"

#include <stdexcept>
#include <string>

namespace ZestLib {

/// Bindings catch these as the engine's argument errors.
class ArgumentError : public engine::reflect::ArgumentError {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : engine::reflect::ArgumentError(message + " (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName) : ArgumentError("Value cannot be null.", std::move(paramName)) {}
};

/// Text that is not in the expected format.
class FormatError : public engine::reflect::ParseError {
public:
    using engine::reflect::ParseError::ParseError;
};

} // namespace ZestLib
