/*
 * Initialize loads the course's book into dataset, derives the page count and starting page from
 * it, and collects the picture tuples that speech is matched against. After that, the scene drives
 * separate paths: page turning moves _currentPanelIndex and then reloads pictures by it, speech
 * publishes a picture name and raises an event, and sticker calls handle depth, colliders and
 * outlines. Page code relies on _panelCount and _currentPanelIndex agreeing with the loaded book,
 * so Initialize has to come first.
 */
#include "activities/razedovedavi/RazedovedaviLogic.h"

#include "widgets/highlight/Outline.h"

#include "behaviours/randomisers/RandomizePositionAndRotation.h"
#include "behaviours/setters/ImageSetter.h"

#include "scripting/bindings/Binding.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"

#include "foundation/helpers/Unicode.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scroll.h"
#include "engine/ui/SvgImage.h"

#include <algorithm>
#include <climits>

using ZestLib::IntValue;
using ZestLib::ListValue;
using ZestLib::TupleValue;

namespace {

// Applied to both the heard phrase and the picture's word, so that spacing and case cannot keep
// them apart: " Ice Cream" and "icecream" both become "icecream".
std::string Normalized(std::string_view text) {
    std::string out = ZestLib::Internal::ToLower(ZestLib::Internal::Trim(text));
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

// A missing tuple and a missing child both give the fallback, so callers need no null checks of
// their own.
int IntOf(TupleValue* tuple, const char* key, int fallback) {
    auto* value = tuple ? tuple->GetChild<IntValue>(key) : nullptr;
    return value ? value->value : fallback;
}

// Entries that are not tuples are dropped, so an index into the result need not be the item's
// index in the list.
std::vector<TupleValue*> ItemsOf(TupleValue* page) {
    std::vector<TupleValue*> items;
    auto* list = page ? page->GetChild<ListValue>("Items") : nullptr;
    if (!list) return items;
    for (ZestLib::ValueBase* item : list->Items())
        if (auto* tuple = dynamic_cast<TupleValue*>(item)) items.push_back(tuple);
    return items;
}

// The page (a child of the panels' parent) that holds the object; -1 outside every page.
int PageOf(const engine::SceneObject* object, const engine::SceneObject* panels) {
    // Climbs until the parent is the panels object. A picture two levels inside the third page
    // climbs to that page and gives 2.
    for (const engine::SceneObject* o = object; o; o = o->Parent())
        if (o->Parent() == panels) return o->GetSiblingIndex();
    return -1;
}

} // namespace

// The order matters: the page count comes from the loaded data, the scroller steps from the count,
// and the bar's value from both the count and the starting page.
void RazedovedaviLogic::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // Taken before SetStickerbookPosition can move the panel, since hiding it overwrites the
    // position needed to bring it back.
    if (auto* panel = chooseImagePanel.Get()) _chooseImageDefaultPosition = panel->LocalPosition();
    LoadParams();
    ListValue* pages = Pages();
    _panelCount = pages ? pages->Count() : 0;
    ConfigureScrollbar();
    _currentPanelIndex = GetStartingPanelIndex();
    if (_panelCount < 2)
        engine::Debug::LogWarning("RazedovedaviLogic: the book has " + std::to_string(_panelCount) +
                                      " pages; it cannot be turned",
                                  this);
    SetScrollBarPosition();
    // The current page's marker is the hidden one; ClickPageButton shows it again on leaving the
    // page.
    SetMarkerShown(_currentPanelIndex, false);

    _commandArguments.clear();
    if (TupleValue* data = dataset.Get())
        for (TupleValue* tuple : data->Owner()->GetComponentsInChildren<TupleValue>()) {
            // Keeps only tuples whose third parent is named ParamsList, the depth of an item under
            // a list under a page. Pages and the dataset itself sit higher and are left out.
            const engine::SceneObject* o = tuple->Owner();
            for (int up = 0; up < 3 && o; ++up) o = o->Parent();
            if (o && o->Name() == "ParamsList") _commandArguments.emplace_back(tuple);
        }
}

