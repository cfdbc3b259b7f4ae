/*
 * Each getter returns a view of a text macro fixed at compile time, so nothing is read while the
 * app runs.
 */
#include "engine/platform/BuildFacts.h"

#include "engine/platform/BuildFactsData.h"

namespace engine {

std::string_view BuildFacts::Version() { return ZS_BUILD_VERSION; }
std::string_view BuildFacts::Commit() { return ZS_BUILD_COMMIT; }
std::string_view BuildFacts::Branch() { return ZS_BUILD_BRANCH; }
std::string_view BuildFacts::PackageIdentifier() { return ZS_BUILD_PACKAGE_ID; }
std::string_view BuildFacts::Manifest() { return ZS_BUILD_MANIFEST; }

} // namespace engine
