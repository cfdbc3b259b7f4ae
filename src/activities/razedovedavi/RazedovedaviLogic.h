// RazedovedaviLogic: the speaking sticker book. It reads the book from the course's Razedovedavi
// activity, opens it at the page of the unit, turns pages with the scroller and the arrows (keeping only
// the shown page's pictures loaded), finds the picture whose word was said, and places and layers the
// stickers the voice commands make.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Scrollbar;
class Transform;
} // namespace engine

namespace Tessel::Tidbits {
class ImageSetter;
}

namespace ZestLib {
class IntValue;
class ListValue;
class StringValue;
class TupleValue;
} // namespace ZestLib

/// The scene calls Initialize once the book's values are in place. A book of fewer than two pages opens
/// with no scroller steps and both arrows off (a warning).
class RazedovedaviLogic : public engine::Behaviour {
public:
    static constexpr const char* kInteractionCode = "Razedovedavi";
    /// Where the sticker book goes while it is hidden.
    static constexpr float kOffscreen = 10000;
    /// Depth gained by each sticker placed or pressed.
    static constexpr float kDepthStep = 0.01f;

    engine::SceneEvent<> OnFreeSpeechSuccess;
    engine::Ref<ZestLib::TupleValue> dataset;
    engine::Ref<ZestLib::IntValue> currentUnit;
    engine::Ref<engine::Transform> imagePanelsParent;
    engine::Ref<engine::Scrollbar> scrollbar;
    engine::Ref<engine::RectTransform> scrollbarDotHolder;
    engine::Ref<engine::RectTransform> scrollbarDotTemplate;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Transform> sliderProgress;
    engine::Ref<ZestLib::IntValue> correctNumber;
    engine::Ref<ZestLib::StringValue> mostRecentlySpokenSpriteName;
    engine::Ref<engine::RectTransform> chooseImagePanel;
    bool ignoredFirstScrollbarZero = false;

    engine::Ref<engine::Transform> _currentSelectedImage;
    int _panelCount = 0;
    std::vector<engine::Ref<ZestLib::TupleValue>> _commandArguments;
    bool _initialized = false;
    int _currentPanelIndex = 0;
    std::shared_ptr<std::vector<engine::Vector3>> _randomPositions = std::make_shared<std::vector<engine::Vector3>>();
    engine::Vector3 _chooseImageDefaultPosition;
    float _nearestLocalZ = 0;

    /// Once only: the book from the course, the dots, the starting page, the pictures to match.
    void Initialize();
    /// One page back (true) or forward (false); nothing at the first or last page.
    void ClickPageButton(bool isLeft);
    /// The scroller and the arrows for the current page.
    void SetScrollBarPosition();
    /// The shown page's pictures are loaded; every other page's are let go.
    void LoadButtonImages();
    /// The first phrase that, trimmed, lower-cased and without spaces, equals a picture's word chooses it.
    void MatchFreeSpeechResult(ZestLib::ListValue* recognizedPhrases);
    /// A new sticker: bindings refreshed, drawn in front, placed away from earlier stickers, and given a
    /// collider shortly after (when it still exists by then).
    void OnSpawned(engine::SceneObject* sticker);
    /// The sticker has landed: it stops falling and its picture collider becomes a trigger.
    void OnDropOnGround(engine::SceneObject* sticker);
    /// The pressed sticker comes to the front; the previously pressed one loses its outline.
    void OnMouseDownImage(engine::SceneObject* sticker);
    void CancelOutline();
    void SetStickerbookPosition(bool onscreen);
    void ImageSetterImmediately(Tessel::Tidbits::ImageSetter* imageSetter);
    void CheckForwardButton(engine::Button* button);

    /// The page the book opens at: the first page holding a word of the highest level whose greatest unit
    /// of that level is at least the played unit; page 0 when none is.
    int GetStartingPanelIndex() const;
    /// Waits for the end of frameCount frames, then seconds of game time when above 0, then runs the action.
    engine::Routine WaitDoSth(std::function<void()> action, int frameCount, double seconds);

private:
    void LoadParams();
    /// In front of every sticker so far: the next nearer depth as its local z.
    void BringForward(engine::Transform& t);
    void ConfigureScrollbar();
    /// The scroller's share of one page; 0 for a book of fewer than two pages.
    float PageStep() const;
    void SetButtons();
    void SetMarkerShown(int page, bool shown);
    ZestLib::ListValue* Pages() const;
    /// The pages in order as tuples (a page that is no tuple stands as null).
    std::vector<ZestLib::TupleValue*> PageTuples() const;
};
