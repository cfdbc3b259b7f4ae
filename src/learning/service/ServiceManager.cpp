// ServiceManager: configuration, offline mark, reads and immediate writes.
#include "learning/service/ServiceManager.h"

#include "learning/service/CommunicationReader.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "foundation/config/Configurator.h"
#include "foundation/region/RegionManager.h"

namespace ZestLib {

using Internal::CommunicationReader;
using Internal::TextCallback;

namespace {

// Both start empty: no configuration means it has not been loaded yet, and no offlineSince means
// the last known state is online.
struct State {
    std::optional<ServiceManagerConfiguration> configuration;
    std::optional<double> offlineSince;
};

// Built on the first call, so it can be used whatever the order in which other static objects are
// set up.
State& S() {
    static State s;
    return s;
}

ServiceManagerConfiguration LoadStored() {
    ServiceManagerConfiguration fallback;
    // Set before loading, so the region's address serves both as the default for Load and as the
    // result when Load throws.
    fallback.urlBase = RegionManager::CloudUrl();
    try {
        return Configurator::Load<ServiceManagerConfiguration>(ServiceManagerConfiguration::Topic, fallback);
    } catch (const std::exception&) {
        // The store has already logged why (without the stored text).
        engine::Debug::LogError("ServiceManager.Configuration: the stored service configuration cannot be read; using the default.");
        return fallback;
    }
}

/// Success and failure of a request move the offline mark before the caller hears of it.
TextCallback MarkingSuccess(TextCallback onSuccess) {
    return [onSuccess = std::move(onSuccess)](const std::string& text) {
        // Clearing the mark first lets onSuccess start a follow-up read that IsOffline would
        // otherwise still refuse.
        ServiceManager::NetworkSuccess();
        if (onSuccess) onSuccess(text);
    };
}

TextCallback MarkingFailure(TextCallback onError) {
    return [onError = std::move(onError)](const std::string& message) {
        // With the mark already set, an onError that tries again at once is turned away until
        // retrySeconds have passed.
        ServiceManager::NetworkFailure(message);
        if (onError) onError(message);
    };
}

} // namespace

// The reference is to the live state: changes through it count at once but are stored only by
// SaveConfiguration, and ReloadConfiguration overwrites them. Don't keep it across Restore, which
// may empty the optional.
ServiceManagerConfiguration& ServiceManager::Configuration() {
    auto& s = S();
    if (!s.configuration) s.configuration = LoadStored();
    return *s.configuration;
}

void ServiceManager::ReloadConfiguration() { S().configuration = LoadStored(); }

void ServiceManager::SaveConfiguration() {
    const auto& c = Configuration();
    Configurator::Save(ServiceManagerConfiguration::Topic,
                       engine::Json{{"urlBase", c.urlBase}, {"retrySeconds", c.retrySeconds}, {"timeout", c.timeout}});
}

std::string ServiceManager::GetFullUrl(const std::string& relativeUrl) {
    const std::string& stored = Configuration().urlBase;
    std::string url = stored.empty() ? RegionManager::CloudUrl() : stored;
    // empty() must be tested before front(). "items" gains a "/", "/items" is left as it is, and
    // an empty address gives the base with a "/" after it.
    if (relativeUrl.empty() || relativeUrl.front() != '/') url += '/';
    return url + relativeUrl;
}

bool ServiceManager::IsOffline() {
    const auto& since = S().offlineSince;
    // With a failure at 100 and retrySeconds at 1800, the service is offline at 1899 (99 < 100)
    // and open again at 1900. The mark itself stays until a success or Restore clears it.
    return since && engine::Time::TimeSinceStart() - Configuration().retrySeconds < *since;
}

// Every failure restarts the waiting time from now.
void ServiceManager::NetworkFailure(const std::string&) { S().offlineSince = engine::Time::TimeSinceStart(); }

void ServiceManager::NetworkSuccess() { S().offlineSince.reset(); }

std::optional<double> ServiceManager::OfflineSince() { return S().offlineSince; }

// Copies the state without loading a configuration, so one not yet loaded is restored as such.
ServiceManager::Snapshot ServiceManager::Capture() { return {S().configuration, S().offlineSince}; }

void ServiceManager::Restore(Snapshot snapshot) {
    S().configuration = std::move(snapshot.configuration);
    S().offlineSince = snapshot.offlineSince;
}

void ServiceManager::OfflineError(const TextCallback& onError) {
    // Without a mark the time is given as 0.
    if (onError) onError("Offline since " + engine::FormatNumber(S().offlineSince.value_or(0), true));
}

void ServiceManager::Read(const std::string& relativeUrl, TextCallback onSuccess, TextCallback onError, bool requireAuth) {
    if (IsOffline()) {
        OfflineError(onError);
        return;
    }
    // A missing login is the caller's to hear of; it says nothing about the network.
    if (!CommunicationReader::CheckCanRead(requireAuth, onError)) return;
    auto* reader = CommunicationReader::Instance();
    // The caller is told, but the mark does not move: no request was made, so nothing was learnt
    // about the network.
    if (!reader) {
        engine::Debug::LogError("ServiceManager.Read: there is no world to read in.");
        if (onError) onError("There is no world to read in.");
        return;
    }
    reader->ReadString(GetFullUrl(relativeUrl), MarkingSuccess(std::move(onSuccess)), MarkingFailure(std::move(onError)), requireAuth);
}

void ServiceManager::WriteImmediate(const std::string& relativeUrl, const std::string& bodyText, TextCallback onSuccess,
                                    TextCallback onError, const std::string& method) {
    if (IsOffline()) {
        OfflineError(onError);
        return;
    }
    try {
        auto* reader = CommunicationReader::Instance();
        if (!reader) throw std::runtime_error("there is no world to send in");
        auto request = Internal::ServiceUtility::CreateJsonPostRequest(GetFullUrl(relativeUrl), bodyText, method);
        // An empty authorization means the request goes out without the header instead of being
        // refused.
        if (auto auth = CommunicationReader::BearerAuthorization(false); !auth.empty()) request.SetHeader("Authorization", auth);
        reader->SendAndCheck(std::move(request), MarkingSuccess(std::move(onSuccess)), MarkingFailure(std::move(onError)));
    } catch (const std::exception& e) {
        // Anything thrown while preparing or handing over the request, a missing reader included,
        // also marks the service offline, unlike in Read.
        NetworkFailure(e.what());
        engine::Debug::LogException(e);
    }
}

// Reached from ReadObject after the request itself succeeded, so the offline mark is already
// cleared and stays so; only the caller hears of the bad reply.
void ServiceManager::ReplyUnreadable(const std::exception& e, const TextCallback& onError) {
    const std::string message = std::string("The reply could not be read: ") + e.what();
    engine::Debug::LogError("ServiceManager.ReadObject: " + message);
    if (onError) onError(message);
}

} // namespace ZestLib
