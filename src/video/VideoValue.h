// VideoValue: names a lesson video in content; its form marks video parameters in a unit's arguments.
#pragma once

#include "foundation/values/ValueBase.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

/// Where clips and subtitles are looked for: cached HQ, cached MQ, then the embedded HQ, MQ and LQ clips.
/// The cache is Folders::TemporaryCache(); the embedded assets are the content folder and, after it, the
/// content the build makes (the folder holding Resources::GeneratedRoot()), where the clips are made.
struct VideoFiles {
    /// A clip's file as found: its place relative to its folder ("Videos/MQ/<name>.mp4") and its full path.
    struct Found {
        bool cached = false;
        std::string relativePath;
        std::filesystem::path fullPath;
    };

    /// Not empty, short enough for a file name, no folder separator, ".." or control character: a name
    /// (often from course data) that cannot lead out of the folders.
    static bool IsSafeClipName(std::string_view name);
    /// The first of cached HQ, cached MQ, embedded HQ, MQ and LQ that exists; none for an unsafe name.
    static std::optional<Found> FindClip(const std::string& name);
    static bool ClipExists(const std::string& name) { return FindClip(name).has_value(); }
    /// The embedded file at `relativePath`: in the first embedded folder holding it, else in the content
    /// folder.
    static std::filesystem::path EmbeddedFullPath(const std::string& relativePath);
    /// Whether an embedded folder holds `relativePath` as a file.
    static bool EmbeddedExists(const std::string& relativePath);
    /// The subtitles file of a clip ("Videos/Subtitles/<name>.srt" in the embedded assets).
    static std::string GetSubtitlesPath(const std::string& name);
};

/// JSON: {"$type": "ZestLib.VideoValue", "videoName": text}, with "areSubtitlesRequired": true when set.
class VideoValue : public ValueBase {
public:
    std::optional<std::string> videoName;
    bool areSubtitlesRequired = false;

    void SetValue(std::string value) { videoName = std::move(value); }

    /// "--" stands for no video and is valid; a name with an apostrophe is invalid; otherwise the name is
    /// required and the clip (and, when asked for, its subtitles) must exist.
    bool IsValid(const std::string& context) override;
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;
};

} // namespace ZestLib
