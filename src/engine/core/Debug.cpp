/*
 * Builds each log line once, then sends it to stderr and to the registered handlers under one
 * mutex. A per-thread flag marks that handlers are running, so a line they log themselves bypasses
 * both the mutex and the handlers. Trace lines take a separate path without a lock: stdout when
 * enabled, then their own listeners.
 */
#include "engine/core/Debug.h"

#include "engine/core/Object.h"
#include "engine/core/TraceListeners.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Handler>> handlers;
    int nextToken = 1;
    std::atomic<bool> echo{true};
};

LogState& State() {
    // Created on first use, so logging from another file's static initialiser finds it ready.
    static LogState state;
    return state;
}

thread_local bool inHandler = false;

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    case LogType::Exception: return "exception: ";
    default: return "";
    }
}

std::atomic<bool> traceEnabled{false};

} // namespace

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    // Built before the lock is taken, so the context's LogPath runs without the mutex held.
    LogEntry entry{type, std::string(message), context ? context->LogPath() : std::string()};
    auto& s = State();
    const bool echo = type != LogType::Verbose;
    // This thread already holds the mutex here and must not lock it again. The line is printed
    // even with echo switched off, without its context; a verbose one is dropped.
    if (inHandler) {
        if (echo) std::fprintf(stderr, "%s%s\n", Prefix(type), entry.message.c_str());
        return;
    }
    std::lock_guard lock(s.mutex);
    if (echo && s.echo.load(std::memory_order_relaxed)) {
        if (entry.context.empty())
            std::fprintf(stderr, "%s%s\n", Prefix(type), entry.message.c_str());
        else
            std::fprintf(stderr, "%s%s (%s)\n", Prefix(type), entry.message.c_str(), entry.context.c_str());
    }
    inHandler = true;
    for (auto& [token, handler] : s.handlers) {
        // An escaping exception would leave inHandler set, and this thread's later lines would
        // never reach a handler.
        try {
            handler(entry);
        } catch (...) {
            std::fprintf(stderr, "error: a log handler threw\n");
        }
    }
    inHandler = false;
}

void Debug::Log(std::string_view m, const Object* c) { Write(LogType::Log, m, c); }
void Debug::LogWarning(std::string_view m, const Object* c) { Write(LogType::Warning, m, c); }
void Debug::LogError(std::string_view m, const Object* c) { Write(LogType::Error, m, c); }
void Debug::LogException(const std::exception& e, const Object* c) { Write(LogType::Exception, e.what(), c); }
void Debug::LogException(std::string_view what, const Object* c) { Write(LogType::Exception, what, c); }
void Debug::LogVerbose(std::string_view m) { Write(LogType::Verbose, m, nullptr); }

int Debug::AddHandler(Handler handler) {
    auto& s = State();
    // Write holds this non-recursive mutex while handlers run, so a handler must not add or remove
    // handlers.
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.handlers.emplace_back(token, std::move(handler));
    return token;
}

void Debug::RemoveHandler(int token) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.handlers, [token](auto& h) { return h.first == token; });
}

void Debug::SetEcho(bool echo) { State().echo = echo; }
bool Debug::Echo() { return State().echo; }

void Trace::SetEnabled(bool enabled) { traceEnabled = enabled; }
bool Trace::Enabled() { return traceEnabled; }

namespace {
struct TraceListeners {
    std::vector<std::pair<int, trace::Listener>> listeners;
    int nextToken = 1;
};
TraceListeners& Listeners() {
    static TraceListeners listeners;
    return listeners;
}
} // namespace

void Trace::Line(std::string_view text) {
    // The switch covers stdout only: listeners get the line either way.
    if (traceEnabled) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // Over a copy: a listener may remove itself.
    if (auto& l = Listeners(); !l.listeners.empty())
        for (const auto& [token, listener] : std::vector(l.listeners)) listener(text);
}

// Tokens count up from 1 and are not reused, so removing with a stale one does nothing.
int trace::AddListener(Listener listener) {
    auto& l = Listeners();
    l.listeners.emplace_back(l.nextToken, std::move(listener));
    return l.nextToken++;
}

void trace::RemoveListener(int token) { std::erase_if(Listeners().listeners, [token](auto& e) { return e.first == token; }); }

} // namespace engine
