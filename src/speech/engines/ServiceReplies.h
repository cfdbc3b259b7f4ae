// ServiceReplies: the strict JSON reading shared by the speech engines' reply readers.
#pragma once

#include "engine/reflect/Json.h"
#include "learning/wire/WireJson.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZestLib::ServiceReplies {

/// A phrase and the service's confidence in it.
using Scored = std::pair<std::string, double>;

/// The reply's JSON object; WireFormatError for anything else (the message names `source`).
engine::Json ParseObject(std::string_view text, std::string_view source);
/// Members are matched as WireJson matches them. Absent or null: empty; another kind: WireFormatError.
const engine::Json* Array(const engine::Json& object, std::string_view name);
std::string Text(const engine::Json& object, std::string_view name);
double Number(const engine::Json& object, std::string_view name);
bool Flag(const engine::Json& object, std::string_view name);
/// An array element that must be an object.
const engine::Json& Object(const engine::Json& element, std::string_view name);

/// The phrases by confidence, highest first; equal confidences keep their order.
std::vector<std::string> BestFirst(std::vector<Scored> scored);

} // namespace ZestLib::ServiceReplies
