/*
 * Runs a round in which a picture is picked from a row and dragged to a named place. LoadScene
 * copies the scene template under the canvas and gathers its places, all hidden. Initialize then
 * reads one instance's parameters, finds the row object showing the wanted picture, and shows and
 * wires only the places that instance names, so it needs LoadScene's results. The Enable and
 * Highlight operations act on what Initialize stored in correctObject, objects and
 * currentLocations. Button clicks and the dragger's flight endings come back through listeners and
 * leave as the four onSelect events.
 */
#include "activities/listenandmove/ListenAndMoveLogic.h"

#include "activities/listenandmove/ListenAndMoveDropspot.h"
#include "activities/listenandmove/ListenAndMoveScene.h"

#include "widgets/drag/ImageDragger.h"
#include "widgets/drag/ImageDropper.h"

#include "behaviours/tweens/ColorHolder.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/helpers/ColorStructExtentions.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/image/Sprite.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SvgImage.h"

#include <algorithm>

namespace {

// Gives null both when nothing of that name is found and when it holds no StringValue, so a caller
// needs only one test.
const ZestLib::StringValue* StringAt(const ZestLib::TupleValue& params, std::string_view name) {
    const engine::SceneObject* o = params.Owner()->Find(name);
    return o ? o->GetComponent<ZestLib::StringValue>() : nullptr;
}

// "Objects" → "Object0": the list's first item. A reload names a new item after the ones it replaces
// (Object1 while Object0 is still there), so the position counts, not the name.
ZestLib::ImageValue* FirstObject(const ZestLib::TupleValue& params) {
    // Null covers a missing list, an empty list and a first item that is not an image value;
    // Initialize reports them all with one message.
    const engine::SceneObject* list = params.Owner()->Find("Objects");
    const ZestLib::ListValue* items = list ? list->GetComponent<ZestLib::ListValue>() : nullptr;
    if (!items) return nullptr;
    const std::vector<ZestLib::ValueBase*> all = items->Items();
    return all.empty() ? nullptr : dynamic_cast<ZestLib::ImageValue*>(all.front());
}

// A vector image and an image value load sprites of their own from one picture: it is known by name.
std::string PictureName(const ZestLib::ImageValue& value) {
    // Without a named sprite the last part of the address stands in: "rooms/ball" has its slash at
    // 5, so the text from 6 on, "ball", is the name. With no slash, rfind returns npos, and npos +
    // 1 wraps to 0, which keeps the whole address.
    if (value.sprite() && !value.sprite()->Name().empty()) return value.sprite()->Name();
    const std::string address = value.Address();
    return address.substr(address.rfind('/') + 1);
}

} // namespace

void ListenAndMoveLogic::LoadScene() {
    ZestLib::TemplateValue* resource = sceneResource.Get();
    engine::Canvas* canvas = sceneCanvas.Get();
    if (!resource || !canvas) {
        engine::Debug::LogError("ListenAndMoveLogic: no scene template or canvas is set, so no scene is loaded.", this);
        return;
    }
    // The copy is null when the template does not load and also when instantiating it fails, so
    // the one check below covers both.
    const auto& loaded = resource->Load();
    engine::SceneObject* copy = loaded ? loaded->Instantiate(*GetWorld(), canvas->Owner()) : nullptr;
    if (!copy) {
        engine::Debug::LogError("ListenAndMoveLogic: the scene template '" + resource->Address() + "' does not load.", this);
        return;
    }
    copy->SetAsFirstSibling(); // drawn behind the row and the hints
    scene = copy->GetComponent<ListenAndMoveScene>();
    // Emptied before the scene is checked, so a scene that lacks a part leaves no places of an
    // earlier load in the list.
    dropSpots.clear();
    // A copy without the component is reported under the component's own name. Past this check
    // Locations, HighlightColor, DroppedValue and the accepted object are known to be set, and the
    // code below uses them untested.
    const std::string missing = scene ? scene->MissingPart() : std::string("ListenAndMoveScene");
    if (!missing.empty()) {
        engine::Debug::LogError("ListenAndMoveLogic: the scene '" + copy->Name() + "' lacks " + missing + ", so it shows no place.", this);
        return;
    }
    const engine::Color highlight = scene->HighlightColor->GetColor();
    for (ListenAndMoveDropspot* place : scene->Locations->Owner()->GetComponentsInChildren<ListenAndMoveDropspot>()) {
        // All droppers share the scene's one DroppedValue, so whatever reads it need not know
        // which place was hit.
        if (ImageDropper* zone = place->dropper.Get()) zone->droppedValue = scene->DroppedValue;
        place->SetHighlightColor(highlight);
        // Places start hidden; Initialize activates the ones its instance names.
        place->Owner()->SetActive(false);
        dropSpots.emplace_back(place);
    }
}

