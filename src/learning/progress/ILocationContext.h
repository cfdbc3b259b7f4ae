// ILocationContext: where the user is, as two display lines.
#pragma once

#include <optional>
#include <string>

namespace ZestLib {

class ILocationContext {
public:
    virtual ~ILocationContext() = default;
    virtual std::optional<std::string> Info1() const = 0;
    virtual std::optional<std::string> Info2() const = 0;
};

} // namespace ZestLib