void RazedovedaviLogic::LoadParams() {
    TupleValue* data = dataset.Get();
    if (!data) {
        engine::Debug::LogError("RazedovedaviLogic: no dataset; the book is empty", this);
        return;
    }
    // Loading may replace the dataset's values, so the played unit is saved first and written back
    // at the end; GetStartingPanelIndex compares pages with it.
    const int unit = IntOf(data, "unitNumber", 0);
    const ZestLib::Activity* activity =
        ZestLib::CourseExtensions::GetActivityByInteractionCode(ZestLib::CourseManager::StudentCourse(), kInteractionCode);
    if (!activity || activity->Units.empty()) {
        engine::Debug::LogError("RazedovedaviLogic: the course has no Razedovedavi unit; the book is empty", this);
    } else {
        // The book comes from the activity's first unit alone, whichever unit is being played.
        data->Load(activity->Units.front().Arguments, true);
    }
    if (auto* number = data->GetChild<IntValue>("unitNumber")) number->value = unit;
}

ListValue* RazedovedaviLogic::Pages() const {
    TupleValue* data = dataset.Get();
    return data ? data->GetChild<ListValue>("ParamsList") : nullptr;
}

// A page that is no tuple keeps its place as null, because GetStartingPanelIndex returns positions
// in this vector as page numbers.
std::vector<TupleValue*> RazedovedaviLogic::PageTuples() const {
    std::vector<TupleValue*> pages;
    if (ListValue* list = Pages())
        for (ZestLib::ValueBase* page : list->Items()) pages.push_back(dynamic_cast<TupleValue*>(page));
    return pages;
}

void RazedovedaviLogic::ConfigureScrollbar() {
    engine::RectTransform* holder = scrollbarDotHolder.Get();
    engine::RectTransform* dot = scrollbarDotTemplate.Get();
    if (holder && dot)
        for (int i = 0; i < _panelCount; ++i) {
            engine::SceneObject* copy = engine::Instantiate(dot->Owner(), holder->Owner());
            copy->SetActive(true);
            auto* rect = copy->GetComponent<engine::RectTransform>();
            rect->SetLocalScale({1, 1, 1});
            rect->SetAnchoredPosition({0, 0});
            // The anchor spreads the dots evenly over the holder's width, and the zero anchored
            // position keeps each dot on it. Four pages give 0.025, 0.275, 0.525 and 0.775.
            const engine::Vector2 anchor{static_cast<float>(i) / static_cast<float>(_panelCount) + 0.025f, 0.5f};
            rect->SetAnchorMin(anchor);
            rect->SetAnchorMax(anchor);
        }
    if (auto* bar = scrollbar.Get()) bar->SetNumberOfSteps(_panelCount < 2 ? 0 : _panelCount);
}

// With played unit 5 and highest level 2, pages whose greatest level 2 units are 3, 6 and 9 open
// at page 1, the first to reach 5. With unit 10 none does, and the result is page 0.
int RazedovedaviLogic::GetStartingPanelIndex() const {
    const std::vector<TupleValue*> pages = PageTuples();
    // Items without a level read as INT_MIN too, so they count below only when no item in the book
    // has a higher level.
    int level = INT_MIN;
    for (TupleValue* page : pages)
        for (TupleValue* item : ItemsOf(page)) level = std::max(level, IntOf(item, "level", INT_MIN));
    const int unit = IntOf(dataset.Get(), "unitNumber", 0);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        bool hasLevel = false;
        int greatestUnit = INT_MIN;
        for (TupleValue* item : ItemsOf(pages[p]))
            if (IntOf(item, "level", INT_MIN) == level) {
                hasLevel = true;
                greatestUnit = std::max(greatestUnit, IntOf(item, "unit", INT_MIN));
            }
        if (hasLevel && greatestUnit >= unit) return static_cast<int>(p);
    }
    return 0;
}

