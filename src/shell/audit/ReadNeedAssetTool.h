// ReadNeedAssetTool: the developer's audit of the sounds and pictures the "LearnAndIdentify" units name,
// copied from a working folder into two collection folders.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Json.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ZestLib {

struct Course;

/// Everything lies under desPath: sources in "audios" (<name>.mp3) and "Art" (any subfolder, .svg or
/// .png), copies into "AudioBake" and "ImagesBake", the name lists in "audios.json" and "images.json"
/// (one name a line). A name that is absolute or holds ".." is refused (logged, never copied), so the
/// copies stay inside the two collection folders. Missing files are logged one by one.
class ReadNeedAssetTool : public engine::Behaviour {
public:
    static constexpr const char* ImageValueType = "ZestLib.ImageValue";
    static constexpr const char* AudioValueType = "ZestLib.AudioValue";
    static constexpr const char* NotFoundAudio = "***********not find Audio***********";
    static constexpr const char* NotFoundImage = "***********not find Image***********";

    /// The desktop folder when the component is made: $XDG_DESKTOP_DIR, else $HOME/Desktop.
    std::filesystem::path desPath = DesktopFolder();
    std::vector<std::string> audios;
    std::vector<std::string> images;

    /// Loads the build's course and runs the whole audit.
    void ReadNeedAsset();
    /// The audit over a course already loaded (the student course).
    void ReadNeedAsset(const Course& course);
    void FindTypeName(const engine::Json& token);
    void FindAudios(const std::vector<std::string>& names);
    void FindImages(const std::vector<std::string>& names);

    static std::filesystem::path DesktopFolder();
    /// A token of the tree as the audit walks it: an object's member (with its name) or a value.
    struct Token {
        const std::string* member = nullptr;
        const engine::Json* value = nullptr;
    };

private:
    void Find(const Token& token);
};

} // namespace ZestLib
