/*
 * Turns a new task into its JSON request body and takes the task's id from the reply.
 */
#include "shell/admin/ClickUpTask.h"

namespace ZestLib {

void to_json(engine::Json& j, const NewClickUpTask& task) {
    j = engine::Json{{"name", task.name}, {"content", task.content}};
}

std::optional<ExistingClickUpTask> ExistingClickUpTask::Read(std::string_view text) {
    std::string error;
    const engine::Json reply = engine::ParseOutsideJson(text, "task tracker reply", &error);
    if (!reply.is_object()) return std::nullopt;
    const auto id = reply.find("id");
    // The number 7 as id gives nullopt, the text "7" is accepted; get_ref needs the type checked
    // first.
    if (id == reply.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) return std::nullopt;
    return ExistingClickUpTask{id->get<std::string>()};
}

} // namespace ZestLib