// The first page is at 0 and the last at 1, so five pages are 0.25 apart. The guard avoids
// dividing by zero for a single page.
float RazedovedaviLogic::PageStep() const {
    return _panelCount < 2 ? 0.0f : 1.0f / static_cast<float>(_panelCount - 1);
}

void RazedovedaviLogic::SetButtons() {
    if (auto* left = leftButton.Get()) left->SetInteractable(_panelCount >= 2 && _currentPanelIndex > 0);
    if (auto* right = rightButton.Get()) right->SetInteractable(_panelCount >= 2 && _currentPanelIndex < _panelCount - 1);
}

void RazedovedaviLogic::SetScrollBarPosition() {
    SetButtons();
    if (auto* bar = scrollbar.Get()) bar->SetValue(static_cast<float>(_currentPanelIndex) * PageStep());
}

// A page without a marker is ignored, so there may be fewer markers than pages. Only the image is
// switched; the marker object stays active.
void RazedovedaviLogic::SetMarkerShown(int page, bool shown) {
    engine::Transform* markers = sliderProgress.Get();
    if (!markers || page < 0 || page >= markers->Owner()->ChildCount()) return;
    if (auto* image = markers->Owner()->GetChild(page)->GetComponentInChildren<engine::SvgImage>(true)) image->SetEnabled(shown);
}

// The target is checked before anything changes, so a refused click leaves the bar, markers and
// pictures as they were.
void RazedovedaviLogic::ClickPageButton(bool isLeft) {
    const int to = _currentPanelIndex + (isLeft ? -1 : 1);
    if (_panelCount < 2 || to < 0 || to >= _panelCount) return;
    SetMarkerShown(_currentPanelIndex, true);
    _currentPanelIndex = to;
    // Moves one step from where the bar stands now, not from a value worked out from the index:
    // with five pages, 0.25 becomes 0.5 going forward.
    if (auto* bar = scrollbar.Get()) bar->SetValue(bar->Value() + (isLeft ? -1.0f : 1.0f) * PageStep());
    SetButtons();
    SetMarkerShown(_currentPanelIndex, false);
    // Comes after the index has changed, since the index decides which page's pictures are loaded
    // and which are cleared.
    LoadButtonImages();
}

