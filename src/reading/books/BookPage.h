// BookPage: one loaded page of a book: its set-up, its timeline played to the end and held, and its taps.
#pragma once

#include "foundation/events/TextClickEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class PlayableDirector;
} // namespace engine

namespace ZestLib {

class BookHighlightImage;
class ClickableText;
class HighlightableText;

class BookPage : public engine::Behaviour {
public:
    static constexpr const char* kDecodableMode = "DecodableMVP";

    /// The page text's words in order, annotations kept; a text tap's word index points into it.
    std::vector<std::string> AnnotatedWords;

    /// Sets the page object up for reading; the page starts not clickable.
    void Load(const std::optional<std::string>& pageText, std::string mode, std::unordered_map<std::string, std::string> audioOverrides);
    void Unload();
    /// Plays the timeline from 0 to its end, then holds its last frame, makes the page clickable and
    /// calls onComplete. A page without a timeline counts as played at once.
    void Play(std::function<void()> onComplete);
    void SetClickable(bool clickable);
    bool IsClickable() const { return clickable_; }

    void HandleTextClick(const TextClickData& data);
    void HandleImageClick(BookHighlightImage* picture);
    /// "Word_" + the word (or its override on this page) on the page's audio source; a missing clip plays
    /// nothing. Silent in the decodable mode.
    void PlayAudio(const std::string& word);

    /// Plural by its ending: consonant + "ies", vowel + "ys", "es" after s, x, z or h, or "s" after any
    /// other letter than s, x, z, h, y or u (so "bus" and "glass" are singular). Case-sensitive.
    static bool IsPluralWord(std::string_view word);

    const std::map<std::string, std::vector<engine::Ref<BookHighlightImage>>>& Highlights() const { return _highlights; }
    const std::string& Mode() const { return _mode; }
    engine::AudioSource* AudioSource() const { return _audioSource.Get(); }
    engine::PlayableDirector* Director() const { return _director.Get(); }
    HighlightableText* Highlighter() const { return _highlightableText.Get(); }
    ClickableText* TextTaps() const { return _clickableText.Get(); }

    void OnDestroy() override;

private:
    void TimelineStopped();
    std::vector<BookHighlightImage*> PicturesNamed(std::string_view word) const;

    engine::Ref<HighlightableText> _highlightableText;
    engine::Ref<ClickableText> _clickableText;
    engine::Ref<engine::PlayableDirector> _director;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _audioSource;
    // Ordered by name, each list in scene order.
    std::map<std::string, std::vector<engine::Ref<BookHighlightImage>>> _highlights;
    std::string _mode;
    std::unordered_map<std::string, std::string> _audioOverrides;

    bool clickable_ = false;
    std::function<void()> onComplete_;
    engine::Connection stopped_;
    engine::Connection textClick_;
};

} // namespace ZestLib
