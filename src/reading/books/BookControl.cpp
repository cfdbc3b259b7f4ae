/*
 * Drives a picture book: it builds pages from templates, plays them, and turns between them on the
 * forward, back and replay commands. Initialize parses the book's content and plays page 0; a
 * page's end comes back through PageFinishedPlaying, which enables the sinks again. An accepted
 * click disables the sinks, Turn loads the target page and rotates one page, and its completion
 * unloads the old page and plays the new one. _currentPageNumber, turning_ and _hasFinished decide
 * which commands are accepted. Callbacks hold a reference to the reader and check it before use.
 */
#include "reading/books/BookControl.h"

#include "reading/books/BookPage.h"
#include "reading/books/BookTextFit.h"
#include "reading/books/BookValue.h"

#include "foundation/commands/CommandSink.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/text/Text.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace ZestLib {

namespace {

// Only the shown label gets line breaks; BookPage receives the text with its slashes.
std::string WithLineBreaks(std::string text) {
    std::replace(text.begin(), text.end(), '/', '\n');
    return text;
}

} // namespace

std::string BookControl::BookName() const {
    const BookValue* value = book.Get();
    return value && value->BookName ? *value->BookName : std::string();
}

void BookControl::Initialize() {
    const std::string name = BookName();
    if (name.empty()) return;
    mode = book->Mode.empty() ? std::string(DEFAULT_MODE) : book->Mode;
    _bookText = BookContent::ParseBookTextFromFile(name);
    _audioOverrides = BookContent::ParseAudioOverridesfromFile(name);
    // One slot per text, so LoadPage can index both lists with the same number.
    _pages.assign(_bookText.size(), {});
    _hasPageArray = true;
    _currentPageNumber = 0;
    if (_bookText.empty()) {
        engine::Debug::LogError("The book " + name + " has no page to show.", this);
        SetSinks(false, false, false);
        // With no page there is no forward click that could end the book, so it is finished at
        // once and listeners are told.
        _hasFinished = true;
        onBookFinished.Invoke();
        return;
    }
    LoadPage(0);
    if (LoadAllPages)
        for (int n = 1; n < PageCount(); ++n) LoadPage(n);
    PlayCurrentPage();
}

engine::SceneObject* BookControl::InstantiatePage(const std::string& bookName, int pageNumber, engine::SceneObject* parent) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::SceneObject* page = engine::scene::InstantiateTemplate(*world, BookContent::GetPageResourcePath(bookName, pageNumber), parent);
    // LoadPage uses the BookPage without a null check, so a template lacking one gets it here.
    if (page && !page->GetComponent<BookPage>()) page->AddComponent<BookPage>();
    return page;
}

// True as soon as the last page is current, before it has been read. The array flag keeps it false
// before Initialize, when 0 >= -1 would hold for zero pages.
bool BookControl::IsFinished() const { return _hasPageArray && _currentPageNumber >= PageCount() - 1; }

BookPage* BookControl::PageAt(int n) const {
    if (n < 0 || n >= PageCount()) return nullptr;
    return _pages[static_cast<std::size_t>(n)].Get();
}

BookPage* BookControl::CurrentPage() const { return PageAt(_currentPageNumber); }

bool BookControl::LoadPage(int n) {
    if (n < 0 || n >= PageCount()) return false;
    if (PageAt(n)) return true;
    const std::string name = BookName();
    engine::SceneObject* object = InstantiatePage(name, n, PagesParent.Get());
    if (!object) {
        engine::Debug::LogError("Error instantiating book page. " + name + ", page " + std::to_string(n) + ". Resource Name: " +
                                    BookContent::GetPageResourcePath(name, n) + ".\nThe page template is missing or could not be built.\n",
                                this);
        return false;
    }
    // A page before the current one starts turned away, ready for Turn to rotate it in when going
    // back; this relies on _currentPageNumber still naming the old page.
    object->GetTransform()->SetLocalEulerAngles(n < _currentPageNumber ? PageOrientation_Turned : PageOrientation_Reading);

    const auto& text = _bookText[static_cast<std::size_t>(n)];
    if (text && !text->empty() && !WhiteTextPanelTemplate.empty()) {
        engine::SceneObject* panel = engine::scene::InstantiateTemplate(*GetWorld(), WhiteTextPanelTemplate, object);
        if (engine::Text* label = panel ? panel->GetComponentInChildren<engine::Text>(true) : nullptr) {
            // A negative size means not measured yet. The first label built measures the whole
            // book, and later pages reuse the result so the text size stays the same.
            if (_fontSize < 0) _fontSize = CalculateTextSize(*label);
            label->SetText(hideText ? std::string(" ") : WithLineBreaks(*text));
            label->SetFontSize(_fontSize);
        }
    }

    if (auto* canvas = object->GetComponent<engine::Canvas>()) {
        canvas->SetOverrideSorting(true);
        // Earlier pages lie on top: of 10 pages, page 0 gets order 10 and page 9 gets 1.
        canvas->SetSortingOrder(PageCount() - n);
    }

    std::unordered_map<std::string, std::string> overrides;
    // Entries are applied in file order, so the last match for a word wins, even when a page 0
    // entry follows one for this page.
    for (const auto& entry : _audioOverrides)
        if (entry.IsValid() && (entry.PageNumber == n || entry.PageNumber == 0)) overrides[entry.Word] = entry.Override;

    auto* page = object->GetComponent<BookPage>();
    page->Load(text, mode, std::move(overrides));
    _pages[static_cast<std::size_t>(n)] = page;
    return true;
}

void BookControl::UnloadPage(int n) {
    if (LoadAllPages) return;
    BookPage* page = PageAt(n);
    if (!page) return;
    page->SetClickable(false);
    page->Unload();
    GetWorld()->Destroy(page->Owner());
    // Clearing the slot makes LoadPage build the page anew on the next visit.
    _pages[static_cast<std::size_t>(n)] = nullptr;
}

