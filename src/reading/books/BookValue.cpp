#include "reading/books/BookValue.h"

#include "foundation/values/MediaIssues.h"
#include "foundation/values/ValueReflect.h"
#include "reading/books/BookContent.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

namespace ZestLib {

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
    while (start <= text->size()) {
        const auto end = std::min(text->find('\n', start), text->size());
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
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
