// Listen and Move on an overlay canvas (world units are pixels): the real room template loaded by the
// controller, a row of three objects made in code, and the operations called as the template's flow
// calls them.
#include "activities/listenandmove/ListenAndMoveDropspot.h"
#include "activities/listenandmove/ListenAndMoveLogic.h"
#include "activities/listenandmove/ListenAndMoveScene.h"

#include "widgets/drag/ImageDragger.h"
#include "widgets/drag/ImageDropper.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/camera/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SvgImage.h"

#include "support/TestWorld.h"
#include "support/UiScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// World, canvas, logic and a row of three objects, built anew for each test so the log and the
// reported events start empty. w is declared before ui because ui is built on it. The listeners
// added in the constructor capture this, so a Room must stay where it was made: a copy would leave
// them writing to the old one's events.
struct Room {
    testing_support::TestWorld w;
    testing_support::UiScene ui{w};
    ListenAndMoveLogic* logic = nullptr;
    ZestLib::TupleValue* params = nullptr;
    std::vector<std::string> events;

    Room() {
        // World units are pixels on this canvas, so the screen size is fixed before anything is
        // laid out, and the coordinates below count within 1280 x 720.
        engine::Screen::SetSize(1280, 720);
        auto* canvas = ui.canvas->AddComponent<engine::Canvas>();
        SceneObject* o = w.Create("Logic");
        logic = o->AddComponent<ListenAndMoveLogic>();
        logic->sceneCanvas = canvas;
        auto* resource = w.Create("Room", o)->AddComponent<ZestLib::TemplateValue>();
        resource->resource = "ListenAndMove_Room";
        logic->sceneResource = resource;
        params = w.Create("Instance", o)->AddComponent<ZestLib::TupleValue>();
        logic->currentInstanceParams = params;
        SceneObject* row = ui.Box("Row", 400, 40, 500, 160);
        logic->objectsParent = row->GetTransform();
        Item("Teddy", "Object_teddy", 450);
        Item("Ball", "Object_ball", 650);
        Item("Book", "Object_book", 850);
        // Each report becomes a short text in events, so one comparison checks which reports came,
        // how many and in which order. The init-capture gives each listener its own copy of the
        // text.
        for (auto [event, name] : {std::pair{&logic->onSelectObjectCorrect, "object right"}, {&logic->onSelectObjectIncorrect, "object wrong"},
                                   {&logic->onSelectLocationCorrect, "place right"}, {&logic->onSelectLocationIncorrect, "place wrong"}})
            event->AddListener([this, name = std::string(name)] { events.push_back(name); });
        // The canvas, the template, the row and the listeners are all in place before the load.
        // The instance parameters stay empty here; Instance fills them later.
        logic->LoadScene();
        w.Step();
    }

    // A framed object: the frame at alpha 0.4 holds "Icon" with the picture, a button and a dragger.
    void Item(const std::string& name, const std::string& picture, float x) {
        auto* frame = ui.Graphic<engine::SvgImage>(name, x, 50, 140, 140, logic->objectsParent->Owner());
        // An alpha other than 1 lets the highlight test tell the restored colour from the
        // highlighted one.
        frame->SetColor({1, 1, 1, 0.4f});
        auto* icon = ui.Graphic<engine::SvgImage>("Icon", x + 20, 70, 100, 100, frame->Owner());
        icon->SetSprite(engine::Resources::Load<engine::VectorSprite>(picture));
        // The button and the dragger sit on the icon, not on its frame, so Icon() is what tests
        // tap, drag and compare with correctObject.
        icon->Owner()->AddComponent<engine::Button>();
        icon->Owner()->AddComponent<ImageDragger>();
    }

