/*
 * Collects the sounds and pictures that a course's "LearnAndIdentify" activities refer to and
 * copies the files into bake folders under desPath. ReadNeedAsset flattens each unit's Arguments
 * with Children and Values, and Find walks the result, adding resource names to audios and images.
 * Once repeats are removed, FindAudios and FindImages copy what they can locate and log the names
 * they cannot, and both lists are written out as text. Tokens point into the course's JSON, so the
 * course must outlive the walk.
 */
#include "shell/audit/ReadNeedAssetTool.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneSource.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace ZestLib {
namespace {

constexpr const char* kCourseCode = "K9-MWP";
using Token = ReadNeedAssetTool::Token;

/// A member's one child is its value; an object's children are its members, an array's its elements.
std::vector<Token> Children(const Token& t) {
    // The child has no key, which is how a bare value is told from a member holding the same
    // value.
    if (t.member) return {Token{nullptr, t.value}};
    std::vector<Token> out;
    if (t.value->is_object())
        for (const auto& [key, v] : t.value->items()) out.push_back(Token{&key, &v});
    else if (t.value->is_array())
        for (const auto& v : *t.value) out.push_back(Token{nullptr, &v});
    // A plain value has no children, and that is what ends the recursion in Find.
    return out;
}

/// Each plain value itself, and the children of everything else.
std::vector<Token> Values(const std::vector<Token>& tokens) {
    std::vector<Token> out;
    for (const Token& t : tokens) {
        // A member is opened even when its value is plain: the member a of {"a": 1} becomes the
        // bare 1. One level is opened per call, so [1, [2, 3]] gives 1 and the inner array.
        if (!t.member && t.value->is_primitive()) {
            out.push_back(t);
            continue;
        }
        for (const Token& c : Children(t)) out.push_back(c);
    }
    return out;
}

void RemoveRepeats(std::vector<std::string>& names) {
    std::vector<std::string> kept;
    // Keeps the order of first appearance: b, a, b becomes b, a. The search comes before the move,
    // while n still holds its text.
    for (std::string& n : names)
        if (std::find(kept.begin(), kept.end(), n) == kept.end()) kept.push_back(std::move(n));
    names = std::move(kept);
}

bool Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    // This call sets ec anew, so the result is that of the copy; a folder that could not be made
    // shows up as a failed copy.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) engine::Debug::LogError("Audit: " + from.string() + " is not copied to " + to.string() + ": " + ec.message());
    return !ec;
}

void WriteList(const std::filesystem::path& file, const std::vector<std::string>& names) {
    std::string text;
    // One name per line, with a line break after the last; an empty list gives an empty text.
    for (const std::string& n : names) text += n + "\n";
    engine::Files::WriteText(file, text);
}

} // namespace

std::filesystem::path ReadNeedAssetTool::DesktopFolder() {
    // A variable that is set but empty is passed over. Without HOME the result is the relative
    // path "Desktop".
    if (const char* desktop = std::getenv("XDG_DESKTOP_DIR"); desktop && *desktop) return desktop;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / "Desktop";
}

void ReadNeedAssetTool::ReadNeedAsset() {
    // Must come before StudentCourse, which is asked for the course right after and may still give
    // null.
    CourseManager::Initialize(kCourseCode);
    const Course* course = CourseManager::StudentCourse();
    if (!course) {
        engine::Debug::LogError(std::string("Audit: the course ") + kCourseCode + " is not loaded", this);
        return;
    }
    ReadNeedAsset(*course);
}

void ReadNeedAssetTool::ReadNeedAsset(const Course& course) {
    std::vector<Token> arguments;
    for (const Section& section : course.Sections)
        for (const Activity& activity : section.Activities) {
            if (activity.InteractionCode != "LearnAndIdentify") continue;
            for (const Unit& unit : activity.Units)
                for (const Token& c : Children(Token{nullptr, &unit.Arguments})) arguments.push_back(c);
        }
    // With Arguments {"a": V}, Children gave the member a and Values turns it into V, so Find sees
    // V itself and can read its "$type". Find appends to audios and images, which are not emptied
    // first: names from an earlier run stay in front and their repeats go below.
    for (const Token& t : Values(arguments)) Find(t);
    RemoveRepeats(audios);
    RemoveRepeats(images);
    FindAudios(audios);
    FindImages(images);
    WriteList(desPath / "audios.json", audios);
    WriteList(desPath / "images.json", images);
}

void ReadNeedAssetTool::FindTypeName(const engine::Json& token) {
    Find(Token{nullptr, &token});
}

