#include "learning/service/ServiceManagerConfiguration.h"

namespace ZestLib {

void to_json(nlohmann::json& j, const ServiceManagerConfiguration& c) {
    j = nlohmann::json{{"urlBase", c.urlBase}, {"retrySeconds", c.retrySeconds}, {"timeout", c.timeout}};
}

void from_json(const nlohmann::json& j, ServiceManagerConfiguration& c) {
    c = ServiceManagerConfiguration{{}, 0, 0};
    // Members of the wrong kind throw, and the caller falls back to the default record.
    if (auto it = j.find("urlBase"); it != j.end() && !it->is_null()) c.urlBase = it->get<std::string>();
    if (auto it = j.find("retrySeconds"); it != j.end() && !it->is_null()) c.retrySeconds = it->get<float>();
    if (auto it = j.find("timeout"); it != j.end() && !it->is_null()) c.timeout = it->get<int>();
}

} // namespace ZestLib
