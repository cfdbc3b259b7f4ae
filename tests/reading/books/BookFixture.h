// A content folder of a test's own for books: text resources, silent word clips, page templates with
// highlight pictures and a timeline, and the text panel.
#pragma once

#include "engine/reflect/Json.h"
#include "engine/storage/Folders.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace book_testing {

using Json = engine::Json;

// Writes the few content files a book test needs below a folder named by the test and points the
// engine at that folder. Each writer ends in Write, so a resource name is a path under Resources
// and its folders are made on the way. Pages and panels are JSON object trees put together by
// Object and Component, with one child object for each picture in the list. The constructor sets
// the content folder, so build a Content before the code under test looks for its resources.
struct Picture {
    std::string name;
    std::string clipName;
    // When false, the SvgImage component is still written but has no Sprite field.
    bool withSprite = true;
};

class Content {
public:
    explicit Content(const std::filesystem::path& temp) : root(temp / "content") {
        std::filesystem::create_directories(root / "Resources");
        engine::Folders::SetContent(root);
    }

    void Write(const std::string& name, const std::string& text) const {
        // An output stream does not make folders, and a name may hold one, as
        // "Owl_Pages/page_07.json" does.
        std::filesystem::create_directories((root / "Resources" / name).parent_path());
        std::ofstream(root / "Resources" / name, std::ios::binary) << text;
    }

    /// A tenth of a second of silence, 16-bit mono at 8 kHz.
    void WriteClip(const std::string& name) const {
        // 800 samples at 8000 a second last 0.1 s and take 1600 bytes.
        const std::uint32_t samples = 800, bytes = samples * 2;
        std::string wav = "RIFF";
        // Appends the low byte first, as RIFF needs: 8000 is 0x1F40 and goes out as 40 1F 00 00.
        const auto put = [&wav](std::uint32_t v, int size) {
            for (int i = 0; i < size; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        // The RIFF size leaves out the eight bytes up to its own end, so it is 36 header bytes
        // plus 1600 of sound, 1636.
        put(36 + bytes, 4);
        wav += "WAVEfmt ";
        put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
        wav += "data";
        put(bytes, 4);
        wav.append(bytes, '\0');
        Write(name + ".wav", wav);
    }

    /// "<book>_Pages/page_<n>": a canvas page whose timeline lasts `seconds`, with the pictures.
    void WritePage(const std::string& book, const std::string& page, const std::vector<Picture>& pictures, double seconds = 1) const {
        // The page's director finds its timeline by this name, so the file and the PlayableAsset
        // must share it.
        const std::string timeline = book + "_Timeline_" + page;
        Write(timeline + ".json", Json{{"name", timeline}, {"duration", seconds}, {"tracks", Json::array()}}.dump());
        int id = 100;
        Json children = Json::array();
        for (const auto& p : pictures) {
            Json svg = Json::object();
            if (p.withSprite) svg["Sprite"] = "Pic";
            children.push_back(Object(id, p.name,
                                      {Component(id + 2, "SvgImage", svg), Component(id + 3, "ZestLib.BookHighlightImage", {{"ClipName", p.clipName}})}));
            // A picture uses id to id + 3, counting the rectangle that Object adds, so steps of
            // ten from 100 keep ids unique and clear of the page's 1 to 4.
            id += 10;
        }
        Json root = Object(1, page,
                           {Component(3, "Canvas", Json::object()),
                            Component(4, "PlayableDirector", {{"PlayableAsset", timeline}, {"playOnAwake", false}})},
                           children);
        Write(book + "_Pages/" + page + ".json", Json{{"objects", Json::array({root})}}.dump());
    }

    /// The text panel: one UI text with a rectangle.
    void WritePanel(const std::string& name) const {
        Json text = Object(20, "Text", {Component(22, "Text", Json::object())});
        text["transform"] = {{"SizeDelta", {{"x", 400}, {"y", 100}}}};
        Write(name + ".json", Json{{"objects", Json::array({Object(10, name, {}, Json::array({text}))})}}.dump());
    }

    std::filesystem::path root;

private:
    static Json Component(int id, const std::string& type, Json fields) {
        return {{"id", id}, {"type", type}, {"enabled", true}, {"fields", std::move(fields)}};
    }
    static Json Object(int id, const std::string& name, std::vector<Json> components, Json children = Json::array()) {
        // The rectangle takes id + 1, so callers number their own components from id + 2.
        Json list = Json::array({Component(id + 1, "RectTransform", Json::object())});
        for (auto& c : components) list.push_back(std::move(c));
        return {{"id", id}, {"name", name}, {"active", true}, {"layer", 5}, {"components", std::move(list)}, {"children", std::move(children)}};
    }
};

} // namespace book_testing
