/*
 * Checks dragging an image's copy onto a zone that accepts certain values, and telling a press
 * released elsewhere from one released on the object. In the image scenes a drag makes a copy that
 * follows the pointer while the original stays put; the release lets the zone compare the dragged
 * value with its list, and the copy then flies into the zone or back. Dragger and zone write to
 * one journal, so the tests can check the order of events across both. Accepted values are filled
 * in before the release, and the flight needs further frames after it.
 */
#include "widgets/drag/ImageDragger.h"
#include "widgets/drag/ImageDropper.h"
#include "widgets/drag/MouseUpOut.h"

#include "widgets/WidgetWorld.h"

#include "foundation/values/FloatValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"

#include "engine/events/EventSystem.h"
#include "engine/physics/Colliders2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SvgImage.h"

#include "support/UiScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using ZestLib::StringValue;

namespace {

struct Journal {
    std::vector<std::string> log;
};

// On an overlay canvas (world units are pixels): a 100-pixel dragger at (150, 150) and a 200-pixel zone
// at (600, 200) that accepts the texts of its list.
struct ImageScene : Journal {
    testing_support::TestWorld w;
    // Built from w, so it must stay declared after it.
    testing_support::UiScene ui{w};
    ImageDragger* dragger = nullptr;
    ImageDropper* zone = nullptr;
    StringValue* dropped = nullptr;

    // Passing false leaves the root without a Canvas component, for the case where dragging must
    // do nothing.
    explicit ImageScene(bool canvas = true) {
        if (canvas) ui.canvas->AddComponent<engine::Canvas>();
        dragger = Dragger("banana", "fruit", "Banana", 100, 100);
        // Graphic takes a corner and a size: 500 + 200 / 2 and 100 + 200 / 2 put the zone's centre
        // at (600, 200).
        auto* z = ui.Graphic("Zone", 500, 100, 200, 200)->Owner();
        zone = z->AddComponent<ImageDropper>();
        zone->acceptedValues = w.Create("Accepted", z)->AddComponent<ZestLib::ListValue>();
        dropped = w.Create("Dropped", z)->AddComponent<StringValue>();
        zone->droppedValue = dropped;
        // One loop serves the four events, which share a signature; the address of each picks the
        // name written to the journal.
        for (auto* e : {&zone->onImageDraggerEnter, &zone->onDrop, &zone->onImageDraggerExit, &zone->onSuccessedTweenEnd}) {
            const char* name = e == &zone->onImageDraggerEnter ? "zone enter"
                               : e == &zone->onDrop            ? "zone drop"
                               : e == &zone->onImageDraggerExit ? "zone exit"
                                                                : "zone landed";
            // The name is captured by value, since the loop variable is gone when the event fires.
            // The pointer itself refers to a string literal and stays valid.
            e->AddListener([this, name](ImageDragger* d) { log.push_back(std::string(name) + " " + d->Owner()->Name()); });
        }
    }

    // The value sits on a child object whose name differs from its text ("fruit" holding
    // "banana"), so a match by object name would not pass for a match by text.
    ImageDragger* Dragger(const std::string& text, const std::string& valueName, const std::string& name, float x, float y) {
        auto* o = ui.Graphic<engine::SvgImage>(name, x, y, 100, 100)->Owner();
        auto* d = o->AddComponent<ImageDragger>();
        auto* value = w.Create(valueName, o)->AddComponent<StringValue>();
        value->value = text;
        d->draggedValue = value;
        d->onBeginDrag.AddListener([this](ImageDragger* me) { log.push_back("begin " + me->Owner()->Name()); });
        d->onEndDrag.AddListener([this](ImageDragger* me) { log.push_back("end " + me->Owner()->Name()); });
        d->onSuccessedTweenBegin.AddListener([this](ImageDragger*) { log.push_back("flying in"); });
        d->onSuccessedTweenEnd.AddListener([this](ImageDragger*) { log.push_back("landed"); });
        d->onFailedTweenBegin.AddListener([this](ImageDragger*) { log.push_back("flying back"); });
        d->onFailedTweenEnd.AddListener([this](ImageDragger*) { log.push_back("back"); });
        return d;
    }
    void Accept(std::initializer_list<std::string> texts) {
        zone->acceptedValues->SetFromStringList(texts);
        w.Step(); // the replaced items go at the end of the frame
    }

