/*
 * Supplies the steps of a desktop update check that hands over to a separate updater program:
 * reading the server address from an XML file, recording the running version, requesting the
 * server's version, saving the answer and starting the program. The steps share the folder from
 * UpdaterFolder, which is looked up anew on each use. Failures come back as an empty optional or
 * false, so a caller can stop at the first step that yields nothing. The request is handed out
 * already sent, and ReplyText belongs after it has finished.
 */
#include "shell/updates/UpdaterExtension.h"

#include "shell/ShellSettings.h"

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Files.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace Tessel::ExtensionMethods::UpdaterExtension {

std::filesystem::path UpdaterFolder() {
    return ShellSettings::Text("updater", "folder");
}

std::string VersionData::ToJson() const {
    // ordered_json keeps the members in the order written here; the plain json type would sort
    // them by name.
    return nlohmann::ordered_json{{"version", version}, {"update_time", update_time}, {"infos", infos}}.dump();
}

std::optional<VersionData> VersionData::FromJson(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto v = j.find("version");
    if (v == j.end() || !v->is_string()) return std::nullopt;
    VersionData data;
    data.version = v->get<std::string>();
    // Only "version" is required. An update_time or infos of another kind stays empty, and
    // elements of infos that are not text are dropped: ["a", 1, "b"] gives two entries.
    if (auto t = j.find("update_time"); t != j.end() && t->is_string()) data.update_time = t->get<std::string>();
    if (auto i = j.find("infos"); i != j.end() && i->is_array())
        for (const auto& e : *i)
            if (e.is_string()) data.infos.push_back(e.get<std::string>());
    return data;
}

bool ExeCmdExtension::BoolExsitExe() {
    const auto folder = UpdaterFolder();
    if (folder.empty()) return false;
    const auto path = folder / exeName;
    struct stat st {};
    // lstat examines a link itself instead of its target, so a link fails the regular-file test
    // below. When nothing can be examined, the answer is false without a warning.
    if (lstat(path.c_str(), &st) != 0) return false;
    const bool owned = st.st_uid == geteuid() || st.st_uid == 0;
    // Mode 0755 passes; 0775 fails because the group may write, and 0644 fails because the owner
    // may not execute.
    if (!S_ISREG(st.st_mode) || !owned || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_mode & S_IXUSR) == 0) {
        engine::Debug::LogWarning("The updater program is not started: " + path.string() +
                                  " must be a regular executable file that only its owner can write.");
        return false;
    }
    return true;
}

void ExeCmdExtension::StartExeByCMD() {
    // Tested again at the moment of starting, since the file may have changed after an earlier
    // BoolExsitExe call.
    if (!BoolExsitExe()) return;
    const auto folder = UpdaterFolder();
    engine::Platform::StartProgram(folder / exeName, {}, folder);
}

std::optional<std::string> IoExtension::ReadJson() {
    // The folder must not be empty here: the join would leave the bare file name, a path relative
    // to the current directory.
    const auto path = UpdaterFolder() / infoJsonName;
    engine::Debug::Log("System.Environment.CurrentDirectory\xEF\xBC\x9A" + path.string());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes ten characters and a terminator, as in "2024-01-31", so it fits.
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    VersionData data{engine::Platform::Facts().versionText, date, {}};
    if (!engine::Files::WriteText(path, data.ToJson())) {
        engine::Debug::LogWarning("Exception:could not write " + path.string());
        return std::nullopt;
    }
    return data.version;
}

bool IoExtension::WriteJson(const std::string& str) {
    const auto path = UpdaterFolder() / updateJsonName;
    if (!engine::Files::WriteText(path, str)) {
        engine::Debug::LogWarning("Exception:could not write " + path.string());
        return false;
    }
    return true;
}

std::optional<engine::WebRequest> RequestExtension::HttpRequestVersion(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
    // test.
    const bool https = url.rfind("https://", 0) == 0;
    // The ":" or "/" after the address is part of each prefix, so a longer host name that merely
    // begins with these digits does not match.
    const bool loopback = url.rfind("http://127.0.0.1:", 0) == 0 || url.rfind("http://127.0.0.1/", 0) == 0;
    if (!(https || loopback) || !engine::WebRequest::IsValidUrl(url)) {
        engine::Debug::LogError("errorMessage:the update address must be an https address: " + engine::RedactUrl(url));
        return std::nullopt;
    }
    auto request = engine::WebRequest::Get(url);
    request.SetHeader("Accept", "text/html, application/xhtml+xml, */*");
    request.SetHeader("Content-Type", "text/html; charset=utf-8");
    request.SetTimeout(10);
    request.Send();
    return request;
}

std::optional<std::string> RequestExtension::ReplyText(const engine::WebRequest& request) {
    if (!request.Error().empty()) {
        const std::string status = std::to_string(request.ResponseCode());
        engine::Debug::Log(status);
        engine::Debug::Log("errorMessage:---  WebException  --- :" + request.Error() + " " + status);
        return std::nullopt;
    }
    engine::Debug::Log("<color=cyan><<<<<" + request.Text() + "</color>");
    return request.Text();
}

std::optional<std::string> XmlExtension::GetUpdateURL() {
    const auto path = UpdaterFolder() / "update.exe.config";
    engine::Debug::Log("GetUpdateURL()path:" + path.string());
    if (!engine::Files::Exists(path)) return std::nullopt;
    pugi::xml_document document;
    // A file that cannot be parsed gives the same result as an absent one.
    if (!document.load_file(path.c_str())) return std::nullopt;
    auto value = _GetValue(document.document_element());
    if (value) engine::Debug::Log(*value);
    return value;
}

std::optional<std::string> XmlExtension::_GetValue(const pugi::xml_node& parentNode) {
    for (pugi::xml_node child : parentNode.children()) {
        if (child.type() != pugi::node_element) continue;
        // An element's own attributes are tested before its children, which gives document order.
        // The attributes of parentNode itself are not looked at, so an entry on the root element
        // is not found.
        for (pugi::xml_attribute attribute : child.attributes()) {
            if (std::string_view(attribute.name()) == "key" && std::string_view(attribute.value()) == "checkoutPath") {
                pugi::xml_attribute v = child.attribute("value");
                // An empty "value" attribute gives an empty text, a missing one gives nothing.
                return v ? std::optional<std::string>(v.value()) : std::nullopt;
            }
        }
        if (child.first_child())
            if (auto found = _GetValue(child)) return found;
    }
    return std::nullopt;
}

} // namespace Tessel::ExtensionMethods::UpdaterExtension
