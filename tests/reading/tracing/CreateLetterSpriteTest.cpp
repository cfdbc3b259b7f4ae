// The letter picture in each style: which sprite, its scale and alpha, dots at the stroke ends, text.
#include "reading/tracing/CreateLetterSprite.h"

#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using Tessel::Tidbits::CreateLetterSprite;

// Each row of a style table gets its own world, in which a maker is wired to a picture, one text
// mesh, a dot and two strokes of three points. One creation call is then judged by its effects on
// the picture and the text. The name function is checked apart from that, and the case of the
// letter picks the Upper or Lower prefix.
TEST(CreateLetterSpriteStyles, EachStyleBuildsItsPicture) {
    struct Case {
        const char* style;
        const char* sprite; // empty: no sprite
        float scale, alpha;
        int dots;
    };
    // Four dots come from two strokes with two ends each; the middle points get none. "Regular"
    // with a capital checks that styles match by exact case: it leaves no sprite, scale 1, alpha 1
    // and no text.
    const Case cases[] = {
        {"regular", "Regular/Upper_L", 1.5f, 1, 0},          {"transparent", "Regular/Upper_L", 1.5f, 0, 0},
        {"dottedLine", "DottedLine/Upper_L", 2.5f, 1, 4},   {"dottedLineFade", "DottedLine/Upper_L", 2.5f, 0.3f, 4},
        {"justText", "", 1, 1, 0},                            {"Regular", "", 1, 1, 0},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld w;
        auto* maker = w.Create("Maker")->AddComponent<CreateLetterSprite>();
        maker->LetterStyle = c.style;
        maker->Letter = "L";
        auto* picture = w.Create("Picture");
        maker->LetterSprite.Reset(picture->AddComponent<engine::SpriteRenderer>());
        auto* text = w.Create("Text")->AddComponent<engine::TextMesh>();
        maker->TextMeshes.emplace_back(text);
        auto* holder = w.Create("Strokes");
        for (float x : {0.0f, 2.0f}) {
            auto* stroke = w.Create("Stroke", holder);
            for (float y : {0.0f, 1.0f, 2.0f}) w.Create("Point", stroke)->GetTransform()->SetPosition({x, y, 0});
        }
        maker->StrokeHolder.Reset(holder);
        maker->DotSprite.Reset(w.Create("Dot"));

        maker->DoLetterSpriteCreation();
        auto* renderer = maker->LetterSprite.Get();
        if (*c.sprite) {
            ASSERT_NE(renderer->GetSprite(), nullptr) << c.style;
            EXPECT_EQ(CreateLetterSprite::SpriteName(std::string(c.sprite).find("Dotted") == 0, "L"), c.sprite);
        } else {
            EXPECT_EQ(renderer->GetSprite(), nullptr) << c.style;
        }
        EXPECT_FLOAT_EQ(picture->GetTransform()->LocalScale().x, c.scale) << c.style;
        EXPECT_FLOAT_EQ(renderer->GetColor().a, c.alpha) << c.style;
        EXPECT_EQ(picture->ChildCount(), c.dots) << c.style;
        if (c.dots) {
            // Child 1 is the second dot. The first stroke's points lie at y 0, 1 and 2, so a dot
            // at 2 shows that the middle point was passed over.
            EXPECT_FLOAT_EQ(picture->GetChild(1)->GetTransform()->Position().y, 2) << c.style; // the last point
        }
        EXPECT_EQ(text->GetText(), std::string(c.style) == "justText" ? "L" : "") << c.style;
    }
    EXPECT_EQ(CreateLetterSprite::SpriteName(false, "b"), "Regular/Lower_b");
    EXPECT_EQ(CreateLetterSprite::SpriteName(true, "B"), "DottedLine/Upper_B");
}
