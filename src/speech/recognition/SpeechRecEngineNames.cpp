/*
 * Picks the engine name by region and reports it as a one-element list.
 */
#include "speech/recognition/SpeechRecEngineNames.h"

#include "engine/reflect/Reflect.h"
#include "foundation/region/RegionManager.h"

namespace ZestLib {

const std::vector<std::string>& SpeechRecEngineNames::EngineNames() {
    // Decided once per component; a later region change does not alter the list.
    if (!names_) names_ = std::vector<std::string>{RegionManager::IsChinaVersion() ? "UnisoundEngine" : "GoogleEngine"};
    return *names_;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SpeechRecEngineNames) {
    type.Base<engine::Behaviour>().Property("EngineNames", &ZestLib::SpeechRecEngineNames::EngineNames);
}
