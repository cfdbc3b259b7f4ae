/*
 * Turns a book's line-based text resources into page texts and word audio overrides, and works out
 * page template names. The file variants load a resource and hand it to the matching parser, and a
 * resource that fails to load gives an empty list. Split and WholeNumber do the shared cutting and
 * number reading; a bad line is logged and does not stop the rest. No state is kept.
 */
#include "reading/books/BookContent.h"

#include "foundation/extensions/StringExtensions.h"
#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneSource.h"

namespace ZestLib {

namespace {

// Empty pieces are kept, so the result has at least one piece and callers may read the first
// unchecked: "a::b" gives "a", "" and "b". The views point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // Searching resumes behind the inserted text, so a replacement is not scanned again. An empty
    // from would match forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

std::optional<int> WholeNumber(std::string_view text) {
    const auto n = engine::ParseInteger(Internal::Trim(text));
    if (!n || !std::in_range<int>(*n)) return std::nullopt;
    return static_cast<int>(*n);
}

} // namespace

std::vector<std::optional<std::string>> BookContent::ParseBookText(std::string_view text) {
    std::vector<std::string_view> lines;
    for (auto line : Split(text, '\n'))
        if (!line.empty()) lines.push_back(line);
    if (lines.empty()) return {};
    // Slots come from the line count, so page numbers must run without gaps: "1:a" and "2:b" give
    // three slots with slot 0 empty, while "1:a" and "3:b" also give three and page 3 is refused
    // below.
    std::vector<std::optional<std::string>> pages(lines.size() + (lines[0].starts_with("0:") ? 0 : 1));
    for (auto line : lines) {
        const auto pieces = Split(line, ':');
        const auto page = WholeNumber(pieces[0]);
        if (!page || *page < 0 || *page >= static_cast<int>(pages.size())) {
            engine::Debug::LogError("Unable to use line: '" + std::string(line) +
                                    "'. This is most likely caused by misformatted text. Example of correctly formatted text: '1:This is the page "
                                    "text.'");
            continue;
        }
        std::string pageText;
        for (std::size_t i = 1; i < pieces.size(); ++i) pageText += pieces[i];
        ReplaceAll(pageText, "|", "\n");
        ReplaceAll(pageText, "\u2019", "'");
        ReplaceAll(pageText, "\\n", "\n");
        // A later line for the same page replaces the earlier text.
        pages[static_cast<std::size_t>(*page)] = std::move(pageText);
    }
    return pages;
}

std::vector<std::optional<std::string>> BookContent::ParseBookTextFromFile(const std::string& bookName) {
    const auto text = engine::Resources::LoadText(bookName + "_Lines");
    return text ? ParseBookText(*text) : std::vector<std::optional<std::string>>{};
}

std::vector<BookContent::AudioOverride> BookContent::ParseAudioOverrides(std::string_view text) {
    std::vector<AudioOverride> overrides;
    for (auto line : Split(text, '\n')) {
        AudioOverride entry;
        const auto pieces = Split(line, '|');
        if (pieces.size() < 3) {
            engine::Debug::Log("Failed to parse AudioOverride: the line '" + std::string(line) + "' does not hold a word, an override and a page.");
        } else if (const auto page = WholeNumber(pieces[2]); !page) {
            engine::Debug::Log("Failed to parse AudioOverride: '" + std::string(pieces[2]) + "' is not a page number.");
        } else {
            entry = {std::string(pieces[0]), std::string(pieces[1]), *page};
        }
        // Bad and blank lines still add an entry, so the list matches the file line by line;
        // readers must test IsValid.
        if (!entry.IsValid()) entry.Invalidate();
        overrides.push_back(std::move(entry));
    }
    return overrides;
}

std::vector<BookContent::AudioOverride> BookContent::ParseAudioOverridesfromFile(const std::string& bookName) {
    const auto text = engine::Resources::LoadText(bookName + "_AudioOverrides");
    return text ? ParseAudioOverrides(*text) : std::vector<AudioOverride>{};
}

std::string BookContent::GetPageResourcePath(const std::string& bookName, int pageNumber) {
    const std::string plain = bookName + "_Pages/page_" + std::to_string(pageNumber);
    if (engine::scene::ReadTemplateText(plain)) return plain;
    // This name is returned unchecked, so a missing page shows up when the caller builds it.
    return bookName + "_Pages/page_0" + std::to_string(pageNumber);
}

std::vector<std::string> BookContent::ParsePageWords(const std::optional<std::string>& pageText) {
    if (!pageText) return {};
    return StringExtensions::ToWordsWithSurnameTitle(*pageText, true);
}

} // namespace ZestLib