    void Instance(const std::string& object, const std::string& target, const std::string& distractors = "[]") {
        // Object and target go into the JSON unescaped, and distractors must already be the text
        // of a JSON array. Instance("Object_ball", "Table") gives "resource": "Object_ball",
        // "TargetLocation": "Table" and "DistractorLocations": []. Calling it again on the same
        // Room plays the next instance, with the same row and places.
        params->LoadText(R"({"Objects": [{"$type": "ZestLib.ImageValue", "resource": ")" + object + R"(", "lazyLoad": true}], "TargetLocation": ")" +
                         target + R"(", "DistractorLocations": )" + distractors + "}");
        logic->Initialize();
        w.Step();
    }

    // Looks up a place by its exact name in the loaded room. Zone and DragTo use the result
    // unchecked, so they need a name the template has.
    SceneObject* Place(const std::string& name) const { return logic->scene->Locations->Owner()->Find(name); }
    ImageDropper* Zone(const std::string& name) const { return Place(name)->GetComponent<ImageDropper>(); }
    SceneObject* Icon(const std::string& item) const { return logic->objectsParent->Owner()->Find(item + "/Icon"); }
    // Names come in the order of the children under Locations, and the tests compare whole
    // vectors, so expected lists must follow that order too.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& child : logic->scene->Locations->Owner()->Children())
            if (child->ActiveSelf()) out.push_back(child->Name());
        return out;
    }

    /// A finger drag of the item's icon onto the place, released there; then the flight.
    void DragTo(const std::string& item, const std::string& place) {
        // Both positions are read before the press, while the icon still rests in the row, and
        // serve directly as pointer coordinates.
        const Vector3 from = Icon(item)->GetTransform()->Position();
        const Vector3 to = Place(place)->GetTransform()->Position();
        w.PressPointer({from.x, from.y});
        w.Step();
        // A short move with a step of its own lets the drag begin at the icon before the pointer
        // jumps to the place.
        w.MovePointer({from.x + 20, from.y});
        w.Step();
        w.MovePointer({to.x, to.y});
        w.Steps(2);
        w.ReleasePointer();
        // Forty steps cover the flight to the place or back to the row, so callers can check the
        // outcome straight after DragTo.
        w.Steps(40);
    }
    bool Errors() const {
        for (const auto& e : w.Log())
            if (e.type == engine::LogType::Error) return true;
        return false;
    }
};

} // namespace

TEST(ListenAndMoveLogic, OnlyTheTargetAndDistractorPlacesShow) {
    Room r;
    ASSERT_NE(r.logic->scene.Get(), nullptr);
    ASSERT_EQ(r.logic->dropSpots.size(), 4u);
    EXPECT_TRUE(r.Shown().empty()); // loaded hidden
    // The room has to come first among its siblings, although the row was made before it was
    // loaded.
    EXPECT_EQ(r.logic->scene->Owner()->GetSiblingIndex(), 0);

    struct Case {
        std::string target, distractors;
        std::vector<std::string> shown;
    };
    // All the cases run in one Room, so each also checks that the places of the case before are
    // hidden again: Bed from the first must be gone in the second. In the third, "box" does not
    // match "Box", which leaves the target alone.
    const Case cases[] = {
        {"Bed", "[]", {"Bed"}},
        {"Table", R"(["Shelf", "Box"])", {"Table", "Shelf", "Box"}},
        {"Shelf", R"(["box"])", {"Shelf"}}, // names compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        r.Instance("Object_teddy", c.target, c.distractors);
        EXPECT_EQ(r.Shown(), c.shown);
        EXPECT_EQ(r.logic->correctLocation->Owner()->Name(), c.target);
        // The target counts as a current location too: Table with two distractors makes 3.
        EXPECT_EQ(r.logic->currentLocations.size(), c.shown.size());
        for (const auto& spot : r.logic->dropSpots) EXPECT_FALSE(spot->dropper->Enabled()) << spot->Owner()->Name(); // until the drag step
        // What a zone accepts sets the target apart: it gets the scene's accepted values, while a
        // shown distractor gets none and so can only be a wrong place.
        EXPECT_EQ(r.Zone(c.target)->acceptedValues.Get(), r.logic->scene->AcceptedValues.Get());
        for (const auto& d : c.shown)
            if (d != c.target) {
                EXPECT_EQ(r.Zone(d)->acceptedValues.Get(), nullptr);
            }
    }
    EXPECT_FALSE(r.Errors());
}

