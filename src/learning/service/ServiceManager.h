// ServiceManager: the static facade over the cloud service: authorised and typed reads, writes, and the offline mark.
#pragma once

#include "learning/service/ServiceManagerConfiguration.h"
#include "learning/service/ServiceUtility.h"

#include "engine/reflect/Json.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace ZestLib {

/// Addresses given to it are relative to the configuration's urlBase. Any failed read marks the service
/// offline for retrySeconds of game clock; meanwhile reads and immediate writes fail at once with
/// "Offline since " and the time. Queued writes ignore the mark. Main thread only.
struct ServiceManager {
    static constexpr const char* JsonContentType = "application/json";
    static constexpr const char* BinaryContentType = "application/octet-stream";

    /// GET of the full address. requireAuth: without a valid student session, onError gets "Must be
    /// logged in to retrieve value" before anything is sent (that does not mark the service offline).
    /// With a valid session the request carries "Authorization: Bearer <token>".
    static void Read(const std::string& relativeUrl, Internal::TextCallback onSuccess, Internal::TextCallback onError,
                     bool requireAuth);
    /// As Read, with the reply read as JSON into a T; a reply that does not read as a T goes to onError.
    template <class T>
    static void ReadObject(const std::string& relativeUrl, std::function<void(const T&)> onSuccess,
                           Internal::TextCallback onError, bool requireAuth) {
        Read(
            relativeUrl,
            [onSuccess = std::move(onSuccess), onError, relativeUrl](const std::string& text) {
                std::optional<T> value;
                try {
                    value = engine::ParseOutsideJsonOrThrow(text, relativeUrl).template get<T>();
                } catch (const std::exception& e) {
                    ReplyUnreadable(e, onError);
                    return;
                }
                if (onSuccess) onSuccess(*value);
            },
            onError, requireAuth);
    }

    /// Queues a write of the body to the full address in the persistent write queue; returns at once.
    /// Write and WriteObject are defined with the write queue.
    static void Write(const std::string& relativeUrl, const std::string& bodyText, const std::string& method = "POST");
    /// The body's JSON text, then Write.
    template <class T>
    static void WriteObject(const std::string& relativeUrl, const T& body, const std::string& method = "POST");

    /// Sends a body at once, outside the queue, with the bearer token of a current session (its expiry
    /// unchecked); success and failure move the offline mark as reads do.
    static void WriteImmediate(const std::string& relativeUrl, const std::string& bodyText, Internal::TextCallback onSuccess,
                               Internal::TextCallback onError, const std::string& method = "POST");

    static bool IsOffline();
    /// Marks the service offline from now (game clock); the message is not kept.
    static void NetworkFailure(const std::string& message);
    static void NetworkSuccess();
    /// onError, if given, gets "Offline since " and the game-clock time of the failure.
    static void OfflineError(const Internal::TextCallback& onError);
    /// The game-clock time of the last failure, while marked.
    static std::optional<double> OfflineSince();

    /// urlBase (or the region's cloud address when it is empty), then the relative address, with a "/"
    /// between them when the relative address lacks one.
    static std::string GetFullUrl(const std::string& relativeUrl);

    /// Loaded on first use from the stored topic, by default the region's cloud address, 1800 s and 30 s.
    static ServiceManagerConfiguration& Configuration();
    /// Reads the stored configuration again (after the store or the region changed).
    static void ReloadConfiguration();
    static void SaveConfiguration();

    /// The configuration as loaded (or not yet) and the offline mark; Restore puts them back (test worlds do).
    struct Snapshot {
        std::optional<ServiceManagerConfiguration> configuration;
        std::optional<double> offlineSince;
    };
    static Snapshot Capture();
    static void Restore(Snapshot snapshot);

private:
    static void ReplyUnreadable(const std::exception& e, const Internal::TextCallback& onError);
};

template <class T>
void ServiceManager::WriteObject(const std::string& relativeUrl, const T& body, const std::string& method) {
    Write(relativeUrl, Internal::ServiceUtility::ObjectToRequestText(body), method);
}

} // namespace ZestLib
