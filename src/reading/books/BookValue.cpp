/*
 * Loads and saves a reference to a book, and checks that the book's text, page pictures and word
 * audio can be found. IsValid reads the text, tests the shape of its lines, then goes over the
 * parsed pages twice: once for the highlight pictures in the page templates, once for the words.
 * Problems go both to the log and to the MediaIssues list. Apart from a missing text file, none of
 * them ends the check early.
 */
#include "reading/books/BookValue.h"

#include "foundation/values/MediaIssues.h"
#include "foundation/values/ValueReflect.h"
#include "reading/books/BookContent.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneSource.h"

#include <optional>
#include <vector>

namespace ZestLib {

namespace {

struct HighlightPicture {
    std::string clipName;
    bool hasSprite = false;
};

// Walks the tree depth first, a parent before its children, and adds at most one entry per object.
// An object without a components array is still searched for children.
void CollectPictures(const Json& object, std::vector<HighlightPicture>& out) {
    if (!object.is_object()) return;
    const auto components = object.find("components");
    if (components != object.end() && components->is_array()) {
        std::optional<HighlightPicture> picture;
        // Kept apart from picture because the SvgImage may stand before or after the
        // BookHighlightImage in the array; the two are joined after the loop.
        bool hasSprite = false;
        for (const auto& component : *components) {
            if (!component.is_object()) continue;
            const auto type = component.value("type", std::string());
            const auto fields = component.find("fields");
            const bool hasFields = fields != component.end() && fields->is_object();
            if (type == "ZestLib.BookHighlightImage") {
                picture = HighlightPicture{};
                // A clip name that yields no text is kept as empty, so the picture is still
                // listed.
                if (hasFields) picture->clipName = ValueJson::ScalarText(fields->value("ClipName", Json())).value_or(std::string());
            } else if (type == "SvgImage" && hasFields) {
                const auto sprite = fields->find("Sprite");
                hasSprite = sprite != fields->end() && sprite->is_string() && !sprite->get<std::string>().empty();
            }
        }
        if (picture) {
            picture->hasSprite = hasSprite;
            out.push_back(std::move(*picture));
        }
    }
    const auto children = object.find("children");
    if (children != object.end() && children->is_array())
        for (const auto& child : *children) CollectPictures(child, out);
}

/// The highlight pictures of a page template, read from its file without building it; none when the
/// template is missing.
std::vector<HighlightPicture> HighlightPictures(const std::string& pageTemplate) {
    std::vector<HighlightPicture> out;
    const auto text = engine::scene::ReadTemplateText(pageTemplate);
    if (!text) return out;
    const Json document = engine::ParseOutsideJson(*text, pageTemplate);
    if (!document.is_object()) return out;
    const auto objects = document.find("objects");
    if (objects != document.end() && objects->is_array())
        for (const auto& object : *objects) CollectPictures(object, out);
    return out;
}

} // namespace

// An absent BookName becomes unset, while an absent Mode becomes Storybook. A Mode that is present
// but yields no text becomes empty, which IsValid treats like any mode other than DecodableMVP.
void BookValue::LoadInternal(const Json& token, bool) {
    if (!token.is_object()) return;
    auto name = token.find("BookName");
    BookName = name == token.end() ? std::nullopt : ValueJson::ScalarText(*name);
    auto mode = token.find("Mode");
    Mode = mode == token.end() ? std::string("Storybook") : ValueJson::ScalarText(*mode).value_or(std::string());
}

Json BookValue::Save() const {
    Json out = Json::object();
    out["$type"] = "ZestLib.BookValue";
    // An unset name is written as null, so the key is present either way.
    out["BookName"] = BookName ? Json(*BookName) : Json();
    out["Mode"] = Mode;
    return out;
}

bool BookValue::IsValid(const std::string& context) {
    const std::string book = BookName.value_or(std::string());
    const std::string textName = book + "_Lines";
    const auto text = engine::Resources::LoadText(textName);
    if (!text) {
        engine::Debug::LogError("Invalid Book Text (missing file " + textName + ") at " + context, this);
        MediaIssues::Instance().AddItem(MediaProblem("BookText", textName, MediaIssueSeverity::Critical), context);
        return false;
    }
    bool valid = true;
    std::size_t start = 0;
    // The <= allows one more round when start equals the size, which gives the empty piece after a
    // final newline; it is skipped like a blank line. In "1:Hi\n", 5 characters long, the first
    // line ends at 4, the empty piece is at 5, and start = 6 ends the loop.
    while (start <= text->size()) {
        const auto end = std::min(text->find('\n', start), text->size());
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // The colon must be the second or third character, so the part before it has one or two
        // characters: 7:Text and 12:Text pass, 123:Text does not. What stands before the colon is
        // not checked.
        const bool formed = (line.size() > 1 && line[1] == ':') || (line.size() > 2 && line[2] == ':');
        if (!formed) {
            engine::Debug::LogError("Invalid Book Text (" + textName + " is not formatted correctly) at " + context, this);
            MediaIssues::Instance().AddItem(MediaProblem("BookTextWithInvalidCharacters", textName, MediaIssueSeverity::Critical), context);
            valid = false;
        }
    }
    if (Mode != "DecodableMVP") {
        const auto pages = BookContent::ParseBookText(*text);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            // page is the zero-based position in the parsed list, not the number written in the
            // line.
            const std::string pageTemplate = BookContent::GetPageResourcePath(book, static_cast<int>(page));
            MediaIssues::Instance().AddRequiredResource(pageTemplate, "SceneObject");
            for (const auto& picture : HighlightPictures(pageTemplate)) {
                const std::string clip = BookContent::GetWordResourcePath(picture.clipName);
                MediaIssues::Instance().AddRequiredResource(clip, "AudioClip");
                // The clip is registered as required for every picture, but its absence counts as
                // an error only where the picture has a sprite.
                if (!picture.hasSprite || engine::Resources::Exists(clip, "audioClip")) continue;
                engine::Debug::LogError("Invalid Audio Resource (" + clip + ") for highlights on page " + std::to_string(page) + " at " + context, this);
                MediaIssues::Instance().AddItem(MediaProblem("AudioClip", clip, MediaIssueSeverity::Critical),
                                                "Book \"" + book + "\", Highlight on page " + std::to_string(page) + ", " + context);
                valid = false;
            }
        }
        for (std::size_t page = 0; page < pages.size(); ++page) {
            for (const auto& word : BookContent::ParsePageWords(pages[page])) {
                const std::string clip = BookContent::GetWordResourcePath(word);
                MediaIssues::Instance().AddRequiredResource(clip, "AudioClip");
                if (engine::Resources::Exists(clip, "audioClip")) continue;
                engine::Debug::LogError("Invalid Audio Resource (" + clip + ") for words on page " + std::to_string(page) + " at " + context, this);
                MediaIssues::Instance().AddItem(MediaProblem("AudioClip", clip, MediaIssueSeverity::Critical),
                                                "Book \"" + book + "\", Text on page " + std::to_string(page) + ", " + context);
                valid = false;
            }
        }
    }
    return valid;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BookValue) {
    type.Base<ZestLib::ValueBase>().Field("Mode", &ZestLib::BookValue::Mode);
    ZestLib::RegisterOptionalText(type, "BookName", &ZestLib::BookValue::BookName);
}
