// CommandArguments: the named values an invocation hands to the sinks of a command.
#pragma once

#include "engine/reflect/Json.h"

namespace ZestLib {

/// A JSON object of named members, as scene files write it.
using CommandArguments = engine::Json;

/// Loads `source` into `target`: every member is written, members `target` lacks are added, and a
/// member that is an object on both sides is merged the same way. Nothing happens without a source or
/// when it is not an object; a target that is not an object starts out empty.
void OverrideArguments(CommandArguments& target, const CommandArguments* source);

} // namespace ZestLib