TEST(ListenAndMoveLogic, PressesReportOnceAndOnlyTheRightObjectStaysPressable) {
    Room r;
    r.Instance("Object_ball", "Table");
    EXPECT_EQ(r.logic->correctObject.Get(), r.Icon("Ball"));
    EXPECT_EQ(r.logic->objects.size(), 3u);
    r.logic->EnableObjectsClickable(true);
    r.logic->EnableObjectsClickable(true); // a second call adds no second report
    r.w.Tap(r.Icon("Teddy"));
    r.w.Tap(r.Icon("Ball"));
    // The wrong tap comes first and must not keep the right one from reporting. Two entries for
    // two taps also show that the second enabling call added no listener.
    EXPECT_EQ(r.events, (std::vector<std::string>{"object wrong", "object right"}));

    r.events.clear();
    r.logic->DisableAllIncorrectObjectsClickable();
    r.w.Tap(r.Icon("Teddy"));
    r.w.Tap(r.Icon("Book"));
    r.w.Tap(r.Icon("Ball"));
    EXPECT_EQ(r.events, (std::vector<std::string>{"object right"}));

    // The next instance's object is the right one now, through the same buttons.
    r.events.clear();
    // Ball was right a moment ago and must now report wrong, and Book, switched off above, must be
    // pressable again. A listener kept from the first instance would show up as an extra or wrong
    // entry.
    r.Instance("Object_book", "Shelf");
    r.logic->EnableObjectsClickable(true);
    r.w.Tap(r.Icon("Ball"));
    r.w.Tap(r.Icon("Book"));
    EXPECT_EQ(r.events, (std::vector<std::string>{"object wrong", "object right"}));
}

TEST(ListenAndMoveLogic, TheObjectLandsOnlyOnItsTarget) {
    Room r;
    // Three instances of one object: its flights are still reported once each.
    r.Instance("Object_teddy", "Table", R"(["Box"])");
    // A report hooked up anew by every Initialize would come three times for one drop, but the
    // checks below expect a single entry.
    r.Instance("Object_teddy", "Shelf", R"(["Box"])");
    r.Instance("Object_teddy", "Bed", R"(["Table"])");
    // Initialize leaves every dropper off, so dragging and the places are enabled after the last
    // instance.
    r.logic->EnableCorrectObjectsDraggable(true);
    r.logic->EnableLocationsHighlight(true);
    r.w.Step();

    // Table was the target of the first instance and is a distractor now, so this drop is wrong
    // only if its earlier accepted values were cleared.
    r.DragTo("Teddy", "Table");
    EXPECT_EQ(r.events, (std::vector<std::string>{"place wrong"}));
    EXPECT_EQ(r.Icon("Teddy")->GetComponent<ImageDragger>()->DraggingIcon(), nullptr); // flown back and gone
    auto* bed = r.Place("Bed")->GetComponent<ListenAndMoveDropspot>();
    EXPECT_FALSE(bed->icon->Owner()->ActiveSelf());

    // The second drag starts from the row again: a wrong drop leaves the object draggable and the
    // target still open.
    r.DragTo("Teddy", "Bed");
    EXPECT_EQ(r.events, (std::vector<std::string>{"place wrong", "place right"}));
    ASSERT_TRUE(bed->icon->Owner()->ActiveSelf());
    // The landed picture is shown by the place's own icon, which takes the sprite of the dragged
    // object.
    EXPECT_EQ(bed->icon->GetSprite()->Name(), "Object_teddy");
    EXPECT_FALSE(bed->highlightImage->Owner()->ActiveSelf());
    EXPECT_FALSE(r.Zone("Bed")->Enabled()); // takes nothing more
    EXPECT_FALSE(r.Errors());
}

