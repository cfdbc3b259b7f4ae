// The framework's programming-error exceptions: bad arguments, missing arguments, bad text formats.
#pragma once

#include "engine/reflect/Errors.h"

#include <stdexcept>
#include <string>

namespace ZestLib {

/// The engine's argument error serves the framework too (bindings catch it); it may name its parameter.
using engine::reflect::ArgumentError;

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
