// Word tracing's two components on a real text in an overlay canvas: the word fitted between its two
// areas, and the letter blocks of a sequence put over the word's characters.
#include "reading/tracing/WordTraceLayout.h"
#include "reading/tracing/WordTracingSizing.h"

#include "widgets/layout/MatchTextPosition.h"

#include "scripting/conditions/Block.h"
#include "scripting/templates/TemplatedCallBlockSequence.h"

#include "foundation/helpers/TextExtensions.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// An 800 x 600 overlay canvas holding the text "cat", shared by the sizing tests and, through
// LayoutScene, by the layout tests. The screen size is set before the canvas is created.
struct WordScene {
    TestWorld w;
    engine::SceneObject* canvas = nullptr;
    engine::Text* text = nullptr;

    WordScene() {
        engine::Screen::SetSize(800, 600);
        canvas = w.Create("canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* o = w.Create("word", canvas);
        o->AddComponent<engine::RectTransform>();
        text = o->AddComponent<engine::Text>();
        text->SetText("cat");
        text->SetFontSize(40);
        // The alpha of 0.8 is neither 0 nor 1, so a check can tell the restored alpha from a
        // hidden word and from one simply made opaque.
        text->SetColor({0.2f, 0.3f, 0.4f, 0.8f});
        text->GetRectTransform()->SetSizeDelta({400, 100});
    }

    engine::RectTransform* Area(const char* name, engine::Vector2 size) {
        auto* o = w.Create(name, canvas);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    // Measured in world space, so the word object's own scale counts. That makes the natural size
    // and the fitted size comparable.
    engine::Vector3 WordSize() { return TextExtensions::BoundsWorldSpace(*text).Size(); }
};

// Each call puts the value on a new object, so a second word never overwrites the value handed
// over for the first.
ZestLib::StringValue* Word(TestWorld& w, const char* word) {
    auto* value = w.Create("value")->AddComponent<ZestLib::StringValue>();
    value->value = word;
    return value;
}

} // namespace

TEST(WordTracingSizing, FitsTheWordBetweenTheMinimumAndTheMaximumArea) {
    struct Case {
        const char* name;
        // Multiples of the measured size keep the expected factors free of font metrics. A minimum
        // of {4, 0.5} asks for four times the width, while the height is already enough.
        engine::Vector2 least, most; // in natural word sizes
        float scale;
        const char* line; // the one sizing line logged, empty for none
    };
    // In "both ends" the minimum asks for 8, the cap gives 5, and the maximum width of 2 then
    // needs 2 / 5 = 0.4, which ends at 5 * 0.4 = 2.
    const Case cases[] = {
        {"a quarter of the minimum width", {4, 0.5f}, {100, 100}, 4, "Scale up: 4, (1.00, 1.00, 1.00) => 4 "},
        {"a factor of 8 is capped at 5", {8, 1}, {100, 100}, 5, "Scale up: 8, (1.00, 1.00, 1.00) => 5 "},
        {"wider than the maximum", {0, 0}, {0.5f, 4}, 0.5f, "Scale down: 0.5, (1.00, 1.00, 1.00) => (0.50, 0.50, 0.50) "},
        {"higher than the maximum", {0, 0}, {4, 0.25f}, 0.25f, "Scale down: 0.25, (1.00, 1.00, 1.00) => (0.25, 0.25, 0.25) "},
        {"both ends: the maximum wins", {8, 8}, {2, 8}, 2, "Scale down: 0.4, (5.00, 5.00, 5.00) => (2.00, 2.00, 2.00) "},
        {"already inside", {0.5f, 0.5f}, {2, 2}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordScene s;
        s.w.Step();
        // Taken while the scale is still one. The two areas below are built from it, so it has to
        // come before the scale of 3.
        const engine::Vector3 natural = s.WordSize();
        ASSERT_GT(natural.x, 0);
        ASSERT_GT(natural.y, 0);
        auto* sizing = s.canvas->AddComponent<WordTracingSizing>();
        sizing->word.Reset(s.text);
        sizing->minwordSize.Reset(s.Area("min", {c.least.x * natural.x, c.least.y * natural.y}));
        sizing->maxWordSize.Reset(s.Area("max", {c.most.x * natural.x, c.most.y * natural.y}));
        // The sizing has to drop this scale before it measures. Measured at 3, the first case
        // would need a factor of 4 / 3 instead of 4, and the logged start would not be 1.00.
        s.text->Owner()->GetTransform()->SetLocalScale({3, 3, 3}); // a scale left from an earlier word
        s.w.Step();
        s.w.ClearLog();

        sizing->SetText(Word(s.w, "cat"));
        // Hidden while its layout settles.
        EXPECT_EQ(s.text->GetColor().a, 0);
        // SetText only starts the sizing. The result is there after the next step, so callers have
        // to wait for IsFinished.
        EXPECT_FALSE(sizing->IsFinished);
        s.w.Step();
        EXPECT_TRUE(sizing->IsFinished);
        EXPECT_FLOAT_EQ(s.text->GetColor().a, 0.8f);
        EXPECT_NEAR(s.text->Owner()->GetTransform()->LocalScale().x, c.scale, 1e-4f);
        // The depth is scaled with the width, as the sizing is uniform.
        EXPECT_NEAR(s.text->Owner()->GetTransform()->LocalScale().z, c.scale, 1e-4f);
        const engine::Vector3 fitted = s.WordSize();
        // The factor 1.0001 allows for float rounding. Only the maximum is checked, because the
        // word may end below its minimum: a wanted factor of 8 stops at 5.
        EXPECT_LE(fitted.x, c.most.x * natural.x * 1.0001f);
        EXPECT_LE(fitted.y, c.most.y * natural.y * 1.0001f);
        std::vector<std::string> lines;
        for (const auto& entry : s.w.Log())
            if (entry.message.starts_with("Scale ")) lines.push_back(entry.message);
        if (*c.line) {
            ASSERT_FALSE(lines.empty());
            // The last line is compared, so a line logged while growing may come before the one
            // for shrinking.
            EXPECT_EQ(lines.back(), c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

// With a zero extent there is no usable ratio between word and area. The sizing must then leave
// the scale at one, warn once and still give the word its alpha back.
TEST(WordTracingSizing, AreasOrAWordWithoutSizeAreSkippedAndTheWordStillShows) {
    struct Case {
        const char* name;
        const char* word;
        engine::Vector2 least, most;
    };
    const Case cases[] = {
        {"an empty word", "", {400, 100}, {800, 600}},
        {"a maximum area of zero size", "cat", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordScene s;
        auto* sizing = s.canvas->AddComponent<WordTracingSizing>();
        sizing->word.Reset(s.text);
        sizing->minwordSize.Reset(s.Area("min", c.least));
        sizing->maxWordSize.Reset(s.Area("max", c.most));
        s.w.Step();
        s.w.ClearLog();
        sizing->SetText(Word(s.w, c.word));
        s.w.Step();
        EXPECT_TRUE(sizing->IsFinished);
        EXPECT_FLOAT_EQ(s.text->GetColor().a, 0.8f);
        EXPECT_EQ(s.text->Owner()->GetTransform()->LocalScale(), engine::Vector3::One());
        // The warning quotes the word, so for the empty word two adjacent quotation marks are
        // looked for.
        EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "\"" + std::string(c.word) + "\""), 1);
        EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "Scale "), 0);
    }
}

TEST(WordTracingSizing, ANewWordDuringASizingKeepsTheAlphaAndAGoneWordEndsItQuietly) {
    WordScene s;
    auto* sizing = s.canvas->AddComponent<WordTracingSizing>();
    sizing->word.Reset(s.text);
    sizing->minwordSize.Reset(s.Area("min", {0, 0}));
    sizing->maxWordSize.Reset(s.Area("max", {800, 600}));
    s.w.Step();
    sizing->SetText(Word(s.w, "cat"));
    // The word is hidden at this moment. If this call took the current alpha of 0 as the one to
    // restore, the word would stay invisible.
    sizing->SetText(Word(s.w, "cot"));
    s.w.Step();
    EXPECT_TRUE(sizing->IsFinished);
    EXPECT_EQ(s.text->GetText(), "cot");
    EXPECT_FLOAT_EQ(s.text->GetColor().a, 0.8f);

    sizing->SetText(Word(s.w, "tot"));
    // The text goes while its sizing is still waiting for the next frame. The sizing must notice
    // that and stop, leaving IsFinished false.
    s.w->DestroyImmediate(s.text->Owner());
    s.w.ClearLog();
    // Two steps, so that a continuation running a frame late would show up too.
    s.w.Steps(2);
    EXPECT_FALSE(sizing->IsFinished);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning), 0);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
}

namespace {

// Adds a block sequence and its layout to the word scene. The number of list items decides how
// many blocks a rebuild makes.
struct LayoutScene : WordScene {
    ZestLib::TemplatedCallBlockSequence* sequence = nullptr;
    WordTraceLayout* layout = nullptr;

