// Placing over text: the highlight behind a word and its fade, and a collider brought over a substring.
#include "widgets/layout/HighlightableText.h"
#include "widgets/layout/MatchTextPosition.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "foundation/helpers/TextExtensions.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::TestWorld;
using ZestLib::HighlightableText;

namespace {

// These tests lay a highlight or a collider over part of the sentence "The cat sat." and check
// where it ends up. The expected rectangles come from TextExtensions on the same text, so they
// follow the font's real measurements and no pixel sizes are written down. HighlightableText makes
// its highlight during a step and fades it over the following steps, while MatchTextPosition works
// when Refresh is called or, once synchronizing, during a step.
struct TextScene {
    TestWorld w;
    engine::SceneObject* canvas = nullptr;
    engine::Text* text = nullptr;

    // The screen size is static and outlives a test, so it is set for each scene and not taken
    // from whatever ran before.
    TextScene() {
        engine::Screen::SetSize(800, 600);
        canvas = w.Create("canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* o = w.Create("sentence", canvas);
        o->AddComponent<engine::RectTransform>();
        text = o->AddComponent<engine::Text>();
        text->SetText("The cat sat.");
        text->SetFontSize(40);
        text->GetRectTransform()->SetSizeDelta({400, 60});
        // An offset from the centre makes a highlight that forgets to add the text's own position
        // show up as a wrong result.
        text->GetRectTransform()->SetAnchoredPosition({30, -20});
    }
};

// The tolerance is absolute, because scaling and moving through world space leaves more rounding
// than an exact comparison would accept.
bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }

} // namespace

TEST(HighlightableText, APulseShowsTheWordBehindTheTextAndFadesOutInOneSecond) {
    TextScene s;
    auto* before = s.w.Create("before", s.canvas);
    before->AddComponent<engine::RectTransform>();
    // Being first among the siblings, this object shows whether the highlight goes directly behind
    // the text or all the way to the back.
    before->SetSiblingIndex(0);
    auto* highlightable = s.text->Owner()->AddComponent<HighlightableText>();
    s.w.Step();
    engine::RectTransform* highlight = highlightable->Highlight();
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->Owner()->Name(), "Text Highlight");
    EXPECT_EQ(highlight->Owner()->Parent(), s.canvas);
    EXPECT_FALSE(highlight->Owner()->ActiveSelf());

    // The pulse asks for capitals while the expected bounds use small letters, so the search has
    // to ignore case.
    highlightable->PulseAndFadeSubString("CAT");
    const engine::Bounds cat = TextExtensions::GetWordBounds(*s.text, "cat");
    // Without a real width, the size comparison below could pass on an empty rectangle.
    ASSERT_GT(cat.Size().x, 0);
    EXPECT_TRUE(highlight->Owner()->ActiveSelf());
    // The word's bounds are relative to the text, so the text's anchored position (30, -20) is
    // added to their centre.
    EXPECT_EQ(highlight->AnchoredPosition(), (engine::Vector2{30 + cat.center.x, -20 + cat.center.y}));
    EXPECT_EQ(highlight->SizeDelta(), (engine::Vector2{cat.Size().x, cat.Size().y}));
    // Just behind the text, in front of what was before it.
    EXPECT_EQ(highlight->GetSiblingIndex() + 1, s.text->Owner()->GetSiblingIndex());
    EXPECT_EQ(before->GetSiblingIndex(), 0);
    EXPECT_EQ(highlightable->HighlightImage()->GetColor(), highlightable->highlightColor);

    // Thirty steps are about half of the one second fade, hence an alpha near 0.5.
    s.w.Steps(30);
    EXPECT_NEAR(highlightable->HighlightImage()->GetColor().a, 0.5f, 0.05f);
    // A new pulse starts the fade again; a word the text lacks gives an empty highlight that still fades.
    highlightable->PulseAndFadeSubString("dog");
    EXPECT_EQ(highlight->SizeDelta(), (engine::Vector2{0, 0}));
    // Sixty steps have now passed since the first pulse. Had its fade gone on, the highlight would
    // already be hidden.
    s.w.Steps(30);
    EXPECT_TRUE(highlight->Owner()->ActiveSelf());
    EXPECT_NEAR(highlightable->HighlightImage()->GetColor().a, 0.5f, 0.05f);
    // This makes 62 steps since the second pulse, two more than a second, so rounding in the frame
    // times cannot leave the fade just short of its end.
    s.w.Steps(32);
    EXPECT_FALSE(highlight->Owner()->ActiveSelf());
    EXPECT_FALSE(highlightable->IsFading());
}

