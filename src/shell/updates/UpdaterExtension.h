// The desktop updater's helpers: its program, its two small files, its version request and its XML config.
#pragma once

#include "engine/web/WebRequest.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace Tessel::ExtensionMethods::UpdaterExtension {

/// The folder that holds the updater program, its configuration and both files: the settings'
/// "updater"/"folder". Empty: the desktop update check is off (no request, no button).
std::filesystem::path UpdaterFolder();

/// The content of "info.txt" and of the update server's answer.
struct VersionData {
    std::string version;
    /// "yyyy-MM-dd"
    std::string update_time;
    std::vector<std::string> infos;

    std::string ToJson() const;
    /// Nullopt unless the text is a JSON object with a text "version".
    static std::optional<VersionData> FromJson(const std::string& text);
};

class ExeCmdExtension {
public:
    static constexpr const char* exeName = "update.exe";
    /// The updater program exists in the updater folder as a regular file (not a link), executable, owned
    /// by this user or root, and writable by no one else. Anything else is logged and counts as absent.
    static bool BoolExsitExe();
    /// Starts the updater program in its folder, without a shell, and does not wait for it; only when
    /// BoolExsitExe holds at that moment.
    static void StartExeByCMD();
};

class IoExtension {
public:
    static constexpr const char* infoJsonName = "info.txt";
    static constexpr const char* updateJsonName = "update.txt";
    /// Writes "info.txt" ({version: the running version, update_time: today, infos: []}) and gives the
    /// running version; none, with a warning, when the file cannot be written.
    static std::optional<std::string> ReadJson();
    /// Replaces "update.txt" with the text; false, with a warning, when it cannot.
    static bool WriteJson(const std::string& str);
};

class RequestExtension {
public:
    /// The sent GET for the update server's version (10 s time-out), for a routine to await; none, logged,
    /// for an address that is not https (plain http only to the loopback address 127.0.0.1).
    static std::optional<engine::WebRequest> HttpRequestVersion(const std::string& url);
    /// The finished request's body, logged; none, logged as "errorMessage:…", on a failure.
    static std::optional<std::string> ReplyText(const engine::WebRequest& request);
};

class XmlExtension {
public:
    /// "checkoutPath" of "update.exe.config" in the updater folder; none without the file or the entry.
    static std::optional<std::string> GetUpdateURL();
    /// Depth first in document order: the "value" attribute of the first element whose attribute "key"
    /// is "checkoutPath".
    static std::optional<std::string> _GetValue(const pugi::xml_node& parentNode);
};

} // namespace Tessel::ExtensionMethods::UpdaterExtension
