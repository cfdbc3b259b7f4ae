#include "foundation/helpers/TextExtensions.h"

#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

using engine::Bounds;
using engine::TextLayout;
using engine::Vector2;
using engine::Vector3;

namespace {

// A layout of one line where visible character k (spaces and line feeds have no quad) spans
// x from 10k to 10k + 8 and y from 0 to 10; the extent matches the rectangle, so nothing is rescaled.
TextLayout GridLayout(const std::string& text) {
    TextLayout layout;
    int k = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n') continue;
        const float x0 = 10.0f * k, x1 = x0 + 8;
        for (Vector2 p : {Vector2{x0, 10}, Vector2{x1, 10}, Vector2{x1, 0}, Vector2{x0, 0}}) layout.vertices.push_back({p, {}});
        ++k;
    }
    layout.extentsMin = {0, 0};
    layout.extentsMax = {100, 10};
    return layout;
}

// The box from the left of visible glyph a to the right of visible glyph b.
Bounds Span(int a, int b) { return Bounds::FromMinMax(Vector3(10.0f * a, 0, 0), Vector3(10.0f * b + 8, 10, 0)); }

} // namespace

TEST(TextGeometry, WordBoundsCoverTheWordAroundTheLetter) {
    const std::string s = "a cat sat";
    const auto layout = GridLayout(s);
    const TextGlyphs text(s, layout, {100, 10});
    EXPECT_EQ(TextExtensions::GetWordBounds(text, 0), Span(0, 0)); // one-letter word
    EXPECT_EQ(TextExtensions::GetWordBounds(text, 3), Span(1, 3)); // middle of "cat"
    EXPECT_EQ(TextExtensions::GetWordBounds(text, 1), Bounds{});   // on a space
    EXPECT_EQ(TextExtensions::GetWordBounds(text, 42), Bounds{});
    EXPECT_EQ(TextExtensions::GetWordBounds(text, "SAT"), Span(4, 6));
    EXPECT_EQ(TextExtensions::GetWordBounds(text, "at"), Bounds{}); // whole words only
}

TEST(TextGeometry, TitleAndSurnameAreOneWordFromTheTitlesFirstLetter) {
    const std::string s = "Hi Mr. Smith";
    const auto layout = GridLayout(s); // visible: H i M r . S m i t h
    const TextGlyphs text(s, layout, {100, 10});
    EXPECT_EQ(TextExtensions::GetWordBounds(text, 3), Span(2, 9)); // on the M: Mr. Smith
    EXPECT_EQ(TextExtensions::GetWordBounds(text, 4), Span(2, 3)); // on the r: Mr only
    EXPECT_EQ(TextExtensions::GetWordBounds(text, "mr"), Span(2, 9));

    const std::string plain = "Mr Smith"; // no "Mr. " in the text: no joining
    const auto plainLayout = GridLayout(plain);
    EXPECT_EQ(TextExtensions::GetWordBounds(TextGlyphs(plain, plainLayout, {100, 10}), 0), Span(0, 1));
}

TEST(TextGeometry, WordPatternCharactersAreMatchedLiterally) {
    const std::string s = "cat c.t";
    const auto layout = GridLayout(s);
    const TextGlyphs text(s, layout, {100, 10});
    // Found at the "c" of "c.t" (not at "cat"); the dot ends that word's run of letters.
    EXPECT_EQ(TextExtensions::GetWordBounds(text, "c.t"), TextExtensions::GetLetterBounds(text, 4));
    EXPECT_EQ(TextExtensions::GetWordBounds(text, "c(t"), Bounds{});
}

TEST(TextGeometry, CornersMeasureTextPositionsPastSpacesAndLineFeeds) {
    const std::string s = "the cat\nsat";
    const auto layout = GridLayout(s); // visible: t h e c a t s a t
    const TextGlyphs text(s, layout, {100, 10}, {2, 3, 1});
    const Bounds cat = TextExtensions::GetCorners(text, 4, 6);
    EXPECT_EQ(cat.Size(), Vector3(28, 10, 0));
    EXPECT_EQ(cat.center, Vector3((30 + 58) / 2.0f * 2, 5 * 3, 0));
    EXPECT_EQ(TextExtensions::GetCorners(text).Size(), Vector3(88, 10, 0)); // the whole text, t to t
    EXPECT_EQ(TextExtensions::GetCorners(text, 3, 3), Bounds{});           // only a space
    EXPECT_EQ(TextExtensions::GetCorners(text, 3, 4).Size(), Vector3(8, 10, 0));
}