// Clears the previous instance before reading the new one, so each early return below leaves no
// place showing. The order of the checks matters: picture, then object, then scene, then target,
// each relying on the ones before it. dropSpots is kept, since it belongs to the loaded scene and
// not to the instance.
void ListenAndMoveLogic::Initialize() {
    for (auto& place : currentLocations)
        if (place) place->Owner()->SetActive(false);
    currentLocations.clear();
    correctLocation = nullptr;
    correctObject = nullptr;
    objects.clear();

    const ZestLib::TupleValue* params = currentInstanceParams.Get();
    correctIcon = params ? FirstObject(*params) : nullptr;
    if (!correctIcon) {
        engine::Debug::LogError("ListenAndMoveLogic: the instance has no \"Objects\"/\"Object0\" picture.", this);
        return;
    }
    // A missing TargetLocation becomes an empty name and goes through the same existence check as
    // any other.
    const ZestLib::StringValue* targetValue = StringAt(*params, "TargetLocation");
    const std::string target = targetValue ? targetValue->value.value_or("") : "";
    std::vector<std::string> distractors;
    if (const engine::SceneObject* o = params->Owner()->Find("DistractorLocations"))
        if (const auto* list = o->GetComponent<ZestLib::ListValue>()) distractors = list->GetStrings();

    // Each row icon is collected, whether or not it matches, because the clickable operations need
    // the wrong ones too. If several icons show the wanted picture, the first in child order
    // becomes correctObject.
    if (objectsParent)
        for (const auto& child : objectsParent->Owner()->Children())
            if (engine::SceneObject* iconObject = child->Find("Icon")) {
                objects.emplace_back(iconObject);
                if (!correctObject && ShowsCorrectIcon(iconObject)) correctObject = iconObject;
            }
    if (!correctObject) {
        engine::Debug::LogError("ListenAndMoveLogic: no object shows the picture '" + correctIcon->Address() + "'.", this);
        return;
    }
    // The dragged value and, further down, the scene's accepted object both come from this one
    // correctIcon, so the two sides of the drop describe the same picture.
    if (auto* dragger = correctObject->GetComponent<ImageDragger>()) {
        dragger->draggedValue = correctIcon.Get();
        HookFlights(dragger);
    }

    // Must come before the loop over the places, which dereferences scene and its AcceptedObject
    // without a test.
    const std::string missing = scene ? scene->MissingPart() : std::string("a scene");
    if (!missing.empty()) {
        engine::Debug::LogError("ListenAndMoveLogic: the instance cannot show its places: the scene lacks " + missing + ".", this);
        return;
    }
    // Checked before any place is activated; otherwise a misspelt target would show the
    // distractors with no right answer among them.
    const bool targetExists = std::any_of(dropSpots.begin(), dropSpots.end(), [&](const auto& p) { return p && p->Owner()->Name() == target; });
    if (!targetExists) {
        engine::Debug::LogError("ListenAndMoveLogic: the target place '" + target + "' is not in the scene.", this);
        return;
    }
    for (auto& ref : dropSpots) {
        ListenAndMoveDropspot* place = ref.Get();
        if (!place) continue;
        const std::string& name = place->Owner()->Name();
        // With target "Table" and distractors "Chair" and "Table", the place Table is the target,
        // because isTarget is tested first below. Chair is shown as a distractor, and a place
        // named Lamp is hidden with its dropper off.
        const bool isTarget = name == target;
        const bool isDistractor = std::find(distractors.begin(), distractors.end(), name) != distractors.end();
        ImageDropper* zone = place->dropper.Get();
        if (!isTarget && !isDistractor) {
            if (zone) zone->SetEnabled(false);
            place->Owner()->SetActive(false);
            continue;
        }
        place->Owner()->SetActive(true);
        currentLocations.push_back(ref);
        if (isTarget) {
            correctLocation = place;
            // The scene has one accepted list for all instances, so its item is overwritten with
            // this instance's picture before the list is handed to the target's dropper.
            scene->AcceptedObject()->Load(correctIcon->Save(), true);
            if (zone) zone->acceptedValues = scene->AcceptedValues;
        } else if (zone) {
            // A distractor may have been the target of an earlier instance and still hold the
            // accepted list, so it is taken away here.
            zone->acceptedValues = nullptr;
        }
    }
    // The shown places start with their droppers off until EnableLocationsHighlight(true) is
    // called.
    EnableLocationsHighlight(false);
}

