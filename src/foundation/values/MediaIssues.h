// Content-validation records that values' IsValid hand over: problems, required resources, video names.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    struct Hash {
        std::size_t operator()(const MediaProblem& p) const;
    };
};

struct MediaProblemWithContexts : MediaProblem {
    std::string Contexts;
};

/// One per process. Problems and required resources are accepted and not kept; the required video names
/// are kept for whoever collects them.
class MediaIssues {
public:
    static MediaIssues& Instance();

    std::set<std::string> RequiredVideoNames;

    void AddItem(const MediaProblem& newItem, std::string_view context);
    /// `resourceType` is the asset kind's name ("Sprite", "AudioClip", "SceneObject").
    void AddRequiredResource(std::string_view resourceName, std::string_view resourceType);
    /// Forgets the reported problems and their contexts.
    void Clear();

private:
    std::unordered_map<MediaProblem, std::vector<std::string>, MediaProblem::Hash> _contexts;
    std::unordered_set<MediaProblem, MediaProblem::Hash> _reportedProblems;
    std::unordered_map<std::string, std::set<std::string>> _requiredResources;
};

} // namespace ZestLib
