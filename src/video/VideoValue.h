// VideoValue: names a lesson video in content; its form marks video parameters in a unit's arguments.
#pragma once

#include "foundation/values/ValueBase.h"

#include <optional>
#include <string>

namespace ZestLib {

/// Where clips and subtitles are looked for: cached HQ, cached MQ, then the embedded HQ, MQ and LQ clips.
struct VideoFiles {
    static bool ClipExists(const std::string& name);
    /// The subtitles file of a clip ("Videos/Subtitles/<name>.srt" in the content).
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
