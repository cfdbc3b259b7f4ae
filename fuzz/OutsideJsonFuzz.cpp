// libFuzzer target: every JSON file or record that comes from outside (course files, settings, the
// preference file, physics settings, animator controllers, Base64 artifact replies, book texts, the reward
// configuration) is loaded or refused, at any depth, without crashing, leaking or hanging.
#include "engine/animation/AnimatorController.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/reflect/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "hub/rewards/RewardManager.h"
#include "learning/course/CourseRecords.h"
#include "learning/session/PasswordUtility.h"
#include "reading/books/BookContent.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/zs-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        std::filesystem::path p = made ? made : "/tmp";
        engine::Folders::SetPersistentData(p);
        engine::Folders::SetConfig(p);
        return p;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& folder = Folder();

    try {
        (void)ZestLib::ReadCourse(engine::ParseOutsideJsonOrThrow(text, "fuzzed course"));
    } catch (const std::exception&) {
        // refused: the course manager reports it
    }
    (void)engine::Physics2DSettings::LoadJson(text);
    (void)engine::AnimatorController::FromJson(text, "fuzzed");
    (void)ZestLib::BookContent::ParseBookText(text);
    (void)ZestLib::BookContent::ParseAudioOverrides(text);
    (void)RewardManager::ReadConfig(text);

    std::string refused;
    const engine::Json reply = engine::ParseOutsideJson(text, "fuzzed artifact", &refused);
    if (reply.is_string()) (void)ZestLib::PasswordUtility::FromBase64(reply.get_ref<const std::string&>());

    // The stored files go through the file layer, as at start-up; each input starts from an empty folder
    // (a damaged file is set aside beside it).
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    engine::Files::WriteText(folder / "override.json", text);
    engine::Settings::Load(folder / "override.json");
    engine::Files::WriteText(engine::Preferences::FilePath(), text);
    engine::Preferences::Reload();
    engine::Preferences::SetString("k", "v");
    (void)engine::Preferences::Save();
    return 0;
}