// Compares by sprite name, and an unnamed sprite never matches. The answer is worked out from the
// current correctIcon at each call, so it stays right when the instance changes.
bool ListenAndMoveLogic::ShowsCorrectIcon(const engine::SceneObject* icon) const {
    const ZestLib::ImageValue* wanted = correctIcon.Get();
    const auto* image = icon ? icon->GetComponent<engine::SvgImage>() : nullptr;
    if (!wanted || !image || !image->GetSprite()) return false;
    const std::string& shown = image->GetSprite()->Name();
    return !shown.empty() && shown == PictureName(*wanted);
}

// Keeps one listener per flight outcome however often Initialize runs. The failure listener is
// removed from the previous dragger, which may be this same one, before a new one is added, so
// other listeners of that event stay.
void ListenAndMoveLogic::HookFlights(ImageDragger* dragger) {
    if (ImageDragger* before = flightDragger_.Get()) before->onFailedTweenEnd.RemoveListener(failedFlight_);
    flightDragger_ = dragger;
    failedFlight_ = dragger->onFailedTweenEnd.AddListener(this, [this](ImageDragger*) { ZestLib::EventExtensions::SafeInvoke(onSelectLocationIncorrect); });
    // The success event is replaced whole, which drops every listener it had, including the one
    // added by an earlier call. That is why no connection is stored for it.
    dragger->onSuccessedTweenEnd = ImageDragger::DragEvent();
    dragger->onSuccessedTweenEnd.AddListener(this, [this](ImageDragger*) { ZestLib::EventExtensions::SafeInvoke(onSelectLocationCorrect); });
}

// Switches every object's button and, the first time it meets a button, attaches the click
// listener. This happens even when enable is false.
void ListenAndMoveLogic::EnableObjectsClickable(bool enable) {
    for (auto& ref : objects) {
        engine::SceneObject* icon = ref.Get();
        engine::Button* button = icon ? icon->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        button->SetEnabled(enable);
        // hooked_ outlives the instance and is keyed by button, so three calls for the same button
        // still leave one listener and one event per press.
        const bool known = std::any_of(hooked_.begin(), hooked_.end(), [&](const Hooked& h) { return h.button.Get() == button; });
        if (known) continue;
        // The listener holds a reference to the icon, not a verdict: whether the press is right is
        // decided in Pressed, when it happens.
        engine::Ref<engine::SceneObject> pressed(icon);
        hooked_.push_back({engine::Ref<engine::Button>(button), button->onClick.AddListener(this, [this, pressed] { Pressed(pressed.Get()); })});
    }
}

// An icon that no longer resolves counts as an incorrect pick.
void ListenAndMoveLogic::Pressed(const engine::SceneObject* icon) {
    if (icon && ShowsCorrectIcon(icon))
        ZestLib::EventExtensions::SafeInvoke(onSelectObjectCorrect);
    else
        ZestLib::EventExtensions::SafeInvoke(onSelectObjectIncorrect);
}

// Also turns the right object's button on if it was off. It adds no listeners, so presses are
// reported only after EnableObjectsClickable has met the button.
void ListenAndMoveLogic::DisableAllIncorrectObjectsClickable() {
    for (auto& ref : objects)
        if (engine::SceneObject* icon = ref.Get())
            if (auto* button = icon->GetComponent<engine::Button>()) button->SetEnabled(ref == correctObject);
}

