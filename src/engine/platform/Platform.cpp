/*
 * Keeps the app's facts, starts other programs and gathers device information. The state lives in
 * function-local statics, created on first use and shared by the calls that read and replace it.
 * OpenUrl and StartProgram both build a Launch and hand it to the current launcher, which is Spawn
 * unless SetLauncher put in another. SystemInfo first collects raw text from the machine and then
 * parses it in a separate overload, so the parsing can run on any given text.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/web/WebRequest.h"

#include <openssl/rand.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>

// POSIX leaves this declaration to the program; Spawn passes it on so that children inherit the
// environment.
extern char** environ;

namespace engine {
namespace {

// Returned by mutable reference because SetFacts assigns through it.
PlatformFacts& CurrentFacts() {
    static PlatformFacts facts = PlatformFacts::BuiltIn();
    return facts;
}

// An empty function here means that Spawn is used.
Platform::Launcher& LauncherSlot() {
    static Platform::Launcher launcher;
    return launcher;
}

std::string& GraphicsDevice() {
    static std::string name;
    return name;
}

std::vector<pid_t>& Started() {
    static std::vector<pid_t> pids;
    return pids;
}

/// Collects programs that ended, so started ones do not linger as zombies.
void ReapStarted() {
    auto& pids = Started();
    // waitpid gives 0 while the child still runs, so that pid stays. An ended child gives its pid
    // and an error gives -1; both leave the list. Asking by pid leaves other children of the
    // process alone.
    std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Ended children are collected at the start of the next launch, since nothing here waits for them.
bool Spawn(const Platform::Launch& launch) {
    ReapStarted();
    const auto& argv = launch.argv;
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    // posix_spawn wants mutable pointers and a null at the end. They point into launch.argv, which
    // must stay unchanged until the call returns.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The folder change happens in the child; the app's own working folder stays as it is.
    if (!launch.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.workingFolder.c_str());
    pid_t pid = 0;
    const int rc = launch.searchPath ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                              : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The posix_spawn calls return the error number itself, and pid is meaningful only when that
    // is 0.
    if (rc != 0) return false;
    Started().push_back(pid);
    return true;
}

// Checks the form alone: 32 hex digits in either case and 4 dashes. The version and variant digits
// are not looked at.
bool IsDeviceId(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::optional<std::string> NewDeviceId() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) return std::nullopt;
    // The masks keep the random low bits: 0xab in byte 6 becomes 0x4b, and 0xff in byte 8 becomes
    // 0xbf.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits, which puts them at the text
        // positions IsDeviceId expects.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0x0f];
    }
    return out;
}

// Files under /proc report no useful size, so up to 1 MiB is read and the text is cut to what
// arrived. A file that cannot be opened gives an empty text.
std::string ReadSmallFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text;
    text.resize(1 << 20);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

/// Each "key : value" line of a /proc file, in order.
template <class F>
void ForEachEntry(std::string_view text, F&& f) {
    // A last line without a newline is still handled, and lines without a colon are skipped. The
    // first colon splits, so a value may contain more of them.
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) f(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

} // namespace

// Fields not set here keep the defaults of the struct.
PlatformFacts PlatformFacts::BuiltIn() {
    PlatformFacts facts;
    facts.packageIdentifier = std::string(BuildFacts::PackageIdentifier());
    facts.versionText = std::string(BuildFacts::Version());
    facts.buildManifest = std::string(BuildFacts::Manifest());
    return facts;
}

const PlatformFacts& Platform::Facts() { return CurrentFacts(); }
void Platform::SetFacts(PlatformFacts facts) { CurrentFacts() = std::move(facts); }

std::string Platform::DeviceId() {
    const auto folder = Folders::PersistentData();
    const auto file = folder / "DeviceId.txt";
    if (Files::Exists(file)) {
        if (auto text = Files::ReadText(file)) {
            // Trimming lets a file that gained a trailing newline still count as intact.
            const std::string_view id = Trim(*text);
            if (IsDeviceId(id)) return std::string(id);
        }
        Debug::LogWarning("The stored device id is damaged; a new one replaces it.");
    }
    auto id = NewDeviceId();
    // The order matters: the folder must exist before the file is written. An id that was not
    // stored is withheld, because the next call would make a different one.
    if (!id || !Files::MakeFolder(folder) || !Files::WriteText(file, *id)) {
        Debug::LogError("The device id could not be stored.");
        return {};
    }
    return *id;
}

bool Platform::OpenUrl(std::string_view url) {
    const std::string address(url);
    const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    // Rejects spaces, control characters and DEL; bytes above 0x7f pass this test and are left to
    // IsValidUrl.
    const bool plain = std::none_of(address.begin(), address.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    if (!web || !plain || !WebRequest::IsValidUrl(address)) {
        Debug::LogError("Not opened in the browser (not a web address): " + RedactUrl(address));
        return false;
    }
    if (!CurrentLauncher()(Launch{true, {"xdg-open", address}, {}})) {
        Debug::LogError("The browser could not be started for " + RedactUrl(address));
        return false;
    }
    return true;
}

bool Platform::StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& workingFolder) {
    Launch launch{false, {program.string()}, workingFolder};
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    // The empty check comes first so that a replaced launcher is not asked to start nothing.
    if (program.empty() || !CurrentLauncher()(launch)) {
        Debug::LogError("Could not start " + program.string());
        return false;
    }
    return true;
}

void Platform::SetLauncher(Launcher launcher) { LauncherSlot() = std::move(launcher); }
const Platform::Launcher& Platform::CurrentLauncherOverride() { return LauncherSlot(); }

const Platform::Launcher& Platform::CurrentLauncher() {
    // Kept static because a reference to it is returned.
    static const Launcher spawn = Spawn;
    return LauncherSlot() ? LauncherSlot() : spawn;
}

std::vector<std::pair<std::string, std::string>> Platform::SystemInfo() {
    SystemSources s;
    utsname u{};
    if (uname(&u) == 0) {
        s.sysname = u.sysname;
        s.release = u.release;
        s.version = u.version;
        s.machine = u.machine;
    }
    s.productName = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name");
    s.meminfo = ReadSmallFile("/proc/meminfo");
    s.cpuinfo = ReadSmallFile("/proc/cpuinfo");
    s.graphicsDevice = GraphicsDevice();
    return SystemInfo(s);
}

std::vector<std::pair<std::string, std::string>> Platform::SystemInfo(const SystemSources& s) {
    std::string cpu;
    int processors = 0;
    ForEachEntry(s.cpuinfo, [&](std::string_view key, std::string_view value) {
        // Every "processor" entry counts as one logical processor, while the name comes from the
        // first "model name" that is not empty.
        if (key == "processor") ++processors;
        if (cpu.empty() && key == "model name") cpu = value;
    });
    std::int64_t memoryMiB = 0;
    ForEachEntry(s.meminfo, [&](std::string_view key, std::string_view value) {
        if (key != "MemTotal") return;
        std::int64_t kib = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), kib);
        // from_chars stops at the first non-digit and the rest must be "kB": "16384000 kB" gives
        // 16000 MiB. Any other form leaves 0.
        if (ec == std::errc() && Trim(std::string_view(p, value.data() + value.size() - p)) == "kB") memoryMiB = kib / 1024;
    });
    std::string os = s.sysname;
    // Empty parts are skipped, so no doubled or leading spaces appear.
    for (const std::string* part : {&s.release, &s.version, &s.machine})
        if (!part->empty()) os += (os.empty() ? "" : " ") + *part;
    return {
        {"deviceModel", std::string(Trim(s.productName))},
        {"operatingSystem", os},
        {"processorType", cpu},
        {"processorCount", std::to_string(processors)},
        {"systemMemorySize", std::to_string(memoryMiB)},
        {"graphicsDeviceName", s.graphicsDevice},
    };
}

void Platform::SetGraphicsDeviceName(std::string name) { GraphicsDevice() = std::move(name); }

} // namespace engine
