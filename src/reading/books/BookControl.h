// BookControl: the book reader: pages loaded on demand, one text size for the book, the page flow and the
// forward, back and replay commands.
#pragma once

#include "reading/books/BookContent.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace ZestLib {

class BookPage;
class BookTextFit;
class BookValue;
class CommandSink;

/// Each page plays (not clickable), then waits for a command: replay plays it again, forward and back turn
/// the page over 0.5 s and play the new one. Forward on the last page raises onBookFinished once and
/// leaves every command disabled. Without LoadAllPages at most two page objects exist at once. A page that
/// cannot be loaded is logged and not turned to; a book without pages finishes at once.
class BookControl : public engine::Behaviour {
public:
    static constexpr const char* DEFAULT_MODE = "Storybook";
    static constexpr const char* DECODABLE_MVP = "DecodableMVP";
    static constexpr const char* BookLinesFile_NewlineDelimiter = "|";
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr engine::Vector3 PageOrientation_Reading{0, 0, 0};
    static constexpr engine::Vector3 PageOrientation_Turned{0, 90, 0};

    engine::Ref<BookValue> book;
    engine::Ref<engine::SceneObject> PagesParent;
    /// Template of the panel holding the page text, put on each page that has text.
    std::string WhiteTextPanelTemplate;
    engine::Ref<CommandSink> ForwardSink;
    engine::Ref<CommandSink> BackSink;
    engine::Ref<CommandSink> ReplaySink;
    bool LoadAllPages = false;
    engine::SceneEvent<> onBookFinished;
    bool hideText = false;
    std::string mode = DEFAULT_MODE;

    /// Starts the book named by `book`; nothing without a book name.
    void Initialize();

    /// A new page object from the book's page template, carrying a BookPage; null when it cannot be made.
    static engine::SceneObject* InstantiatePage(const std::string& bookName, int pageNumber, engine::SceneObject* parent = nullptr);

    /// The last page is being read (or the book has no pages); false before the book started.
    bool IsFinished() const;
    BookPage* CurrentPage() const;
    int CurrentPageNumber() const { return _currentPageNumber; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    /// The loaded page at n, or null.
    BookPage* PageAt(int n) const;
    int FontSize() const { return _fontSize; }
    bool HasFinished() const { return _hasFinished; }

    void ForwardClicked();
    void BackClicked();
    void ReplayCurrentPage();

    /// The measurer of best-fit sizes (the text layout's unless a test gives its own, which must outlive
    /// the reader).
    void SetTextFit(BookTextFit* fit) { textFit_ = fit; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool LoadPage(int n);
    void UnloadPage(int n);
    void PlayCurrentPage();
    void PageFinishedPlaying();
    void SetSinks(bool forward, bool back, bool replay);
    /// Turns to page `to`, one away from the current one.
    void Turn(int to);
    int CalculateTextSize(engine::Text& text);
    std::string BookName() const;

    std::vector<std::optional<std::string>> _bookText;
    int _fontSize = -1;
    std::vector<BookContent::AudioOverride> _audioOverrides;
    std::vector<engine::Ref<BookPage>> _pages;
    int _currentPageNumber = 0;
    bool _hasPageArray = false;
    bool _hasFinished = false;
    bool turning_ = false;
    BookTextFit* textFit_ = nullptr;
    std::vector<std::pair<engine::Ref<CommandSink>, engine::Connection>> commandListeners_;
};

} // namespace ZestLib