void RazedovedaviLogic::LoadButtonImages() {
    engine::Transform* panels = imagePanelsParent.Get();
    if (!panels) return;
    for (auto* setter : panels->Owner()->GetComponentsInChildren<Tessel::Tidbits::ImageSetter>()) {
        // Inactive or disabled setters are passed over on every page, so their pictures are
        // neither loaded nor cleared.
        if (!setter->IsActiveAndEnabled()) continue;
        if (PageOf(setter->Owner(), panels->Owner()) == _currentPanelIndex) {
            // Refreshed first, so that a name the binding writes is in place when the setter's
            // spriteName is read.
            if (auto* binding = setter->Owner()->GetComponent<ZestLib::Binding>()) binding->Refresh();
            ImageSetterImmediately(setter);
            continue;
        }
        // The picture may be held by any of three component types, so each is looked for and
        // emptied separately.
        if (auto* vector = setter->Owner()->GetComponent<engine::SvgImage>()) vector->SetSprite(nullptr);
        if (auto* image = setter->Owner()->GetComponent<engine::Image>()) image->SetSprite(nullptr);
        if (auto* sprite = setter->Owner()->GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(nullptr);
        // Counted as shown, so the setter does not load the picture again by itself.
        setter->_mostRecentImageName = setter->spriteName;
    }
    // Pictures are freed with their last holder: nothing further to unload.
}

// An empty name leaves the present picture alone. Fitting follows setting, so that it works on the
// new picture.
void RazedovedaviLogic::ImageSetterImmediately(Tessel::Tidbits::ImageSetter* imageSetter) {
    if (!imageSetter || imageSetter->spriteName.empty()) return;
    imageSetter->SetImage(imageSetter->spriteName);
    if (imageSetter->fitToTarget) imageSetter->FitToTarget();
}

// Phrases are tried in list order, each against every picture, so an earlier phrase wins even if a
// later one matches an earlier picture. At most one success is raised per call.
void RazedovedaviLogic::MatchFreeSpeechResult(ZestLib::ListValue* recognizedPhrases) {
    if (!recognizedPhrases) return;
    for (ZestLib::ValueBase* item : recognizedPhrases->Items()) {
        auto* phrase = dynamic_cast<ZestLib::StringValue*>(item);
        if (!phrase) continue;
        const std::string text = phrase->value.value_or(std::string());
        engine::Debug::Log("Trying to match " + text, this);
        const std::string heard = Normalized(text);
        for (const auto& argument : _commandArguments) {
            TupleValue* picture = argument.Get();
            auto* target = picture ? picture->GetChild<ZestLib::StringValue>("target") : nullptr;
            if (!target || Normalized(target->value.value_or(std::string())) != heard) continue;
            auto* image = picture->GetChild<ZestLib::ImageValue>("image");
            // The search goes on after this, so another picture with the same word can still be
            // chosen.
            if (!image) {
                engine::Debug::LogWarning("RazedovedaviLogic: the picture of \"" + heard + "\" has no image; skipped", this);
                continue;
            }
            // Written before the event, so that listeners already find the new name there.
            if (auto* name = mostRecentlySpokenSpriteName.Get()) name->SetValue(image->resource.value_or(std::string()));
            OnFreeSpeechSuccess.Invoke();
            return;
        }
    }
}

// The counter only falls: starting from 0, the first call gives -0.01 and the next -0.02, so the
// latest sticker gets the lowest z.
void RazedovedaviLogic::BringForward(engine::Transform& t) {
    _nearestLocalZ -= kDepthStep;
    engine::Vector3 p = t.LocalPosition();
    p.z = _nearestLocalZ;
    t.SetLocalPosition(p);
}

void RazedovedaviLogic::OnSpawned(engine::SceneObject* sticker) {
    if (!sticker) return;
    for (auto* binding : sticker->GetComponentsInChildren<ZestLib::Binding>(true)) binding->Refresh();
    engine::SceneObject* first = sticker->ChildCount() > 0 ? sticker->GetChild(0) : nullptr;
    if (first) {
        BringForward(*first->GetTransform());
        // All stickers are handed the same shared list, which lets each placement take the earlier
        // ones into account.
        if (auto* place = first->GetComponent<RandomizePositionAndRotation>()) place->ResetUsedPositions(_randomPositions);
    }
    // The sticker can be destroyed during the wait, so the action holds a Ref and looks it up
    // again instead of keeping the raw pointer.
    engine::Ref<engine::SceneObject> held(sticker);
    StartRoutine(WaitDoSth(
        [held] {
            engine::SceneObject* s = held.Get();
            if (!s || s->IsDestroying()) return; // said goodbye meanwhile
            if (auto* body = s->GetComponentInChildren<engine::Rigidbody2D>(true)) body->Owner()->AddComponent<engine::PolygonCollider2D>();
        },
        1, 0.1));
}

// Once the body is gone, a repeated landing finds none and does nothing, and the delayed step of
// OnSpawned adds no collider.
void RazedovedaviLogic::OnDropOnGround(engine::SceneObject* sticker) {
    if (!sticker || sticker->IsDestroying()) return;
    if (auto* body = sticker->GetComponentInChildren<engine::Rigidbody2D>(true)) {
        engine::SceneObject* holder = body->Owner();
        // Deferred: a landing is reported from inside the physics step.
        GetWorld()->Destroy(body);
        for (auto* collider : holder->GetComponents<engine::PolygonCollider2D>()) collider->SetIsTrigger(true);
    }
}

void RazedovedaviLogic::OnMouseDownImage(engine::SceneObject* sticker) {
    if (!sticker || sticker->IsDestroying()) return;
    engine::Transform* t = sticker->GetTransform();
    BringForward(*t);
    // Must run before the selection is replaced, because CancelOutline works on the remembered
    // sticker. Pressing the same sticker again keeps its outline.
    if (_currentSelectedImage.Get() != t) CancelOutline();
    _currentSelectedImage = t;
}

// The outline is only disabled and the sticker stays selected, so repeated calls do no harm.
void RazedovedaviLogic::CancelOutline() {
    engine::Transform* last = _currentSelectedImage.Get();
    if (!last || last->Owner()->IsDestroying()) return;
    if (auto* outline = last->Owner()->GetComponentInChildren<ZestLib::Outline>(true)) outline->SetEnabled(false);
}

// Hiding moves the panel far away on all three axes and leaves it active, so its components keep
// running.
void RazedovedaviLogic::SetStickerbookPosition(bool onscreen) {
    if (auto* panel = chooseImagePanel.Get())
        panel->SetLocalPosition(onscreen ? _chooseImageDefaultPosition : engine::Vector3{kOffscreen, kOffscreen, kOffscreen});
}

// The button's whole object is switched; a missing count hides it, just as zero does.
void RazedovedaviLogic::CheckForwardButton(engine::Button* button) {
    if (!button) return;
    IntValue* count = correctNumber.Get();
    button->Owner()->SetActive(count && count->value > 0);
}

// The action is taken by value, so the coroutine owns it across its waits even after the caller
// has returned. With 1 and 0.1 it runs 0.1 s after the end of the current frame.
engine::Routine RazedovedaviLogic::WaitDoSth(std::function<void()> action, int frameCount, double seconds) {
    for (int i = 0; i < frameCount; ++i) co_await engine::EndOfFrame{};
    if (seconds > 0) co_await engine::WaitForSeconds{seconds};
    if (action) action();
}

// StartingPanelIndex is worked out from the book at each read, so it does not follow page turns;
// _currentPanelIndex does.
ZS_REFLECT(RazedovedaviLogic) {
    using T = RazedovedaviLogic;
    type.Base<engine::Behaviour>()
        .Field("OnFreeSpeechSuccess", &T::OnFreeSpeechSuccess)
        .Field("dataset", &T::dataset)
        .Field("currentUnit", &T::currentUnit)
        .Field("imagePanelsParent", &T::imagePanelsParent)
        .Field("scrollbar", &T::scrollbar)
        .Field("scrollbarDotHolder", &T::scrollbarDotHolder)
        .Field("scrollbarDotTemplate", &T::scrollbarDotTemplate)
        .Field("leftButton", &T::leftButton)
        .Field("rightButton", &T::rightButton)
        .Field("sliderProgress", &T::sliderProgress)
        .Field("correctNumber", &T::correctNumber)
        .Field("mostRecentlySpokenSpriteName", &T::mostRecentlySpokenSpriteName)
        .Field("chooseImagePanel", &T::chooseImagePanel)
        .Field("ignoredFirstScrollbarZero", &T::ignoredFirstScrollbarZero)
        .Field("_panelCount", &T::_panelCount)
        .Field("_initialized", &T::_initialized)
        .Field("_currentPanelIndex", &T::_currentPanelIndex)
        .Field("_nearestLocalZ", &T::_nearestLocalZ)
        .Method("Initialize", &T::Initialize)
        .Method("ClickPageButton", &T::ClickPageButton)
        .Method("SetScrollBarPosition", &T::SetScrollBarPosition)
        .Method("LoadButtonImages", &T::LoadButtonImages)
        .Method("MatchFreeSpeechResult", &T::MatchFreeSpeechResult)
        .Method("OnSpawned", &T::OnSpawned)
        .Method("OnDropOnGround", &T::OnDropOnGround)
        .Method("OnMouseDownImage", &T::OnMouseDownImage)
        .Method("CancelOutline", &T::CancelOutline)
        .Method("SetStickerbookPosition", &T::SetStickerbookPosition)
        .Method("ImageSetterImmediately", &T::ImageSetterImmediately)
        .Method("CheckForwardButton", &T::CheckForwardButton)
        .Property("StartingPanelIndex", &T::GetStartingPanelIndex);
}
