/*
 * Compares content problems and gives access to the process-wide collector, whose two Add calls do
 * nothing, so callers may report freely at no cost in memory.
 */
#include "foundation/values/MediaIssues.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

bool MediaProblem::operator==(const MediaProblem& other) const {
    // Severity takes no part: the same problem reported as Critical and as Shippable compares
    // equal.
    return ProblemDescription == other.ProblemDescription && Internal::EqualsIgnoreCase(RelativePath, other.RelativePath);
}

MediaIssues& MediaIssues::Instance() {
    static MediaIssues instance;
    return instance;
}

void MediaIssues::AddItem(const MediaProblem&, std::string_view) {}

void MediaIssues::AddRequiredResource(std::string_view, std::string_view) {}

} // namespace ZestLib

ZS_REFLECT(ZestLib::MediaIssueSeverity) {
    type.Enum("Critical", ZestLib::MediaIssueSeverity::Critical).Enum("Shippable", ZestLib::MediaIssueSeverity::Shippable);
}
