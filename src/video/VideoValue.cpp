/*
 * Finds clips and subtitles on disk, and loads, saves and checks the values that name them.
 * VideoFiles screens a name before it becomes part of a path, then looks in the cache and in the
 * embedded folders. VideoValue holds the name and the subtitle flag; its IsValid uses those
 * lookups and files what it finds wrong with MediaIssues.
 */
#include "video/VideoValue.h"

#include "foundation/values/MediaIssues.h"
#include "foundation/values/ValueReflect.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Folders.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace ZestLib {

namespace {

bool IsFile(const std::filesystem::path& path) {
    // The error_code overload makes a missing or unreadable path a plain false instead of an
    // exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The embedded folders in search order.
std::vector<std::filesystem::path> EmbeddedRoots() {
    // The content folder is always present, so the list is never empty; EmbeddedFullPath relies on
    // that when it calls front().
    std::vector<std::filesystem::path> roots{engine::Folders::Content()};
    if (const auto& generated = engine::Resources::GeneratedRoot(); !generated.empty()) roots.push_back(generated.parent_path());
    return roots;
}

} // namespace

// Accepts only names that stay a single file name once joined to a folder, hence no separators and
// no "..". The suffix takes 9 bytes, so a name of 246 bytes passes and one of 247 does not.
bool VideoFiles::IsSafeClipName(std::string_view name) {
    // Room for the cache's "<name>.mp4.part" within the file system's 255-byte name limit.
    constexpr std::size_t kMaxLength = 255 - std::string_view(".mp4.part").size();
    if (name.empty() || name.size() > kMaxLength || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 letter are negative and would be
        // taken for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

std::optional<VideoFiles::Found> VideoFiles::FindClip(const std::string& name) {
    if (!IsSafeClipName(name)) return std::nullopt;
    const std::string file = name + ".mp4";
    const auto& cache = engine::Folders::TemporaryCache();
    // The cache comes first whatever the quality: a cached MQ file wins over an embedded HQ one.
    for (const char* quality : {"Videos/HQ/", "Videos/MQ/"})
        if (auto path = cache / (quality + file); IsFile(path)) return Found{true, quality + file, path};
    // Quality is the outer loop, so HQ in the second folder beats MQ in the first.
    for (const char* quality : {"Videos/HQ/", "Videos/MQ/", "Videos/LQ/"})
        for (const auto& root : EmbeddedRoots())
            if (auto path = root / (quality + file); IsFile(path)) return Found{false, quality + file, path};
    return std::nullopt;
}

std::filesystem::path VideoFiles::EmbeddedFullPath(const std::string& relativePath) {
    const auto roots = EmbeddedRoots();
    for (const auto& root : roots)
        if (IsFile(root / relativePath)) return root / relativePath;
    // No folder has the file: the caller still gets a path, which it can report or test itself.
    return roots.front() / relativePath;
}

bool VideoFiles::EmbeddedExists(const std::string& relativePath) {
    for (const auto& root : EmbeddedRoots())
        if (IsFile(root / relativePath)) return true;
    return false;
}

std::string VideoFiles::GetSubtitlesPath(const std::string& name) {
    if (!IsSafeClipName(name)) return {};
    return EmbeddedFullPath("Videos/Subtitles/" + name + ".srt").string();
}

void VideoValue::LoadInternal(const Json& token, bool) {
    // Both fields are cleared first, so a reused value keeps nothing from an earlier load, even if
    // the token is not an object.
    videoName.reset();
    areSubtitlesRequired = false;
    if (!token.is_object()) return;
    if (auto it = token.find("videoName"); it != token.end()) videoName = ValueJson::ScalarText(*it);
    // Only a JSON true counts; 1 or "true" leaves the flag off.
    if (auto it = token.find("areSubtitlesRequired"); it != token.end()) areSubtitlesRequired = it->is_boolean() && it->get<bool>();
}

Json VideoValue::Save() const {
    Json out = Json::object();
    out["$type"] = "ZestLib.VideoValue";
    // An unset name is written as null, which keeps it distinct from an empty one.
    out["videoName"] = videoName ? Json(*videoName) : Json();
    // Written when set, so copies of the value keep it.
    if (areSubtitlesRequired) out["areSubtitlesRequired"] = true;
    return out;
}

bool VideoValue::IsValid(const std::string& context) {
    const std::string name = videoName.value_or(std::string());
    // This name passes without any lookup and is not added to the required names.
    if (name == "--") return true;
    if (name.find('\'') != std::string::npos) {
        MediaIssues::Instance().AddItem(MediaProblem("Invalid Video Name", name, MediaIssueSeverity::Shippable), context);
        return false;
    }
    // Recorded before the file check, so missing clips are in the set as well.
    MediaIssues::Instance().RequiredVideoNames.insert(name);
    bool valid = true;
    if (!VideoFiles::ClipExists(name)) {
        // Without a context only the log line is skipped; the issue is still added.
        if (!context.empty()) engine::Debug::LogError("Invalid Video (" + name + ") at " + context, this);
        MediaIssues::Instance().AddItem(MediaProblem("Missing Video", name, MediaIssueSeverity::Shippable), context);
        valid = false;
    }
    // Checked even when the clip is missing, so one pass reports both problems.
    if (areSubtitlesRequired) {
        const std::string path = VideoFiles::GetSubtitlesPath(name);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            engine::Debug::LogError("Invalid Video Subtitles (" + path + ") at " + context, this);
            MediaIssues::Instance().AddItem(MediaProblem("Missing Video Subtitles", name, MediaIssueSeverity::Shippable), context);
            valid = false;
        }
    }
    return valid;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::VideoValue) {
    using ZestLib::VideoValue;
    type.Base<ZestLib::ValueBase>().Field("areSubtitlesRequired", &VideoValue::areSubtitlesRequired).Method("SetValue", &VideoValue::SetValue);
    ZestLib::RegisterOptionalText(type, "videoName", &VideoValue::videoName);
}