    /// Presses the dragger, drags to the point and holds there (the release is separate).
    void DragTo(ImageDragger* d, Vector2 to) {
        // World units are pixels here, so the position serves directly as a pointer position. The
        // original does not move, so a second drag can begin at the same place.
        const Vector3 from = d->Owner()->GetTransform()->Position();
        w.PressPointer({from.x, from.y});
        w.Step();
        w.MovePointer({from.x + 20, from.y});
        w.Step();
        w.MovePointer(to);
        w.Steps(2);
    }
    void Release() {
        w.ReleasePointer();
        w.Step();
    }
    // Gives -1 when there is no copy, a value no real alpha has, so a missing copy fails the
    // comparison instead of crashing.
    float IconAlpha(const ImageDragger* d) const {
        const SceneObject* icon = d->DraggingIcon();
        return icon ? icon->GetComponent<engine::SvgImage>()->GetColor().a : -1;
    }
};

// The zone covers 500 to 700 by 100 to 300, so the second point lies clear of it, and of the
// dragger at 100 to 200 as well.
constexpr Vector2 kInZone{600, 200}, kOutside{300, 500};

} // namespace

TEST(ImageDrag, TheCopyIsFaintWhileDraggedAndFliesIntoTheZoneAtFullAlpha) {
    ImageScene s;
    s.Accept({"apple", "banana"});
    s.DragTo(s.dragger, kInZone);
    SceneObject* icon = s.dragger->DraggingIcon();
    ASSERT_NE(icon, nullptr);
    // The copy hangs directly under the canvas, not under the dragger.
    EXPECT_EQ(icon->Parent(), s.ui.canvas);
    EXPECT_FLOAT_EQ(s.IconAlpha(s.dragger), ImageDragger::kIconAlpha);
    // The copy lies under the pointer; if it took raycasts, it would stand between the pointer and
    // the zone.
    EXPECT_FALSE(icon->GetComponent<engine::SvgImage>()->RaycastTarget());
    EXPECT_NEAR((icon->GetTransform()->Position() - Vector3(600, 200, 0)).Magnitude(), 0, 1e-3f);
    EXPECT_NEAR((s.dragger->Owner()->GetTransform()->Position() - Vector3(150, 150, 0)).Magnitude(), 0, 1e-3f);

    s.Release();
    EXPECT_FLOAT_EQ(s.IconAlpha(s.dragger), 1);
    EXPECT_EQ(s.dragger->droppedDropper.Get(), s.zone);
    EXPECT_EQ(s.dropped->value, "banana");
    // Enough frames for the flight to end and the copy to be removed.
    s.w.Steps(32);
    EXPECT_EQ(s.dragger->DraggingIcon(), nullptr);
    // On an accepted drop the flight and the zone's report come before the dragger's own "end"; on
    // landing the dragger reports before the zone.
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin Banana", "zone enter Banana", "flying in", "zone drop Banana",
                                               "end Banana", "landed", "zone landed Banana"}));
}