int BookControl::CalculateTextSize(engine::Text& text) {
    BookTextFit& fit = textFit_ ? *textFit_ : BookTextFit::Layout();
    int smallest = INT_MAX;
    // The page that needs the smallest text sets the size for all: fits of 40, 32 and 36 give 31
    // after the final step down. Pages without text are measured as empty strings.
    for (const auto& page : _bookText) smallest = std::min(smallest, fit.BestFitSize(text, page.value_or(std::string())));
    return smallest - 1;
}

void BookControl::PlayCurrentPage() {
    BookPage* page = CurrentPage();
    if (!page) {
        // Nothing to play; let the child move on.
        PageFinishedPlaying();
        return;
    }
    engine::Ref<BookControl> self(this);
    page->Play([self] {
        if (BookControl* reader = self.Get()) reader->PageFinishedPlaying();
    });
}

void BookControl::PageFinishedPlaying() { SetSinks(true, _currentPageNumber > 0, true); }

void BookControl::SetSinks(bool forward, bool back, bool replay) {
    if (CommandSink* sink = ReplaySink.Get()) sink->SetEnabled(replay);
    if (CommandSink* sink = ForwardSink.Get()) sink->SetEnabled(forward);
    if (CommandSink* sink = BackSink.Get()) sink->SetEnabled(back);
}

void BookControl::ForwardClicked() {
    if (turning_ || _bookText.empty()) return;
    if (BookPage* page = CurrentPage()) page->SetClickable(false);
    SetSinks(false, false, false);
    // On the last page forward ends the book. The event fires once, and the sinks stay disabled
    // because no page plays afterwards.
    if (IsFinished()) {
        if (!_hasFinished) {
            _hasFinished = true;
            onBookFinished.Invoke();
        }
        return;
    }
    Turn(_currentPageNumber + 1);
}

void BookControl::BackClicked() {
    if (turning_ || _currentPageNumber <= 0 || _hasFinished) return;
    if (BookPage* page = CurrentPage()) page->SetClickable(false);
    SetSinks(false, false, false);
    Turn(_currentPageNumber - 1);
}

void BookControl::ReplayCurrentPage() {
    if (turning_ || _hasFinished) return;
    SetSinks(false, false, false);
    PlayCurrentPage();
}

void BookControl::Turn(int to) {
    if (!LoadPage(to)) {
        // The page stays where it is, ready to be read again.
        if (BookPage* page = CurrentPage()) page->SetClickable(true);
        PageFinishedPlaying();
        return;
    }
    const bool forward = to > _currentPageNumber;
    // Forward turns the current page away; back turns the previous one in over it.
    BookPage* moving = forward ? CurrentPage() : PageAt(to);
    engine::Ref<BookControl> self(this);
    auto done = [self, to] {
        BookControl* reader = self.Get();
        if (!reader) return;
        reader->turning_ = false;
        // The old page is unloaded before the number changes, since the number says which one to
        // drop: from 2 to 3, page 2 goes, then 3 becomes current and plays.
        reader->UnloadPage(reader->_currentPageNumber);
        reader->_currentPageNumber = to;
        reader->PlayCurrentPage();
    };
    if (!moving) {
        done();
        return;
    }
    turning_ = true;
    engine::TweenRunner::Of(*GetWorld())
        .RotateLocal(moving->Owner(), forward ? PageOrientation_Turned : PageOrientation_Reading, kTurnSeconds)
        .OnComplete(std::move(done));
}

void BookControl::OnEnable() {
    engine::Ref<BookControl> self(this);
    // Each connection is stored with its sink, so OnDisable removes it from the sink it was added
    // to.
    const auto listen = [&](engine::Ref<CommandSink>& sink, void (BookControl::*handler)()) {
        if (CommandSink* s = sink.Get())
            commandListeners_.emplace_back(sink, s->onCommandExecuted.AddListener(this, [self, handler] {
                if (BookControl* reader = self.Get()) (reader->*handler)();
            }));
    };
    listen(ForwardSink, &BookControl::ForwardClicked);
    listen(BackSink, &BookControl::BackClicked);
    listen(ReplaySink, &BookControl::ReplayCurrentPage);
}

void BookControl::OnDisable() {
    for (auto& [sink, connection] : commandListeners_)
        if (CommandSink* s = sink.Get()) s->onCommandExecuted.RemoveListener(connection);
    // Emptied so the next OnEnable starts afresh and no listener is removed twice.
    commandListeners_.clear();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BookControl) {
    using T = ZestLib::BookControl;
    // These strings are the names reflection knows; renaming a C++ member leaves them unchanged.
    type.Base<engine::Behaviour>()
        .Field("book", &T::book)
        .Field("PagesParent", &T::PagesParent)
        .Field("WhiteTextPanelTemplate", &T::WhiteTextPanelTemplate)
        .Field("ForwardSink", &T::ForwardSink)
        .Field("BackSink", &T::BackSink)
        .Field("ReplaySink", &T::ReplaySink)
        .Field("LoadAllPages", &T::LoadAllPages)
        .Field("onBookFinished", &T::onBookFinished)
        .Field("hideText", &T::hideText)
        .Field("mode", &T::mode)
        .Property("IsFinished", &T::IsFinished)
        .Property("CurrentPage", &T::CurrentPage)
        .Property("CurrentPageNumber", &T::CurrentPageNumber)
        .Method("Initialize", &T::Initialize)
        .Method("ForwardClicked", &T::ForwardClicked)
        .Method("BackClicked", &T::BackClicked)
        .Method("ReplayCurrentPage", &T::ReplayCurrentPage);
}