    /// A block whose matcher moves the block itself (a small box) over its letter.
    explicit LayoutScene(int blocks) {
        auto* original = w.Create("Letter", canvas);
        original->AddComponent<engine::RectTransform>();
        auto* box = original->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1, 1});
        auto* block = original->AddComponent<ZestLib::Block>();
        auto* matcher = original->AddComponent<MatchTextPosition>();
        matcher->colliderToAlign.Reset(box);
        // The matcher moves the block's own transform, so the block's position shows directly
        // where the layout put it.
        matcher->transformToManipulate.Reset(original->GetTransform());
        matcher->matchScale = false;
        auto* letters = w.Create("Letters", canvas);
        letters->AddComponent<engine::RectTransform>();
        sequence = letters->AddComponent<ZestLib::TemplatedCallBlockSequence>();
        layout = letters->AddComponent<WordTraceLayout>();
        layout->LayoutText.Reset(text);
        sequence->template_ = block;
        auto* list = w.Create("list")->AddComponent<ZestLib::ListValue>();
        for (int i = 0; i < blocks; ++i) w.Create("item", list->Owner())->AddComponent<ZestLib::StringValue>();
        sequence->list.Reset(list);
        w.Step();
    }

    /// Rebuilds, then gives each block its letter of the word, as the blocks' bindings do.
    void Rebuild() {
        // The rebuild makes the blocks, so their letters can only be set afterwards. Blocks 0 to 3
        // get c, a, t and s, and s does not occur in "cat".
        sequence->Rebuild();
        for (std::size_t i = 0; i < sequence->blocks.size(); ++i)
            sequence->blocks[i]->GetComponent<MatchTextPosition>()->substringToMatch = std::string(1, "cats"[i % 4]);
    }
    float X(int i) const { return sequence->blocks[static_cast<std::size_t>(i)]->Owner()->GetTransform()->Position().x; }
    // First and last index are the same, which gives the bounds of one character.
    float LetterX(int i) { return TextExtensions::BoundsWorldSpace(*text, i, i).center.x; }
};

} // namespace

