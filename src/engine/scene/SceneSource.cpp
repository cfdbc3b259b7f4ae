/*
 * Finds and reads the JSON text of scenes and templates by name. A read first tries the reader set
 * for its kind; when none is set, the name is checked and looked up as a .json file in a folder
 * under the content root. The root and both readers are process-wide statics, built on first use
 * and replaced by the setters.
 */
#include "engine/scene/SceneSource.h"

#include "engine/core/Debug.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::scene {
namespace {

std::filesystem::path DefaultRoot() {
    // Going through the running executable's link makes the result independent of the working
    // folder; the relative path below is only the fallback.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "content";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path("content");
}

std::filesystem::path& Root() {
    static std::filesystem::path root = DefaultRoot();
    return root;
}

TextReader& SceneReader() {
    static TextReader r;
    return r;
}
TextReader& TemplateReader() {
    static TextReader r;
    return r;
}

std::optional<std::string> ReadUnder(std::string_view folder, std::string_view name) {
    if (!IsSafeName(name)) {
        Debug::LogError("Refused resource name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    const auto path = Root() / folder / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return text.str();
}

} // namespace

const std::filesystem::path& ContentRoot() { return Root(); }
void SetContentRoot(std::filesystem::path root) { Root() = std::move(root); }

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // start may equal the size: "a/" leaves an empty last part at 2 and is refused, while "a/b"
    // checks "a", then "b", and ends with start at 4.
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        const auto part = name.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadSceneText(std::string_view name) {
    if (SceneReader()) return SceneReader()(name);
    return ReadUnder("Scenes", name);
}

std::optional<std::string> ReadTemplateText(std::string_view name) {
    if (TemplateReader()) return TemplateReader()(name);
    return ReadUnder("Resources", name);
}

void SetSceneReader(TextReader reader) { SceneReader() = std::move(reader); }
void SetTemplateReader(TextReader reader) { TemplateReader() = std::move(reader); }

} // namespace engine::scene
