/*
 * Prepares a page object for reading, plays its timeline and answers taps on its words and
 * pictures. Load must come first: it finds the components, indexes the pictures by ClipName and
 * connects the tap events. Play blocks taps until the timeline stops, then TimelineStopped holds
 * the last frame, allows taps and reports completion. Word taps and picture taps each pulse the
 * matching text, speak the word and flash the pictures that belong to it. The components are kept
 * as Refs and tested before use, since a page may lack a timeline, an animator or a text.
 */
#include "reading/books/BookPage.h"

#include "reading/books/BookContent.h"
#include "reading/books/BookHighlightImage.h"

#include "widgets/clickables/ClickableText.h"
#include "widgets/layout/HighlightableText.h"

#include "foundation/extensions/StringExtensions.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/events/GraphicRaycaster.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/text/Text.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SvgImage.h"

// Must be defined before pcre2.h is included; it maps the generic pcre2_ names to the 8-bit
// functions, which fit the char strings used here.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <memory>

namespace ZestLib {

namespace {

template <class T>
T* GetOrAdd(engine::SceneObject* object) {
    if (T* found = object->GetComponent<T>()) return found;
    return object->AddComponent<T>();
}

// Folds only A to Z, so other bytes must be identical. Strings of different length are unequal,
// because std::equal gets both ends.
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

/// The plural endings, compiled once, tried in order.
class PluralPatterns {
public:
    PluralPatterns() {
        // "berries" fits the first pattern, "boys" the second, "boxes" the third and "cats" the
        // fourth; "bus" fits none, as u is excluded before the s. Only whether some pattern fits
        // matters, so their order does not change the answer.
        static constexpr std::array<const char*, 4> kPatterns{
            "(?<keep>[^aeiou])ies$", "(?<keep>[aeiou]y)s$", "(?<keep>[sxzh])es$", "(?<keep>[^sxzhyu])s$"};
        for (std::size_t i = 0; i < kPatterns.size(); ++i) {
            int error = 0;
            PCRE2_SIZE offset = 0;
            // A pattern that fails to compile gives null, which AnyMatches skips and
            // pcre2_code_free accepts.
            codes_[i] = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPatterns[i]), PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
        }
        match_ = pcre2_match_data_create(1, nullptr);
    }
    ~PluralPatterns() {
        for (auto* code : codes_) pcre2_code_free(code);
        pcre2_match_data_free(match_);
    }
    PluralPatterns(const PluralPatterns&) = delete;
    PluralPatterns& operator=(const PluralPatterns&) = delete;

    // Tests for >= 0 because the match data has room for one offset pair while each pattern also
    // captures "keep"; PCRE2 then returns 0 for a match. No match and errors are negative.
    bool AnyMatches(std::string_view word) const {
        for (auto* code : codes_)
            if (code && pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(word.data()), word.size(), 0, 0, match_, nullptr) >= 0) return true;
        return false;
    }

private:
    std::array<pcre2_code*, 4> codes_{};
    pcre2_match_data* match_ = nullptr;
};

} // namespace

bool BookPage::IsPluralWord(std::string_view word) {
    // Built on the first call and kept for the program's life. Each call writes to the one shared
    // match_ block, so calls must not run at the same time on several threads.
    static const PluralPatterns patterns;
    return patterns.AnyMatches(word);
}

