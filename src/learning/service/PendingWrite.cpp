/*
 * Turns a queued write into JSON text and back: ToText dumps what ToJson builds, and Parse
 * rebuilds the record or throws, so that no half-filled one reaches the caller.
 */
#include "learning/service/PendingWrite.h"

#include "learning/wire/WireJson.h"

namespace ZestLib::Internal {

engine::Json PendingWrite::ToJson() const {
    engine::Json j = engine::Json::object();
    j["Item"] = Item;
    j["Url"] = Url;
    // An unset Token or Method is written as null, which keeps its key in the record.
    j["Token"] = Token ? engine::Json(*Token) : engine::Json(nullptr);
    j["Method"] = Method ? engine::Json(*Method) : engine::Json(nullptr);
    j["failedAttempts"] = failedAttempts;
    return j;
}

std::string PendingWrite::ToText() const { return ToJson().dump(); }

PendingWrite PendingWrite::Parse(const std::string& text) {
    const engine::Json j = engine::ParseOutsideJsonOrThrow(text, "a queued write");
    if (!j.is_object()) throw WireFormatError("a queued write is not a JSON object");
    PendingWrite w;
    // Optionals tell a missing Item or Url from an empty text, which is accepted.
    std::optional<std::string> item, url;
    WireJson::Read(j, "Item", item);
    WireJson::Read(j, "Url", url);
    if (!item || !url) throw WireFormatError("a queued write has no Item or no Url");
    w.Item = std::move(*item);
    w.Url = std::move(*url);
    WireJson::Read(j, "Token", w.Token);
    WireJson::Read(j, "Method", w.Method);
    WireJson::Read(j, "failedAttempts", w.failedAttempts);
    return w;
}

} // namespace ZestLib::Internal