TEST(TextGeometry, MissingVerticesReadAsZero) {
    const std::string s = "abc";
    TextLayout layout = GridLayout("a"); // fewer quads than characters
    const TextGlyphs text(s, layout, {100, 10});
    EXPECT_EQ(TextExtensions::GetLetterBounds(text, 2), Bounds{});
    const TextGlyphs empty("", layout, {100, 10});
    EXPECT_EQ(TextExtensions::GetLetterBounds(empty, 0), Bounds{});
}

TEST(TextGeometry, RealLayoutGivesOneQuadPerVisibleCharacter) {
    engine::TextSettings settings;
    settings.size = {400, 50};
    settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    TextLayout layout;
    const std::string s = "Mr. Smith sat";
    engine::LayoutText(s, settings, layout);
    ASSERT_EQ(layout.QuadCount(), 11);
    const TextGlyphs text(s, layout, settings.size);
    const Bounds word = TextExtensions::GetWordBounds(text, 0);
    const Bounds sat = TextExtensions::GetWordBounds(text, "sat");
    EXPECT_LT(word.Max().x, sat.Min().x);
    EXPECT_GT(word.Size().x, TextExtensions::GetWordBounds(text, 4).Size().x); // "Mr. Smith" is wider than "Smith"
}

TEST(TextGeometry, FindSubstringRespectsStartAndCase) {
    EXPECT_EQ(TextExtensions::FindSubstring("The Cat sat", "cat", 0, true), Substring("cat", 4, 6));
    EXPECT_EQ(TextExtensions::FindSubstring("The Cat sat", "cat", 0, false), std::nullopt);
    EXPECT_EQ(TextExtensions::FindSubstring("The Cat sat", "at", 6, false), Substring("at", 9, 10));
    EXPECT_EQ(TextExtensions::FindSubstring("abc", "c", -1, false), std::nullopt);
}

#include "foundation/helpers/ColorStructExtentions.h"
#include "support/TestWorld.h"

#include "engine/camera/Screen.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace {

bool NearV(Vector3 a, Vector3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f; }

} // namespace

TEST(TextGeometry, WorldMeasuresGoThroughOneProbePerCanvas) {
    testing_support::TestWorld w;
    engine::Screen::SetSize(800, 600);
    auto* canvas = w.Create("canvas")->AddComponent<engine::Canvas>();
    canvas->SetScaleFactor(2);
    auto* panel = w.Create("panel", canvas->Owner())->AddComponent<engine::RectTransform>();
    panel->SetAnchoredPosition({50, 0});
    auto* text = w.Create("label", panel->Owner())->AddComponent<engine::Text>();
    text->SetText("the cat");
    text->GetRectTransform()->SetSizeDelta({400, 50});
    text->GetRectTransform()->SetAnchoredPosition({10, 20});
    w.Step();

    const Bounds local = TextExtensions::GetCorners(*text, 4, 6);
    ASSERT_GT(local.Size().x, 0);
    const auto* rect = text->GetRectTransform();
    const Bounds world = TextExtensions::BoundsWorldSpace(*text, 4, 6);
    EXPECT_TRUE(NearV(world.center, rect->TransformPoint(local.center)));
    EXPECT_TRUE(NearV(world.Size(), rect->TransformVector(local.Size())));
    EXPECT_TRUE(NearV(TextExtensions::MidPointWorldSpace(*text), rect->TransformPoint(TextExtensions::GetCorners(*text).center)));

    int probes = 0;
    for (auto* helper : canvas->Owner()->GetComponentsInChildren<TextMidpointHelper>(true)) {
        ++probes;
        EXPECT_EQ(helper->Owner()->Name(), "Text Midpoint Helper 24601");
        EXPECT_EQ(helper->Owner()->Parent(), panel->Owner()); // left where the last measurement put it
    }
    EXPECT_EQ(probes, 1);

    auto* loose = w.Create("loose")->AddComponent<engine::Text>();
    loose->SetText("x");
    EXPECT_EQ(TextExtensions::MidPointWorldSpace(*loose), Vector3{});
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "cannot be measured"), 1);

    ColorStructExtentions::SetColorAlpha(*text, 0.25f);
    EXPECT_EQ(ColorStructExtentions::GetColor(*text), engine::Color(1, 1, 1, 0.25f));
}
