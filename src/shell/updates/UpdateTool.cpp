/*
 * Looks for a newer desktop version and shows the update button when there is one. Init reads the
 * local version and the address and starts Check as a routine, which fetches the server's version,
 * stores the reply and compares the two. A step that yields nothing ends the check and leaves the
 * button as it was. StartUpdate is independent of the check's state.
 */
#include "shell/updates/UpdateTool.h"

#include "shell/updates/UpdaterExtension.h"
#include "shell/updates/VersionNumbers.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace ux = Tessel::ExtensionMethods::UpdaterExtension;

void UpdateTool::Init() {
    // Stops an earlier check so that two do not run side by side. Clearing the handle makes
    // IsChecking false if Init returns early.
    StopRoutine(running_);
    running_ = {};
    if (ux::UpdaterFolder().empty()) {
        // The usual case on a machine without the desktop updater: kept in the log, not on the terminal.
        engine::Debug::LogVerbose("UpdateTool: No updater folder is set: no desktop update check.");
        return;
    }
    engine::Debug::Log("Checking if update is available for PC", this);
    // Read before Check stores the server's reply through WriteJson, and passed on by value, so
    // the comparison uses the version from before the check.
    const auto local = ux::IoExtension::ReadJson();
    if (!local) return;
    const auto url = ux::XmlExtension::GetUpdateURL();
    if (!url || url->empty()) return;
    running_ = StartRoutine(Check(*url, *local));
}

bool UpdateTool::IsChecking() const {
    engine::World* world = GetWorld();
    return running_ && world && world->Routines().IsRunning(running_);
}

engine::Routine UpdateTool::Check(std::string url, std::string localVersion) {
    auto request = ux::RequestExtension::HttpRequestVersion(url);
    if (!request) co_return;
    co_await *request;
    const auto text = ux::RequestExtension::ReplyText(*request);
    if (!text || text->empty() || !ux::IoExtension::WriteJson(*text)) co_return;
    const auto server = ux::VersionData::FromJson(*text);
    if (!server) co_return;
    const auto l = VersionNumbers::Parse(localVersion), s = VersionNumbers::Parse(server->version);
    if (!l || !s) {
        engine::Debug::Log("update check: cannot compare the versions \"" + localVersion + "\" and \"" + server->version + "\"", this);
        co_return;
    }
    engine::Debug::Log("local version\xEF\xBC\x9A" + localVersion + ",Server version:" + server->version, this);
    // Below zero means the local version is the older one; with equal versions or a newer local
    // one the button is not touched.
    if (VersionNumbers::Compare(*l, *s) < 0 && ux::ExeCmdExtension::BoolExsitExe())
        if (auto* button = updateButton.Get()) button->SetActive(true);
}

void UpdateTool::StartUpdate() {
    ux::ExeCmdExtension::StartExeByCMD();
}

ZS_REFLECT(UpdateTool) {
    using T = UpdateTool;
    type.Base<engine::Behaviour>()
        .Field("updateButton", &T::updateButton)
        .Method("Init", &T::Init)
        .Method("StartUpdate", &T::StartUpdate);
}
