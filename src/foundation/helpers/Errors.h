// The framework's programming-error exceptions: bad arguments, missing arguments, bad text formats.
#pragma once

#include <stdexcept>
#include <string>

namespace ZestLib {

class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName) : ArgumentError("Value cannot be null.", std::move(paramName)) {}
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ZestLib
