// Platform: facts about the installed app and the device, and the few things the app asks of the desktop.
#pragma once

#include "engine/platform/BuildFacts.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// What the running package knows about itself. The built-in facts come from the build; tests put in
/// their own with Platform::SetFacts.
struct PlatformFacts {
    /// The package identifier (BuildFacts::PackageIdentifier()).
    std::string packageIdentifier;
    /// The app's version text (BuildFacts::Version()).
    std::string versionText;
    /// The store's version code of the package; -1: this platform has none (no expansion media check).
    std::int32_t versionCode = -1;
    /// "mounted" when the expansion folder can be used; the desktop has no such storage ("removed").
    std::string externalStorageState = "removed";
    /// Where the package's expansion media files live; empty here.
    std::filesystem::path expansionFolder;
    /// The build manifest's JSON text; nullopt when the build added none.
    std::optional<std::string> buildManifest;
    /// Whether the developer's extras are on (BuildFacts::kDeveloperBuild).
    bool developerBuild = BuildFacts::kDeveloperBuild;

    /// The facts of this build on this machine.
    static PlatformFacts BuiltIn();
};

/// Where the system information is read from; Platform::SystemInfo reads the machine's own.
struct SystemSources {
    std::string sysname, release, version, machine; // uname(2)
    std::string productName;                        // /sys/devices/virtual/dmi/id/product_name
    std::string meminfo;                            // /proc/meminfo
    std::string cpuinfo;                            // /proc/cpuinfo
    std::string graphicsDevice;                     // the OpenGL renderer string, empty before a context
};

/// All calls on the main thread.
class Platform {
public:
    static const PlatformFacts& Facts();
    /// Replaces the facts until the next call (tests); BuiltIn() puts the machine's back.
    static void SetFacts(PlatformFacts facts);

    /// A random UUID ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case) made the first time and kept in
    /// "DeviceId.txt" of the persistent data folder; a damaged file is replaced. Empty, logged, when it
    /// cannot be stored (then a later call tries again).
    static std::string DeviceId();

    /// Opens an absolute http or https address in the desktop's browser ("xdg-open" with the address as
    /// its one argument, no shell). False, logged, for any other address or when the program cannot start.
    static bool OpenUrl(std::string_view url);
    /// Starts the program at `program` with the arguments in `workingFolder` (empty: the app's own), no
    /// shell, standard input from /dev/null, and does not wait for it. False, logged, when it cannot start.
    static bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments = {},
                             const std::filesystem::path& workingFolder = {});

    /// What a launcher starts: argv[0] (searched on PATH when `searchPath`) with argv, in `workingFolder`
    /// when one is given.
    struct Launch {
        bool searchPath = false;
        std::vector<std::string> argv;
        std::filesystem::path workingFolder;
    };
    /// True when the program started.
    using Launcher = std::function<bool(const Launch& launch)>;
    /// Replaces the launcher (tests record what would start); null puts back posix_spawn.
    static void SetLauncher(Launcher launcher);
    static const Launcher& CurrentLauncher();
    /// The launcher SetLauncher put in place; null while posix_spawn is used.
    static const Launcher& CurrentLauncherOverride();

    /// Named properties: "deviceModel", "operatingSystem", "processorType", "processorCount",
    /// "systemMemorySize" (MiB), "graphicsDeviceName". Unknown values are empty (counts: "0").
    static std::vector<std::pair<std::string, std::string>> SystemInfo();
    static std::vector<std::pair<std::string, std::string>> SystemInfo(const SystemSources& sources);
    /// The renderer reports its device once its context exists.
    static void SetGraphicsDeviceName(std::string name);

    /// The desktop asks no permission for the microphone: always granted.
    static bool HasMicrophonePermission() { return true; }
    static void RequestMicrophonePermission() {}
};

} // namespace engine
