// content-audit: lists and collects the sounds and pictures the course's "LearnAndIdentify" units name.
#include "shell/audit/ReadNeedAssetTool.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Runs the asset collection from the command line, without the rest of the application. The
// options are parsed first, then settings are loaded, and a world is created to host the tool
// component that does the work. A bad option or a missing working folder ends with exit code 2; a
// completed run prints the tool's counts and returns 0, even when both are zero.
constexpr const char* kUsage =
    "usage: content-audit [--root DIR] [--settings FILE]\n"
    "  --root DIR        the working folder (\"audios\", \"Art\"; the copies go to \"AudioBake\" and \"ImagesBake\",\n"
    "                    the lists to \"audios.json\" and \"images.json\"); the desktop folder by default\n"
    "  --settings FILE   read settings from FILE instead of the user's settings.json\n";

} // namespace

int main(int argc, char** argv) {
    std::string root, settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An option given last has no value, so it falls through to the error below. If an option
        // is repeated, the last value wins.
        if ((a == "--root" || a == "--settings") && i + 1 < argc) {
            (a == "--root" ? root : settings) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "content-audit: unknown or incomplete option \"%s\"\n%s", argv[i], kUsage);
        return 2;
    }
    engine::Settings::Load(settings);
    engine::World world(std::make_unique<engine::ManualClock>());
    auto* tool = world.CreateObject("Content audit")->AddComponent<ZestLib::ReadNeedAssetTool>();
    // Without --root the tool keeps the folder it set itself.
    if (!root.empty()) tool->desPath = root;
    std::error_code ec;
    // The error_code overload returns false on failure instead of throwing.
    if (!std::filesystem::is_directory(tool->desPath, ec)) {
        std::fprintf(stderr, "content-audit: no such folder: %s\n", tool->desPath.string().c_str());
        return 2;
    }
    tool->ReadNeedAsset();
    std::printf("content-audit: %zu sounds, %zu pictures (lists in %s)\n", tool->audios.size(), tool->images.size(),
                tool->desPath.string().c_str());
    return 0;
}
