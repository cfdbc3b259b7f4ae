// PendingWrite: one queued write to the cloud service, as stored in its queue or dead-letter file.
#pragma once

#include "engine/reflect/Json.h"

#include <optional>
#include <string>

namespace ZestLib::Internal {

/// The file form keeps the keys in this order: Item, Url, Token, Method, failedAttempts.
struct PendingWrite {
    /// The request body's JSON text ("{}" for a delete).
    std::string Item;
    /// The full address of the request.
    std::string Url;
    /// The student session's token when the write was queued; null without a session.
    std::optional<std::string> Token;
    /// Null is sent as "POST".
    std::optional<std::string> Method;
    int failedAttempts = 0;

    engine::Json ToJson() const;
    std::string ToText() const;
    /// Throws std::exception (a parse or WireFormatError) when the text is not a whole record:
    /// Item and Url must be texts.
    static PendingWrite Parse(const std::string& text);

    bool operator==(const PendingWrite&) const = default;
};

} // namespace ZestLib::Internal