TEST(ListenAndMoveLogic, TheDropPositionRestsTheFittedPictureOnThePlaceBottom) {
    struct Case {
        Vector2 sprite;
        float down; // < 0: stays
    };
    // The place is 100 x 100. A 200 x 100 picture is scaled by 0.5 to 100 x 50, leaving 50 free in
    // height; centred it would float 25 above the bottom, so it moves down 25. A 100 x 200 picture
    // becomes 50 x 100, fills the height and stays. With a side of 0 there is no scale to work
    // out, so the place stays and a warning is logged.
    const Case cases[] = {{{200, 100}, 25}, {{100, 200}, 0}, {{0, 100}, -1}, {{100, 0}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sprite.x << " x " << c.sprite.y);
        testing_support::TestWorld w;
        testing_support::UiScene ui{w};
        ui.canvas->AddComponent<engine::Canvas>();
        SceneObject* place = ui.Box("Place", 100, 100, 100, 100);
        auto* zone = place->AddComponent<ImageDropper>();
        auto* spot = place->AddComponent<ListenAndMoveDropspot>();
        spot->dropper = zone;
        w.Step();
        const Vector2 start = place->GetComponent<engine::RectTransform>()->AnchoredPosition();
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(c.sprite.x) + "\" height=\"" +
                                std::to_string(c.sprite.y) + "\"><rect width=\"1\" height=\"1\"/></svg>";
        const auto sprite = engine::VectorSprite::FromSvg(svg);
        // A picture with a side of 0 must still load, or the last two cases would stop here and
        // never reach SetIconPosition.
        ASSERT_NE(sprite, nullptr);
        spot->SetIconPosition(sprite.get());
        const Vector2 now = place->GetComponent<engine::RectTransform>()->AnchoredPosition();
        EXPECT_FLOAT_EQ(now.x, start.x);
        // The y axis points up, so start minus now is positive for a move down.
        EXPECT_FLOAT_EQ(start.y - now.y, c.down < 0 ? 0 : c.down);
        bool warned = false;
        for (const auto& e : w.Log()) warned |= e.type == engine::LogType::Warning && e.message.find("no size") != std::string::npos;
        // Checked both ways: the warning must come for an empty size and must not come for a
        // usable one.
        EXPECT_EQ(warned, c.down < 0);
    }
}

TEST(ListenAndMoveLogic, TheHighlightedFrameGetsItsAlphaBack) {
    Room r;
    r.Instance("Object_ball", "Table");
    auto* frame = r.Icon("Ball")->Parent()->GetComponent<engine::SvgImage>();
    r.logic->HighlightCorrectObject(true);
    EXPECT_FLOAT_EQ(frame->GetColor().a, 1);
    // Highlighting twice is the point: if the second call stored the current alpha as the one to
    // restore, it would keep 1 and the frame would never return to 0.4.
    r.logic->HighlightCorrectObject(true);
    r.logic->HighlightCorrectObject(false);
    EXPECT_FLOAT_EQ(frame->GetColor().a, 0.4f);
}

TEST(ListenAndMoveLogic, AMissingTargetObjectOrScenePartIsLoggedAndShowsNoPlace) {
    struct Case {
        const char* what;
        std::string object, target;
        bool breakScene;
        std::string message;
    };
    // Each case breaks one thing the instance needs: the place, the object in the row, or a part
    // of the scene. The message must name what is lacking, so a log entry leads to the faulty
    // content.
    const Case cases[] = {
        {"unknown place", "Object_ball", "Garden", false, "'Garden'"},
        {"no object shows it", "Apple", "Bed", false, "'Apple'"},
        {"the scene lacks its dropped value", "Object_ball", "Bed", true, "DroppedValue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room r;
        // The part is removed after the load and before Initialize, so the failure belongs to the
        // instance and not to loading the template.
        if (c.breakScene) r.logic->scene->DroppedValue = nullptr;
        r.Instance(c.object, c.target);
        // It is all or nothing: even when the target place exists, as Bed does in two cases, it
        // stays hidden if something else is lacking.
        EXPECT_TRUE(r.Shown().empty());
        EXPECT_EQ(r.logic->correctLocation.Get(), nullptr);
        bool named = false;
        for (const auto& e : r.w.Log()) named |= e.type == engine::LogType::Error && e.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(named);
        // After a failed Initialize the flow may still make these calls. No result is checked;
        // they only have to get through without a target.
        r.logic->EnableObjectsClickable(true);
        r.logic->EnableLocationsHighlight(true);
        r.w.Tap(r.Icon("Ball"));
    }
}