void ReadNeedAssetTool::Find(const Token& t) {
    const engine::Json& token = *t.value;
    if (!t.member && token.is_object()) {
        const auto type = token.find("$type");
        // An object without "$type" is a plain container, so its values are searched in turn, to
        // any depth.
        if (type == token.end()) {
            for (const auto& [key, v] : token.items()) FindTypeName(v);
            return;
        }
        // Another kind of value is not searched inside.
        const auto resource = token.find("resource");
        // Both lookups are checked before they are read: a typed value without a text "resource"
        // adds nothing, and neither does a type other than the two below.
        if (!type->is_string() || resource == token.end() || !resource->is_string()) return;
        if (*type == ImageValueType) images.push_back(resource->get<std::string>());
        else if (*type == AudioValueType) audios.push_back(resource->get<std::string>());
    } else if (!t.member && token.is_array()) {
        for (const auto& v : token) FindTypeName(v);
    } else {
        // A member, or a plain value (which has no children).
        for (const Token& v : Values(Children(t))) Find(v);
    }
}

void ReadNeedAssetTool::FindAudios(const std::vector<std::string>& names) {
    const std::filesystem::path bake = desPath / "AudioBake";
    engine::Files::MakeFolder(bake);
    for (const std::string& name : names) {
        // Checked before the name becomes part of a file path; a refused name is logged and the
        // rest go on.
        if (!engine::scene::IsSafeName(name)) {
            engine::Debug::LogError("Audit: the sound name \"" + name + "\" is refused", this);
            continue;
        }
        const std::filesystem::path source = desPath / "audios" / (name + ".mp3");
        // Only the file name is kept, so every sound lands directly in AudioBake.
        if (std::filesystem::is_regular_file(source)) Copy(source, bake / source.filename());
        else engine::Debug::LogError(std::string(NotFoundAudio) + name, this);
    }
}

void ReadNeedAssetTool::FindImages(const std::vector<std::string>& names) {
    const std::filesystem::path bake = desPath / "ImagesBake";
    const std::filesystem::path art = desPath / "Art";
    engine::Files::MakeFolder(bake);
    // Paths below "Art" starting with "/", in name order.
    std::vector<std::string> pictures;
    std::error_code ec;
    // With ec the walk does not throw on a folder it cannot open. If "Art" is missing the loop
    // never runs, pictures stays empty and each accepted name is logged as not found.
    for (auto it = std::filesystem::recursive_directory_iterator(art, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string name = it->path().filename().string();
        if (name.ends_with(".svg") || name.ends_with(".png"))
            pictures.push_back("/" + std::filesystem::relative(it->path(), art).generic_string());
    }
    // Directory order is unspecified; sorting makes the first match below the same on each run
    // over the same files.
    std::sort(pictures.begin(), pictures.end());
    // Taken by copy because the name is shortened below, while the list written to images.json
    // keeps it in full.
    for (std::string name : names) {
        if (!engine::scene::IsSafeName(name)) {
            engine::Debug::LogError("Audit: the picture name \"" + name + "\" is refused", this);
            continue;
        }
        // Repeats until none is left, as a removal can join a new one: "icicon/on/cat" becomes
        // "icon/cat" and then "cat".
        for (std::size_t at; (at = name.find("icon/")) != std::string::npos;) name.erase(at, 5);
        // The name is looked for anywhere in the path below "Art", so its folder need not be
        // known: "cat" finds "/animals/cat.svg". The first picture in sorted order wins.
        const auto match = std::find_if(pictures.begin(), pictures.end(), [&](const std::string& rel) {
            return rel.find(name + ".svg") != std::string::npos || rel.find(name + ".png") != std::string::npos;
        });
        if (match == pictures.end()) {
            engine::Debug::LogError(std::string(NotFoundImage) + name, this);
            continue;
        }
        // The leading "/" has to go, because joining a path with an absolute one discards the left
        // side. Folders below "Art" are kept under ImagesBake, and Copy makes them.
        Copy(art / match->substr(1), bake / match->substr(1));
        engine::Debug::LogError("SVG:" + *match, this);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ReadNeedAssetTool) {
    using T = ZestLib::ReadNeedAssetTool;
    // ReadNeedAsset has two overloads, so the cast below picks the one without arguments; the bare
    // name would be ambiguous.
    type.Base<engine::Behaviour>()
        .Field("audios", &T::audios)
        .Field("images", &T::images)
        .Method("ReadNeedAsset", static_cast<void (T::*)()>(&T::ReadNeedAsset))
        .Method("FindAudios", &T::FindAudios)
        .Method("FindImages", &T::FindImages);
}
