/*
 * Decides at start whether the media matches the running package, then either opens the intro
 * scene or fetches the media file. A fetch runs from DownloadLatestObb into the Download routine,
 * which spreads the wait over frames and reports through the reflected members. A failed download
 * ends with a message and no automatic retry. Success does not lead on to the intro either: it
 * sets readyForRestart and leaves RestartApp to be called.
 */
#include "shell/startup/MediaDownloader.h"

#include "shell/ShellSettings.h"
#include "shell/startup/ObbHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/web/WebRequest.h"

#include <charconv>
#include <cmath>
#include <filesystem>

void MediaDownloader::Start() {
    // Without a version code there is nothing to compare, so the resource is not read.
    ObbHelper::PopulateOBBData();
    // A missing resource makes the lambda return false, so it leads to a download just as a
    // different version does.
    const bool current = ObbHelper::apk_version == -1 || [] {
        const auto version = engine::Resources::LoadText("ObbVersion");
        return version && *version == std::to_string(ObbHelper::apk_version);
    }();
    if (current)
        EnterIntroScene();
    else
        DownloadLatestObb();
}

void MediaDownloader::EnterIntroScene() {
    if (auto* world = GetWorld()) world->LoadScene("Intro");
}

void MediaDownloader::RestartApp() {
    if (auto* world = GetWorld()) world->Quit();
}

void MediaDownloader::DownloadLatestObb() {
    userMessage = kMissingMediaMessage;
    engine::Debug::LogError(userMessage, this);
    const auto folder = ObbHelper::GetExpansionFilePath();
    if (!folder) {
        engine::Debug::LogError("External storage is not available!", this);
        return;
    }
    // The folder is known to exist as a value here, so GetMainOBBPath returns a path and the
    // dereference is valid.
    const std::filesystem::path path = *ObbHelper::GetMainOBBPath(folder);
    engine::Files::MakeFolder(path.parent_path());
    StartRoutine(Download(path.filename().string(), path.string()));
}

// The strings are taken by value because the routine outlives its caller's locals; references to
// them would dangle after the first co_await.
engine::Routine MediaDownloader::Download(std::string obbFileName, std::string savePath) {
    const std::string host = ShellSettings::Text("media", "host");
    if (host.empty()) {
        userMessage = kDownloadErrorMessage;
        engine::Debug::LogError("No media host is set (settings \"media\"/\"host\").", this);
        co_return;
    }
    const std::string url = host + "/K9-MWP/" + obbFileName;
    engine::Debug::Log("Attempting to download from: " + engine::RedactUrl(url), this);
    auto request = engine::WebRequest::Download(url, savePath);
    request.Send();
    // Polls once a frame. The loop ends without a last update, so the progress text may stay below
    // 100% after a finished download.
    while (!request.IsDone()) {
        progress = ProgressText(request.DownloadProgress());
        co_await engine::NextFrame{};
    }
    if (request.Error().empty()) {
        const std::filesystem::path saved(savePath);
        // The new file matches the deletion pattern too, so its name must be passed as the one to
        // keep.
        DeleteOldExpansionFiles(saved.parent_path().string(), ObbHelper::apk_package, obbFileName);
        readyForRestart = true;
        userMessage = kDownloadedMessage;
        engine::Debug::Log("Successfully downloaded " + obbFileName + " and saved to " + savePath, this);
    } else {
        userMessage = kDownloadErrorMessage;
        engine::Debug::LogError(request.Error(), this);
    }
}

std::string MediaDownloader::ProgressText(double progress) {
    // Scaling by 1000 and dividing by 10 keeps one decimal: 0.1234 gives 123.4, rounds to 123 and
    // becomes 12.3.
    const double percent = std::nearbyint(progress * 1000.0) / 10.0; // the default rounding: ties to even
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, percent);
    std::string number = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    // Pads to a steady width: "12.3" gets two spaces and "100" gets three.
    if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
    return number + "%";
}

void MediaDownloader::DeleteOldExpansionFiles(const std::string& folder, const std::string& package, const std::string& keep) {
    const std::string suffix = "." + package + ".obb";
    for (const auto& entry : engine::Files::List(folder)) {
        const std::string& name = entry.name;
        // The 5 is the length of "main.". The minimum keeps the subtraction below from wrapping
        // and stops prefix and suffix from sharing a dot: for package "pkg", "main.pkg.obb" has 12
        // characters, needs 13 and is left alone.
        if (entry.isFolder || name == keep || name.size() < 5 + suffix.size()) continue;
        if (name.rfind("main.", 0) == 0 && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            engine::Files::Delete(entry.path);
    }
}

ZS_REFLECT(MediaDownloader) {
    using T = MediaDownloader;
    type.Base<engine::Behaviour>()
        .Field("userMessage", &T::userMessage)
        .Field("progress", &T::progress)
        .Field("readyForRestart", &T::readyForRestart)
        .Method("DownloadLatestObb", &T::DownloadLatestObb)
        .Method("EnterIntroScene", &T::EnterIntroScene)
        .Method("RestartApp", &T::RestartApp);
}
