// ServiceManagerConfiguration: the stored base address of the cloud service and how long a failure keeps it offline.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace ZestLib {

/// Kept as JSON under the topic "ServiceManagerConfiguration" (device scope).
struct ServiceManagerConfiguration {
    static constexpr const char* Topic = "ServiceManagerConfiguration";

    /// Base address without a trailing "/"; empty reads as the region's cloud address.
    std::string urlBase;
    /// Seconds of game clock a failed read keeps the service marked offline.
    float retrySeconds = 1800;
    /// Stored and loaded; no request uses it.
    int timeout = 30;
};

/// Members in declaration order. A stored record that lacks a member leaves it empty or 0.
void to_json(nlohmann::json& j, const ServiceManagerConfiguration& c);
void from_json(const nlohmann::json& j, ServiceManagerConfiguration& c);

} // namespace ZestLib