TEST(ImageDrag, ValuesMatchByTheirSavedTextWhateverTheirNames) {
    struct Case {
        std::string dragged;
        std::vector<std::string> accepted; // item texts; "" is an empty item, skipped
        bool accepts;
    };
    const Case cases[] = {
        {"banana", {"apple", "banana"}, true},
        {"Banana", {"banana"}, false}, // exact text, case included
        {"", {""}, false},
        {"grapes", {"banana"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        ImageScene s;
        for (const auto& text : c.accepted) // items named unlike the dragged value's object
            s.w.Create("choice " + text, s.zone->acceptedValues->Owner())->AddComponent<StringValue>()->value = text;
        // LoadText takes the saved form, in which a string stands in quotes.
        s.dragger->draggedValue.Get()->LoadText("\"" + c.dragged + "\"");
        s.DragTo(s.dragger, kInZone);
        s.Release();
        EXPECT_EQ(s.dragger->droppedDropper.Get() != nullptr, c.accepts);
        // For the empty text this also shows that the value was written.
        EXPECT_EQ(s.dropped->value, c.dragged); // accepted or not, the zone holds what was dropped
        s.w.Steps(32);
        EXPECT_EQ(s.log.back(), c.accepts ? "zone landed Banana" : "back");
    }

    // 2 and 2.0 save to different texts.
    ImageScene s;
    // Both objects are called "two" and both hold the number 2, so neither the name nor the
    // quantity can explain the rejection.
    auto* whole = s.w.Create("two", s.zone->acceptedValues->Owner())->AddComponent<ZestLib::IntValue>();
    whole->value = 2;
    auto* real = s.w.Create("two", s.dragger->Owner())->AddComponent<ZestLib::FloatValue>();
    real->value = 2;
    s.dragger->draggedValue = real;
    s.DragTo(s.dragger, kInZone);
    s.Release();
    EXPECT_EQ(s.dragger->droppedDropper.Get(), nullptr);
}

TEST(ImageDrag, ARejectedCopyFliesHomeAndIsRemoved) {
    ImageScene s;
    s.Accept({"apple"});
    s.DragTo(s.dragger, kInZone);
    // Fetched before the release and used only while the copy is still flying; it is not to be
    // touched once the copy is removed.
    SceneObject* icon = s.dragger->DraggingIcon();
    s.Release();
    EXPECT_FLOAT_EQ(s.IconAlpha(s.dragger), 1);
    s.w.Steps(20);
    EXPECT_NE(icon->GetTransform()->Position(), Vector3(600, 200, 0)); // on the way
    // Together with the 20 frames before, 32 have passed, the same wait as after an accepted drop.
    s.w.Steps(12);
    EXPECT_EQ(s.dragger->DraggingIcon(), nullptr);
    // Here "end" precedes the flight, the reverse of an accepted drop, and the zone logs no "zone
    // drop".
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin Banana", "zone enter Banana", "end Banana", "flying back", "back"}));
}

TEST(ImageDrag, ADisabledZoneNeitherAcceptsNorReports) {
    ImageScene s;
    s.Accept({"banana"});
    s.zone->SetEnabled(false);
    s.DragTo(s.dragger, kInZone);
    // Leaving and coming back gives the disabled zone an exit and a second enter that it must also
    // keep quiet about.
    s.w.MovePointer(kOutside);
    s.w.Step();
    s.w.MovePointer(kInZone);
    s.w.Step();
    s.Release();
    s.w.Steps(32);
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin Banana", "end Banana", "flying back", "back"}));
    // An unset value tells a zone that was never written to from one that received an empty text.
    EXPECT_FALSE(s.dropped->value.has_value());
}

TEST(ImageDrag, EachDragDecidesItsOwnFlightBack) {
    ImageScene s;
    s.Accept({"banana"});
    s.DragTo(s.dragger, kInZone);
    s.w.MovePointer(kOutside); // out and in again while dragging
    s.w.Step();
    s.w.MovePointer(kInZone);
    s.w.Step();
    s.Release();
    s.w.Steps(32);
    // Cleared so that the comparison below covers the second drag alone.
    s.log.clear();

    // Accepted once, the dragger is let go off every zone: its copy still flies home.
    s.DragTo(s.dragger, kOutside);
    s.Release();
    s.w.Steps(32);
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin Banana", "end Banana", "flying back", "back"}));
    EXPECT_EQ(s.dragger->DraggingIcon(), nullptr);
    // The field names the last zone that accepted the dragger, so it cannot be used to tell how
    // the latest drag ended.
    EXPECT_EQ(s.dragger->droppedDropper.Get(), s.zone); // kept for readers
}

TEST(ImageDrag, EnterAndExitReportTheDraggerOverTheZone) {
    ImageScene s;
    s.Accept({"apple"});
    s.DragTo(s.dragger, kInZone);
    s.w.MovePointer(kOutside);
    s.w.Step();
    s.Release();
    // The log stops at "flying back" because only the frame of the release has run; "back" would
    // need the rest of the flight.
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin Banana", "zone enter Banana", "zone exit Banana", "end Banana", "flying back"}));
}

TEST(ImageDrag, OutsideACanvasTheDraggerAndTheZoneLogOnceAndDoNothing) {
    ImageScene s(false);
    s.w.Step();
    s.Accept({"banana"});
    // Two full attempts, so that a warning given on each drag would be counted twice below.
    for (int i = 0; i < 2; ++i) {
        s.DragTo(s.dragger, kInZone);
        EXPECT_EQ(s.dragger->DraggingIcon(), nullptr);
        s.Release();
    }
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "ImageDragger"), 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "ImageDropper"), 1);
}

TEST(MouseUpOut, ReportsAReleaseOffThePressedObject) {
    struct Case {
        const char* where;
        Vector2 release; // world point
        bool selected;   // a UI object is selected
        bool reported;
    };
    // The second and fourth cases release at the same point, so the selection alone makes the
    // difference. The boxes reach 0.5 from their centres, which puts 0.2 on the bowl and 3 on the
    // plate.
    const Case cases[] = {
        {"on itself", {0.2f, 0}, false, false},
        {"on nothing", {-3, 0}, false, true},
        {"on another object", {3, 0}, false, true},
        {"off it while the UI has a selection", {-3, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        widgets_test::WidgetWorld s;
        auto* bowl = s.w.Create("Bowl");
        bowl->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        auto* out = bowl->AddComponent<MouseUpOut>();
        auto* other = s.w.Create("Plate");
        other->GetTransform()->SetPosition({3, 0, 0});
        other->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        auto* events = s.w.Create("EventSystem")->AddComponent<engine::EventSystem>();
        int reported = 0;
        // Counts only reports that carry the pressed object, not the one under the release.
        out->onOutPointerUp.AddListener([&](SceneObject* o) { reported += o == bowl; });
        s.w.PressPointer(s.Pixel(0, 0));
        s.w.Step();
        if (c.selected) events->SetSelectedObject(other); // after the press, which clears a selection
        s.w.MovePointer(s.Pixel(c.release.x, c.release.y));
        s.w.Step();
        s.w.ReleasePointer();
        s.w.Step();
        EXPECT_EQ(reported, c.reported ? 1 : 0);
    }
}