TEST(WordTraceLayout, BlocksGoOffScreenAtTheRebuildAndStandOverTheirLettersAtTheEndOfTheFrame) {
    LayoutScene s(4);
    s.Rebuild();
    ASSERT_EQ(s.sequence->blocks.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.X(i), WordTraceLayout::kOffScreenX) << i;
    ASSERT_EQ(s.layout->_positionMatchers.size(), 3u);
    // The fourth block has no letter in "cat".
    EXPECT_EQ(s.w.CountLog(engine::LogType::Warning, "Block 3"), 1);
    s.w.Step();
    // Makes sure the letters really lie apart. If they shared one x, the loop below could pass
    // with the blocks in the wrong order.
    EXPECT_LT(s.LetterX(0), s.LetterX(1));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.X(i), s.LetterX(i), 1e-3f) << i;
    EXPECT_EQ(s.X(3), WordTraceLayout::kOffScreenX);
}

TEST(WordTraceLayout, RefreshRedoesTheLayoutOnceAndABlockWithoutAMatcherStaysOffScreen) {
    LayoutScene s(3);
    s.Rebuild();
    s.w.Step();
    s.w->DestroyImmediate(s.sequence->blocks[1]->GetComponent<MatchTextPosition>());
    // Moving the text makes the positions of the first layout wrong, so the checks below need a
    // real second layout.
    s.text->GetRectTransform()->SetAnchoredPosition({50, 0});
    s.layout->Refresh = true;
    s.w.Step();
    EXPECT_FALSE(s.layout->Refresh);
    EXPECT_EQ(s.layout->_positionMatchers.size(), 2u);
    EXPECT_NEAR(s.X(0), s.LetterX(0), 1e-3f);
    // This block stood over its letter after the first layout. Its return off screen shows that a
    // refresh moves blocks away before it matches them again.
    EXPECT_EQ(s.X(1), WordTraceLayout::kOffScreenX);
    EXPECT_NEAR(s.X(2), s.LetterX(2), 1e-3f);
    // Once: a block moved afterwards stays where it was put.
    s.sequence->blocks[0]->Owner()->GetTransform()->SetPosition({-5, 0, 0});
    s.w.Steps(2);
    EXPECT_EQ(s.X(0), -5);
}

TEST(WordTraceLayout, ADestroyedLayoutNoLongerAnswersRebuilds) {
    LayoutScene s(2);
    // The sequence outlives the layout here, so its rebuild must no longer reach the destroyed
    // component.
    s.w->DestroyImmediate(s.layout);
    s.sequence->Rebuild();
    s.w.Step();
    EXPECT_NE(s.X(0), WordTraceLayout::kOffScreenX);
}
