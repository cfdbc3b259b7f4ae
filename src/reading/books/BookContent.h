// A book's content formats: page texts ("<page>:<text>" lines), audio overrides, page templates and
// word audio names; the reader's classes use these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct BookContent {
    /// One override line: the word's audio is "Word_" + Override on PageNumber (0: every page).
    struct AudioOverride {
        std::string Word;
        std::string Override;
        int PageNumber = -1;
        bool IsValid() const { return !Word.empty() && !Override.empty() && PageNumber >= 0; }
        void Invalidate() {
            Word.clear();
            Override.clear();
            PageNumber = -1;
        }
    };

    /// Page texts by page number from the text resource "<book>_Lines"; page 0 (the cover) has no text
    /// unless a "0:" line opens the book. Slots no line fills have no text.
    static std::vector<std::optional<std::string>> ParseBookText(std::string_view text);
    static std::vector<std::optional<std::string>> ParseBookTextFromFile(const std::string& bookName);
    /// The overrides of "<book>_AudioOverrides" in file order; none without the resource.
    static std::vector<AudioOverride> ParseAudioOverrides(std::string_view text);
    static std::vector<AudioOverride> ParseAudioOverridesfromFile(const std::string& bookName);
    /// "<book>_Pages/page_<n>" when that template exists, else "<book>_Pages/page_0<n>".
    static std::string GetPageResourcePath(const std::string& bookName, int pageNumber);
    /// The page's words ("/" and spaces separate them; titles stay with the surname); none for no text.
    static std::vector<std::string> ParsePageWords(const std::optional<std::string>& pageText);
    static std::string GetWordResourcePath(const std::string& word) { return "Word_" + word; }
};

} // namespace ZestLib
