/*
 * Converts engine log kinds to the report's own and renders a stored entry for the viewer or for a
 * report. Details gives the full text, while ToString and ToVerboseString go through Cut and
 * Indented, so shortening never touches the stored Message.
 */
#include "shell/admin/Log.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {
namespace {

std::string Cut(const std::string& message) {
    // Few messages are this long in bytes; only those need decoding.
    if (message.size() < Log::MAX_MESSAGE_LENGTH) return message;
    // The limit counts code points, not bytes: 300 two-byte characters are 600 bytes and get this
    // far, but come back whole, while 600 ASCII characters are cut to 500. Cutting decoded points
    // also keeps a multi-byte character from being split.
    std::vector<Internal::CodePoint> points = Internal::DecodeUtf8(message);
    if (points.size() < Log::MAX_MESSAGE_LENGTH) return message;
    points.resize(Log::MAX_MESSAGE_LENGTH);
    return Internal::EncodeUtf8(points);
}

std::string Indented(const std::string& trace) {
    // Starts with the indent so that the trace begins on its own line: "a\nb" becomes two indented
    // lines below the message. An empty trace still adds one indented blank line.
    std::string out = Log::TraceIndent;
    for (char c : trace) {
        if (c == '\n') out += Log::TraceIndent;
        else out += c;
    }
    return out;
}

} // namespace

LogType Log::FromEngine(engine::LogType type) {
    switch (type) {
    case engine::LogType::Error: return LogType::Error;
    case engine::LogType::Warning: return LogType::Warning;
    case engine::LogType::Exception: return LogType::Exception;
    case engine::LogType::Log:
    case engine::LogType::Verbose: break;
    }
    return LogType::Log;
}

std::string Log::Details() const {
    return Message + "\n" + StackTrace;
}

engine::Color Log::MessageColor() const {
    switch (Type) {
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception: return engine::Color::Red();
    case LogType::Warning: return engine::Color::Yellow();
    case LogType::Log: break;
    }
    return engine::Color::White();
}

std::string Log::ToString() const {
    std::string out = Cut(Message);
    // Assert and Log entries end with the message here; ToVerboseString gives their trace too.
    if (Type == LogType::Error || Type == LogType::Warning || Type == LogType::Exception) out += Indented(StackTrace);
    return out;
}

std::string Log::ToVerboseString() const {
    return Cut(Message) + Indented(StackTrace);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Log) {
    using L = ZestLib::Log;
    type.Field("Type", &L::Type)
        .Field("Message", &L::Message)
        .Field("StackTrace", &L::StackTrace)
        .Property("Details", [](L& l) { return l.Details(); })
        .Property("MessageColor", [](L& l) { return l.MessageColor(); })
        .Property("Text", [](L& l) { return l.ToString(); });
}
ZS_REFLECT(ZestLib::LogType) {
    using T = ZestLib::LogType;
    type.Enum("Error", T::Error)
        .Enum("Assert", T::Assert)
        .Enum("Warning", T::Warning)
        .Enum("Log", T::Log)
        .Enum("Exception", T::Exception);
}