// Meant to run once per page object: the z offsets, the entries in _highlights and the added text
// components would build up with a second call.
void BookPage::Load(const std::optional<std::string>& pageText, std::string mode, std::unordered_map<std::string, std::string> audioOverrides) {
    _mode = std::move(mode);
    _audioOverrides = std::move(audioOverrides);

    engine::SceneObject* page = Owner();
    GetOrAdd<engine::Image>(page)->SetRaycastTarget(false);
    GetOrAdd<engine::Mask>(page)->SetShowMaskGraphic(false);
    for (engine::Image* image : page->GetComponentsInChildren<engine::Image>(true)) image->SetRaycastTarget(false);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(page->GetTransform())) rect->SetSizeDelta({0, 0});
    std::string name = page->Name();
    // 7 is the length of "(Clone)", so "Page3(Clone)" becomes "Page3".
    if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone, 7);
    page->SetName(std::move(name));
    _audioSource = GetOrAdd<engine::AudioSource>(page);
    _director = page->GetComponent<engine::PlayableDirector>();
    _animator = page->GetComponentInChildren<engine::Animator>(true);
    if (_animator) _animator->Update(0.0f);
    GetOrAdd<engine::GraphicRaycaster>(page);

    for (BookHighlightImage* picture : page->GetComponentsInChildren<BookHighlightImage>(true)) {
        engine::Transform* t = picture->Owner()->GetTransform();
        auto position = t->LocalPosition();
        // Gives sibling pictures different depths: the one at sibling index 3 moves by -0.03 in z.
        position.z -= static_cast<float>(picture->Owner()->GetSiblingIndex()) * 0.01f;
        t->SetLocalPosition(position);
        if (engine::SvgImage* image = picture->Image()) {
            image->SetEnabled(true);
            auto color = image->GetColor();
            // The picture stays enabled but transparent until Highlight raises its alpha.
            color.a = 0;
            image->SetColor(color);
        }
        _highlights[picture->ClipName].emplace_back(picture);
        // The handler holds a Ref instead of a bare this, so a tap that arrives after the page is
        // gone is ignored.
        engine::Ref<BookPage> self(this);
        picture->onClicked.Add(this, [self](BookHighlightImage* tapped) {
            if (BookPage* p = self.Get()) p->HandleImageClick(tapped);
        });
    }

    // Only the first text found is made tappable. Without one, _highlightableText and
    // _clickableText stay null and picture taps still work.
    if (engine::Text* text = page->GetComponentInChildren<engine::Text>(true)) {
        engine::SceneObject* textObject = text->Owner();
        auto* highlighter = textObject->AddComponent<HighlightableText>();
        highlighter->highlightColor = engine::Color(1, 0.92f, 0.016f, 1);
        _highlightableText = highlighter;
        auto* taps = textObject->AddComponent<ClickableText>();
        _clickableText = taps;
        engine::Ref<BookPage> self(this);
        textClick_ = taps->onClick.AddListener(this, [self](const TextClickData& data) {
            if (BookPage* p = self.Get()) p->HandleTextClick(data);
        });
    }

    AnnotatedWords = BookContent::ParsePageWords(pageText);
    // Has to follow the set-up above, since SetClickable reaches only the pictures and text taps
    // already recorded.
    SetClickable(false);
    if (_animator) _animator->SetEnabled(false);
}

// Leaves the page object and its listeners in place; with no words left, a word index can no
// longer lead to audio.
void BookPage::Unload() {
    SetClickable(false);
    AnnotatedWords.clear();
}

void BookPage::Play(std::function<void()> onComplete) {
    SetClickable(false);
    // Replaces a callback still waiting from an unfinished pass, which is then never called.
    onComplete_ = std::move(onComplete);
    engine::PlayableDirector* director = _director.Get();
    if (!director || !director->PlayableAsset()) {
        TimelineStopped();
        return;
    }
    // Removed before Stop, so that stopping the old pass is not taken for the end of the new one.
    if (stopped_) director->Stopped.Remove(stopped_);
    // A page held at its last frame is still playing; stop it before listening for the new pass's end.
    director->Stop();
    engine::Ref<BookPage> self(this);
    stopped_ = director->Stopped.Add(this, [self](engine::PlayableDirector*) {
        if (BookPage* p = self.Get()) p->TimelineStopped();
    });
    // With None the director stops at the end and raises Stopped; the Hold left by an earlier pass
    // would keep it playing.
    director->extrapolationMode = engine::DirectorWrapMode::None;
    director->SetTime(0);
    director->Play();
    if (_animator) _animator->SetEnabled(true);
}

void BookPage::TimelineStopped() {
    if (engine::PlayableDirector* director = _director.Get()) {
        // The listener goes before the director is restarted, so the held frame cannot lead back
        // here.
        if (stopped_) director->Stopped.Remove(stopped_);
        stopped_ = {};
        if (director->PlayableAsset()) {
            // Playing from the end time in Hold mode keeps the last frame on show.
            director->extrapolationMode = engine::DirectorWrapMode::Hold;
            director->SetTime(director->Duration());
            director->Play();
        }
    }
    SetClickable(true);
    // The callback is moved out and the member emptied before the call, so it runs once per pass.
    // The page is already clickable when it runs.
    if (auto done = std::move(onComplete_)) {
        onComplete_ = nullptr;
        done();
    }
    if (_animator) _animator->SetEnabled(false);
}