void ListenAndMoveLogic::HighlightCorrectObject(bool highlight) {
    if (!highlight) {
        // The saved alpha goes back only if the frame still exists; the saved state is cleared
        // either way, so a second call with false does nothing.
        if (engine::SvgImage* frame = highlightedFrame_.Get(); frame && frameAlpha_) ColorStructExtentions::SetColorAlpha(*frame, *frameAlpha_);
        highlightedFrame_ = nullptr;
        frameAlpha_.reset();
        return;
    }
    engine::SceneObject* icon = correctObject.Get();
    engine::SceneObject* parent = icon ? icon->Parent() : nullptr;
    engine::SvgImage* frame = parent ? parent->GetComponent<engine::SvgImage>() : nullptr;
    if (!frame) return;
    // The alpha is saved only when the frame is a new one. With an alpha of 0.3, the first call
    // saves 0.3 and sets 1; a repeated call skips the save, which would otherwise record 1, and
    // false then restores 0.3.
    if (highlightedFrame_.Get() != frame) {
        // A frame still lit from an earlier instance gets its own alpha back before its saved
        // value is overwritten.
        HighlightCorrectObject(false);
        frameAlpha_ = frame->GetColor().a;
        highlightedFrame_ = frame;
    }
    ColorStructExtentions::SetColorAlpha(*frame, 1);
}

void ListenAndMoveLogic::EnableCorrectObjectsDraggable(bool enable) {
    if (engine::SceneObject* icon = correctObject.Get())
        if (auto* dragger = icon->GetComponent<ImageDragger>()) dragger->SetEnabled(enable);
}

// Switches the droppers of the current places, not the highlight images themselves. Places outside
// the instance are not touched and keep the disabled state Initialize gave them.
void ListenAndMoveLogic::EnableLocationsHighlight(bool enable) {
    for (auto& ref : currentLocations)
        if (ListenAndMoveDropspot* place = ref.Get())
            if (ImageDropper* zone = place->dropper.Get()) zone->SetEnabled(enable);
}

// Read afresh from the highlight's transform at each call, so it follows the place if the layout
// moves.
engine::Vector3 ListenAndMoveLogic::correctHintLocation() const {
    const ListenAndMoveDropspot* place = correctLocation.Get();
    const engine::SvgImage* highlight = place ? place->highlightImage.Get() : nullptr;
    return highlight ? highlight->Owner()->GetTransform()->Position() : engine::Vector3();
}

// Buttons or a dragger that are already gone are skipped, since their references resolve to null.
void ListenAndMoveLogic::Unhook() {
    for (Hooked& h : hooked_)
        if (engine::Button* button = h.button.Get()) button->onClick.RemoveListener(h.click);
    hooked_.clear();
    if (ImageDragger* dragger = flightDragger_.Get()) dragger->onFailedTweenEnd.RemoveListener(failedFlight_);
    flightDragger_ = nullptr;
}

// The listeners capture this controller, so they must not stay on buttons or a dragger that
// outlive it.
void ListenAndMoveLogic::OnDestroy() { Unhook(); }

ZS_REFLECT(ListenAndMoveLogic) {
    using T = ListenAndMoveLogic;
    // The strings are the names the members are exposed under, separate from the C++ identifiers,
    // so renaming a member leaves its exposed name unchanged until the string is edited as well.
    // correctHintLocation is a property because it is computed, not stored.
    type.Base<engine::Behaviour>()
        .Field("currentInstanceParams", &T::currentInstanceParams)
        .Field("objectsParent", &T::objectsParent)
        .Field("onSelectObjectCorrect", &T::onSelectObjectCorrect)
        .Field("onSelectObjectIncorrect", &T::onSelectObjectIncorrect)
        .Field("onSelectLocationCorrect", &T::onSelectLocationCorrect)
        .Field("onSelectLocationIncorrect", &T::onSelectLocationIncorrect)
        .Field("sceneCanvas", &T::sceneCanvas)
        .Field("sceneResource", &T::sceneResource)
        .Field("correctObject", &T::correctObject)
        .Field("correctLocation", &T::correctLocation)
        .Field("objects", &T::objects)
        .Field("dropSpots", &T::dropSpots)
        .Field("currentLocations", &T::currentLocations)
        .Field("correctIcon", &T::correctIcon)
        .Field("scene", &T::scene)
        .Property("correctHintLocation", &T::correctHintLocation)
        .Method("LoadScene", &T::LoadScene)
        .Method("Initialize", &T::Initialize)
        .Method("EnableObjectsClickable", &T::EnableObjectsClickable)
        .Method("DisableAllIncorrectObjectsClickable", &T::DisableAllIncorrectObjectsClickable)
        .Method("HighlightCorrectObject", &T::HighlightCorrectObject)
        .Method("EnableCorrectObjectsDraggable", &T::EnableCorrectObjectsDraggable)
        .Method("EnableLocationsHighlight", &T::EnableLocationsHighlight);
}
