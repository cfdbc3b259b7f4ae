// The task tracker's records: the body that creates a task and the reply that names it.
#pragma once

#include "engine/reflect/Json.h"

#include <optional>
#include <string>

namespace ZestLib {

struct NewClickUpTask {
    std::string name;
    std::string content;
};
void to_json(engine::Json& j, const NewClickUpTask& task);

struct ExistingClickUpTask {
    std::string id;
    /// Nullopt unless the text is a JSON object whose "id" is a non-empty text.
    static std::optional<ExistingClickUpTask> Read(std::string_view text);
};

} // namespace ZestLib