// Disabling a picture is enough to block it, as its Tapped returns early when not enabled.
void BookPage::SetClickable(bool clickable) {
    clickable_ = clickable;
    for (auto& [name, pictures] : _highlights)
        for (auto& picture : pictures)
            if (BookHighlightImage* p = picture.Get()) p->SetEnabled(clickable);
    if (ClickableText* taps = _clickableText.Get()) taps->SetEnabled(clickable);
}

// Compares each key instead of using find, so the text word "Cats" also reaches pictures named
// "cats". Names differing only in case are all collected, in key order.
std::vector<BookHighlightImage*> BookPage::PicturesNamed(std::string_view word) const {
    std::vector<BookHighlightImage*> found;
    for (const auto& [name, pictures] : _highlights) {
        if (!EqualsOrdinalIgnoreCase(name, word)) continue;
        for (const auto& picture : pictures)
            if (BookHighlightImage* p = picture.Get()) found.push_back(p);
    }
    return found;
}

void BookPage::HandleTextClick(const TextClickData& data) {
    if (_mode == kDecodableMode) return;
    if (HighlightableText* highlighter = _highlightableText.Get()) highlighter->PulseAndFadeBounds(data.WordBounds());
    // The tapped bounds have already pulsed; an index outside AnnotatedWords ends here without
    // audio or pictures.
    if (data.WordIndex() < 0 || static_cast<std::size_t>(data.WordIndex()) >= AnnotatedWords.size()) return;
    const std::string word = AnnotatedWords[static_cast<std::size_t>(data.WordIndex())];
    PlayAudio(word);
    const auto pictures = PicturesNamed(word);
    if (pictures.empty()) return;
    // A plural such as "cats" flashes every picture of that name, a singular only the first.
    if (IsPluralWord(word)) {
        for (BookHighlightImage* p : pictures) p->Highlight();
    } else {
        pictures.front()->Highlight();
    }
}

// In decodable mode the text pulse and picture flash still happen; only PlayAudio stays silent.
void BookPage::HandleImageClick(BookHighlightImage* picture) {
    if (!picture) return;
    const std::string clip = picture->ClipName;
    if (HighlightableText* highlighter = _highlightableText.Get())
        highlighter->PulseAndFadeSubString(StringExtensions::WithoutHomographAnnotation(clip));
    PlayAudio(clip);
    // A singular name flashes the picture that was tapped, which need not be the first of its
    // name. A plural flashes the pictures stored under exactly the same name.
    if (!IsPluralWord(clip)) {
        picture->Highlight();
        return;
    }
    if (const auto it = _highlights.find(clip); it != _highlights.end())
        for (const auto& p : it->second)
            if (BookHighlightImage* each = p.Get()) each->Highlight();
}

void BookPage::PlayAudio(const std::string& word) {
    if (_mode == kDecodableMode) return;
    engine::AudioSource* source = _audioSource.Get();
    if (!source) return;
    // Happens before the new clip is looked up, so a word without a clip still cuts off the one
    // being spoken.
    if (source->IsPlaying()) source->Stop();
    const auto it = _audioOverrides.find(word);
    // With an override from "read" to "red", a tap on "read" loads the clip for "red". The key
    // must match the word exactly, including case and annotation.
    const std::string& spoken = it == _audioOverrides.end() ? word : it->second;
    auto clip = engine::Resources::Load<engine::AudioClip>(BookContent::GetWordResourcePath(spoken));
    if (!clip) return;
    source->SetClip(std::move(clip));
    source->Play();
}

void BookPage::OnDestroy() {
    // The director and text taps may already be gone, so each is checked before its listener is
    // removed.
    if (engine::PlayableDirector* director = _director.Get(); director && stopped_) director->Stopped.Remove(stopped_);
    if (ClickableText* taps = _clickableText.Get(); taps && textClick_) taps->onClick.RemoveListener(textClick_);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BookPage) {
    using T = ZestLib::BookPage;
    type.Base<engine::Behaviour>()
        .Field("AnnotatedWords", &T::AnnotatedWords)
        .Property("IsClickable", &T::IsClickable)
        .Property("Mode", &T::Mode)
        .Method("SetClickable", &T::SetClickable)
        .Method("Unload", &T::Unload);
}
