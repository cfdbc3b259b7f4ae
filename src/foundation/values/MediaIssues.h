// Content-validation records that values' IsValid hand over: problems, required resources, video names.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace ZestLib {

enum class MediaIssueSeverity : std::int32_t { Critical = 0, Shippable = 1 };

/// Two problems are the same when their descriptions are equal exactly and their paths ignoring case.
struct MediaProblem {
    std::string ProblemDescription;
    std::string RelativePath;
    MediaIssueSeverity Severity = MediaIssueSeverity::Critical;

    MediaProblem() = default;
    MediaProblem(std::string problemDescription, std::string relativePath, MediaIssueSeverity severity)
        : ProblemDescription(std::move(problemDescription)), RelativePath(std::move(relativePath)), Severity(severity) {}

    bool operator==(const MediaProblem& other) const;
};

struct MediaProblemWithContexts : MediaProblem {
    std::string Contexts;
};

/// One per process. Problems and required resources are accepted and not kept; only the required video
/// names are kept, for whoever collects them.
class MediaIssues {
public:
    static MediaIssues& Instance();

    std::set<std::string> RequiredVideoNames;

    void AddItem(const MediaProblem& newItem, std::string_view context);
    /// `resourceType` is the asset kind's name ("Sprite", "AudioClip", "SceneObject").
    void AddRequiredResource(std::string_view resourceName, std::string_view resourceType);
    /// Problems are not kept, so there is nothing to forget; the video names stay.
    void Clear() {}
};

} // namespace ZestLib
