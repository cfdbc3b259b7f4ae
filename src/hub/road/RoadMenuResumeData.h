// RoadMenuResumeData: where a road visit resumes: the environment it was left in and the building last visited.
#pragma once

#include <optional>
#include <string>

namespace InfiniteMap {

struct RoadMenuResumeData {
    std::optional<std::string> EnvironmentName;
    std::optional<std::string> BuildingName;

    /// {"EnvironmentName": …, "BuildingName": …}, absent values as null.
    std::string ToJson() const;
    /// Members of another kind than text read as null; nullopt when the text is not a JSON object (the
    /// reason goes to `error` when given, else to the log).
    static std::optional<RoadMenuResumeData> FromJson(const std::string& text, std::string* error = nullptr);
};

} // namespace InfiniteMap
