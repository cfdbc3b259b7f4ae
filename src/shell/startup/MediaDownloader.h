// MediaDownloader: the first scene's check that the package's expansion media is current, and its download.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

/// When it starts: a version code of -1, or a text resource "ObbVersion" equal to the version code's
/// decimal text (exactly, no trimming), enters "Intro"; anything else downloads
/// "main.<code>.<package>.obb" from the settings' "media"/"host" + "/K9-MWP/" into the expansion folder.
/// The download goes to a ".part" file; only once it is complete are the older main expansion files of
/// the package deleted, so a failed download keeps them. Scenes bind the three members below.
class MediaDownloader : public engine::Behaviour {
public:
    static constexpr const char* kMissingMediaMessage =
        "Zest School is missing media files and is attempting to download them now. This may take a while "
        "depending on your internet connection.";
    static constexpr const char* kDownloadedMessage = "Media downloaded successfully. Please restart Zest School.";
    static constexpr const char* kDownloadErrorMessage =
        "There was an error downloading the required media. Please make sure you are connected to the internet "
        "and that you have the latest version of Zest School installed.";

    /// The message shown to the user; empty until a download is needed.
    std::string userMessage;
    /// The download percentage as shown ("  12.3%"); empty before the first poll.
    std::string progress;
    /// Set once the media file has been downloaded.
    bool readyForRestart = false;

    void DownloadLatestObb();
    void EnterIntroScene();
    /// Quits the app; the user starts it again.
    void RestartApp();

    /// progress × 100 rounded to one decimal (ties to even) in its shortest form, spaces in front up to six
    /// characters, then "%".
    static std::string ProgressText(double progress);
    /// Deletes the folder's files (not subfolders) named "main.*.<package>.obb", except `keep`.
    static void DeleteOldExpansionFiles(const std::string& folder, const std::string& package, const std::string& keep);

protected:
    void Start() override;

private:
    engine::Routine Download(std::string obbFileName, std::string savePath);
};