TEST(HighlightableText, AFadeOnATextThatIsGoneEndsWithoutWriting) {
    TextScene s;
    auto* highlightable = s.text->Owner()->AddComponent<HighlightableText>();
    s.w.Step();
    // The Ref can be tested for a live image later, which a plain pointer could not offer.
    engine::Ref<engine::Image> image(highlightable->HighlightImage());
    highlightable->PulseAndFadeSubString("sat");
    s.w.Steps(10);
    // Only the text component is destroyed. Its object and the HighlightableText on it live on, so
    // the fade itself has to notice the loss.
    s.w->Destroy(s.text);
    s.w.Step();
    const engine::Color halfway = image->GetColor();
    // Seventy steps would outlast the whole fade, so an unchanged colour means that it stopped
    // writing and did not merely slow down.
    s.w.Steps(70);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetColor(), halfway);
    EXPECT_FALSE(highlightable->IsFading());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
}

TEST(MatchTextPosition, TheColliderIsScaledAndMovedOverTheSubstringOrTheWholeText) {
    struct Case {
        const char* substring;
        int startIndex;
        bool wholeText;
    };
    // "sat" fills characters 8 to 10. A search from 0 finds it, one from 9 starts past its first
    // letter and finds nothing, and "dog" is not there at all; both misses fall back to the whole
    // text.
    const Case cases[] = {{"sat", 0, false}, {"sat", 9, true}, {"dog", 0, true}};
    for (const Case& c : cases) {
        TextScene s;
        auto* box = s.w.Create("box", s.canvas);
        box->AddComponent<engine::RectTransform>();
        auto* collider = box->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({10, 40});
        auto* match = box->AddComponent<MatchTextPosition>();
        match->textToMatch = s.text;
        match->substringToMatch = c.substring;
        match->startIndex = c.startIndex;
        match->colliderToAlign = collider;
        match->transformToManipulate = box->GetTransform();
        s.w.Step();
        match->Refresh();
        const engine::Bounds goal = c.wholeText ? TextExtensions::BoundsWorldSpace(*s.text)
                                                : TextExtensions::BoundsWorldSpace(*s.text, 8, 10);
        const engine::Bounds got = collider->GetBounds();
        EXPECT_TRUE(Near(got.center.x, goal.center.x) && Near(got.center.y, goal.center.y)) << c.substring << c.startIndex;
        // Fitted inside: one side as long as the target's, the other no longer.
        const float factor = std::min(goal.Size().x / 10, goal.Size().y / 40);
        EXPECT_TRUE(Near(got.Size().x, 10 * factor) && Near(got.Size().y, 40 * factor)) << c.substring;
        // Run again, it has settled.
        match->Refresh();
        // The scale has to be worked out from the collider's present size; otherwise a second run
        // would multiply it again.
        EXPECT_TRUE(Near(collider->GetBounds().Size().x, got.Size().x));
    }
}

TEST(MatchTextPosition, AStartOutsideTheTextChangesNothingAndAFlatColliderKeepsItsScale) {
    TextScene s;
    auto* box = s.w.Create("box", s.canvas);
    box->AddComponent<engine::RectTransform>();
    auto* collider = box->AddComponent<engine::BoxCollider2D>();
    // With a width of 0 there is no factor that could fit the collider to the word, so the scale
    // must stay as it is.
    collider->SetSize({0, 10});
    auto* match = box->AddComponent<MatchTextPosition>();
    match->textToMatch = s.text;
    match->substringToMatch = "cat";
    match->colliderToAlign = collider;
    match->transformToManipulate = box->GetTransform();
    s.w.Step();
    const engine::Vector3 start = box->GetTransform()->Position();
    // The text has 12 characters, so -1 lies before it and 13 beyond its end.
    for (int outside : {-1, 13}) {
        match->startIndex = outside;
        match->Refresh();
        EXPECT_EQ(box->GetTransform()->Position(), start);
    }
    match->startIndex = 0;
    // From here the step does the matching, with no call to Refresh.
    match->SetSynchronize(true);
    s.w.Step();
    EXPECT_EQ(box->GetTransform()->LocalScale(), engine::Vector3::One());
    // Characters 4 to 6 are "cat". The collider is still moved to their centre, although it was
    // not scaled.
    const engine::Bounds goal = TextExtensions::BoundsWorldSpace(*s.text, 4, 6);
    EXPECT_TRUE(Near(collider->GetBounds().center.x, goal.center.x));
}
