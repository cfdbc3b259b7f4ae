// libFuzzer target: any text read as the speech calibration file or as the homophone table is refused or
// read without crashing, and the calibration of what was read stays inside its bounds.
#include "engine/reflect/Json.h"
#include "speech/detection/SpeechCalibrationManager.h"
#include "speech/recognition/HomophoneNormalizer.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto read = ZestLib::SpeechCalibrationManager::Read(text, "fuzz", error)) {
        const auto c = ZestLib::SpeechCalibrationManager::CalibrationOf(*read);
        if (!(c.minimumSpread >= 0.05f && c.minimumSpread <= 0.3f)) __builtin_trap();
        if (!(c.floor >= 0 && c.floor <= 0.5f)) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }

    const auto json = engine::ParseOutsideJson(text, "fuzz", &error);
    if (json.is_object() && json.contains("HomophoneLines") && json["HomophoneLines"].is_array()) {
        std::vector<std::string> lines;
        for (const auto& line : json["HomophoneLines"])
            if (line.is_string()) lines.push_back(line.get<std::string>());
        try {
            (void)ZestLib::HomophoneNormalizer::Parse(lines);
        } catch (const std::invalid_argument&) {
        }
    }
    return 0;
}
