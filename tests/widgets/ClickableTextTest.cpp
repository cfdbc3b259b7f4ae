#include "widgets/clickables/ClickableText.h"

#include "foundation/helpers/TextExtensions.h"

#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

using engine::Ray;
using engine::Vector3;
using ZestLib::ClickableText;
using ZestLib::TextClickData;

namespace {

// One line in which every visible character k is a 10 × 10 cell from x = 10k (spaces have no quad).
struct CellText {
    engine::TextLayout layout;
    TextGlyphs glyphs;
    explicit CellText(const std::string& s) : layout(Layout(s)), glyphs(s, layout, {1000, 10}) {}
    CellText(const CellText&) = delete;

    static engine::TextLayout Layout(const std::string& s) {
        engine::TextLayout layout;
        int k = 0;
        for (char c : s) {
            if (c == ' ') continue;
            const float x0 = 10.0f * k++, x1 = x0 + 10;
            for (engine::Vector2 p : {engine::Vector2{x0, 10}, {x1, 10}, {x1, 0}, {x0, 0}}) layout.vertices.push_back({p, {}});
        }
        layout.extentsMin = {0, 0};
        layout.extentsMax = {1000, 10};
        return layout;
    }

    /// The word hit by a ray straight into the text at the middle of visible cell k (or x itself).
    int WordAtCell(float cell) const {
        return ClickableText::FindWord(glyphs, Ray(Vector3(10 * cell + 5, 5, -1), Vector3::Forward())).WordIndex();
    }
};

} // namespace

TEST(ClickableText, WordsCountTitleAndSurnameAsOneAndSpacesHitNothing) {
    // Visible cells of "Hello Mr. Smith, hi": H0 e1 l2 l3 o4 M5 r6 .7 S8 m9 i10 t11 h12 ,13 h14 i15
    const CellText text("Hello Mr. Smith, hi");
    struct Case {
        float cell;
        int word;
    };
    const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {6, 1}, {8, 1}, {12, 1}, {13, -1}, {14, 2}, {15, 2}, {40, -1}};
    for (const Case& c : cases) EXPECT_EQ(text.WordAtCell(c.cell), c.word) << "cell " << c.cell;

    const TextClickData smith =
        ClickableText::FindWord(text.glyphs, Ray(Vector3(85, 5, -1), Vector3::Forward()));
    EXPECT_EQ(smith.WordBounds(), engine::Bounds::FromMinMax({50, 0, 0}, {130, 10, 0})); // "Mr. Smith"
}

TEST(ClickableText, ATitleAtTheEndIsAnOrdinaryWordAndEmptyTextHasNone) {
    const CellText trailing("Hi Mr. "); // H0 i1 M2 r3 .4
    EXPECT_EQ(trailing.WordAtCell(2), 1);
    EXPECT_EQ(trailing.WordAtCell(3), 1);
    EXPECT_EQ(trailing.WordAtCell(4), -1);

    const CellText empty("");
    EXPECT_EQ(empty.WordAtCell(0), -1);
    EXPECT_EQ(ClickableText::FindWord(empty.glyphs, Ray(Vector3(5, 5, -1), Vector3::Forward())), TextClickData());
}
