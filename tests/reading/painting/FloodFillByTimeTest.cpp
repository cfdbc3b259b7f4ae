// The gradual fill on the manual clock: the frame budget, the resume-only frame, the box each upload
// covers, and the end equal to the one-shot border fill.
#include "reading/painting/FloodFillByTime.h"

#include "reading/painting/PaintingMasks.h"
#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;
using namespace painting_test;

namespace {

// Runs the gradual flood fill on small pictures made in code and compares it, frame by frame or at
// its end, with a plain one-shot fill of the same picture. Board wraps a picture in a texture, a
// sprite and the fill component, scaled so that world and pixel coordinates agree. A tap starts a
// fill, each world step carries it on, and ColorEditable turning true marks its end. Tests that
// look at uploads must first take the one left over from the setup.
struct Board {
    std::shared_ptr<engine::Texture2D> texture;
    FloodFillByTime* fill = nullptr;
    int width = 0, height = 0;

    Board(testing_support::TestWorld& w, const std::vector<Color32>& picture, int width_, int height_, int speed)
        : width(width_), height(height_) {
        texture = std::make_shared<engine::Texture2D>(width, height);
        texture->SetPixels32(picture);
        auto* board = w.Create("Board")->AddComponent<engine::SpriteRenderer>();
        // A pivot at the corner and one pixel to a unit make world point (x, y) fall on pixel (x,
        // y).
        board->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, float(width), float(height)), {0, 0}, 1));
        fill = board->Owner()->AddComponent<FloodFillByTime>();
        fill->PaintingBoard = board;
        // Speed and colour are set before the first step, so that the first frame already runs
        // with them.
        fill->speed = speed;
        fill->SetColor(Color::Red());
        w.Step();
    }
    // The offset of 0.2 keeps the point inside the pixel, away from the edge it shares with its
    // neighbour.
    void TapPixel(int x, int y) { fill->FloodFillAt({x + 0.2f, y + 0.2f, 0}); }
};

std::size_t CountOf(const std::vector<Color32>& pixels, Color32 c) { return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), c)); }

/// White with a black box whose inside is 100 x 50 pixels, at (10, 5).
std::vector<Color32> BoxPicture(int width, int height) {
    std::vector<Color32> p(static_cast<std::size_t>(width) * height, kWhite);
    // The lines stand at x 9 and 110 and at y 4 and 55, leaving columns 10 to 109 and rows 5 to 54
    // inside: 5000 pixels.
    for (int x = 9; x <= 110; ++x) p[4 * width + x] = p[55 * width + x] = kBlack;
    for (int y = 4; y <= 55; ++y) p[y * width + 9] = p[y * width + 110] = kBlack;
    return p;
}

} // namespace

TEST(FloodFillByTime, FillsFiveThousandPixelsOverFramesWithinTheBudgetUploadingOnlyTheChangedBox) {
    testing_support::TestWorld w;
    const auto picture = BoxPicture(128, 64);
    Board b(w, picture, 128, 64, 1000);
    const Color32 red(Color::Red());
    // Clears the upload left by the setup, so the first box taken in the loop belongs to the tap.
    b.texture->TakePendingUpload();
    const auto applies = b.texture->ApplyCount();

    std::vector<Color32> before = picture;
    int frames = 0, resumeOnlyFrames = 0, uploads = 0;
    b.TapPixel(60, 30);
    // The first pass looks at the texture right after the tap, before any step, so work done
    // within the tap is counted as a frame too.
    for (bool first = true; first || !b.fill->ColorEditable(); first = false) {
        if (!first) w.Step();
        ++frames;
        ASSERT_LT(frames, 100);
        const auto now = b.texture->GetPixels32();
        const engine::RectInt box = b.texture->TakePendingUpload();
        std::size_t added = 0;
        engine::RectInt changed;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (now[y * b.width + x] != before[y * b.width + x]) {
                    ++added;
                    // The box grows from an empty one by single pixels. In a frame without changes
                    // it stays empty, and the pending upload must then be empty as well.
                    changed = engine::Union(changed, {x, y, 1, 1});
                }
        // A frame paints at most one pixel fewer than the speed, here 999 of 1000.
        EXPECT_LE(added, 999u) << "frame " << frames;
        EXPECT_EQ(box, changed) << "frame " << frames;
        if (b.fill->LeftPixelsPerFrame() == 1) {
            ++resumeOnlyFrames;
            EXPECT_EQ(added, 0u) << "a frame that ran out of budget uploads nothing";
        }
        uploads += added > 0;
        before = now;
    }
    EXPECT_EQ(CountOf(before, red), 5000u);
    EXPECT_GE(resumeOnlyFrames, 5);
    // Five frames of 999 make 4995, and the sixth upload carries the last 5 of the 5000 pixels.
    EXPECT_EQ(uploads, 6); // five full budgets and the rest, each uploaded once
    EXPECT_EQ(b.texture->ApplyCount() - applies, 6u);

    auto expected = picture;
    QueueBorderFill(expected, 128, 64, 60, 30, red);
    EXPECT_TRUE(before == expected);
}

TEST(FloodFillByTime, EndsEqualToTheOneShotFillAtEverySpeedAlsoThroughOnePixelCorridors) {
    testing_support::TestWorld w;
    // A fixed seed gives the same outlines and noise in each run, so a failure can be repeated.
    std::mt19937 rng(106);
    // A one-pixel-high corridor crossing the picture, its seed in the middle: the row's left half is
    // reached only from the seed's own row.
    std::vector<Color32> corridor(40 * 5, kBlack);
    for (int x = 0; x < 40; ++x) corridor[2 * 40 + x] = kWhite;
    struct Case {
        std::vector<Color32> picture;
        int width, height, x, y;
    } cases[] = {{corridor, 40, 5, 20, 2}, {Outlines(90, 60, 6, rng), 90, 60, 45, 30}, {Noise(70, 50, 0.3, rng), 70, 50, 10, 10}};
    for (auto& c : cases) {
        // A generated picture may have a dark pixel at the seed, where a tap would fill nothing.
        c.picture[c.y * c.width + c.x] = kWhite;
        for (int speed : {2, 3, 7, 1000}) {
            Board b(w, c.picture, c.width, c.height, speed);
            b.TapPixel(c.x, c.y);
            for (int frame = 0; !b.fill->ColorEditable(); ++frame) {
                // At speed 2 a pixel takes about two frames, so even all 5400 pixels of the
                // largest picture need some 10800, well below this limit.
                ASSERT_LT(frame, 20000) << "speed " << speed;
                w.Step();
            }
            auto expected = c.picture;
            QueueBorderFill(expected, c.width, c.height, c.x, c.y, Color32(Color::Red()));
            EXPECT_TRUE(b.texture->GetPixels32() == expected) << c.width << "x" << c.height << " at speed " << speed;
            // The world is shared by all the cases, so each board is removed before the next is
            // made in the same place.
            w->Destroy(b.fill->Owner());
        }
    }
}

TEST(FloodFillByTime, RefusesTapsItCannotFillAndTakesColoursFromPots) {
    testing_support::TestWorld w;
    Board b(w, BoxPicture(128, 64), 128, 64, 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "a speed of 1 is taken as 2"), 1);

    b.fill->FloodFillAt({500, 10, 0});
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "clicked postion is not in current area"), 1);
    b.TapPixel(9, 20); // on the outline
    EXPECT_TRUE(b.fill->ColorEditable());
    // The tapped outline pixel starts no fill, so its white neighbour keeps its colour.
    EXPECT_EQ(b.texture->GetPixel(8, 20), Color::White());

    // A pot: its first renderer is the pot, the second shows the paint.
    auto* pot = w.Create("Pot");
    pot->AddComponent<engine::SpriteRenderer>()->SetColor(Color::Yellow());
    w.Create("Paint", pot)->AddComponent<engine::SpriteRenderer>()->SetColor(Color::Blue());
    b.fill->SetColor(pot);
    EXPECT_EQ(b.fill->fillColor, Color::Blue());
    b.fill->ClearColor();
    EXPECT_EQ(b.fill->fillColor, Color::White());
    b.fill->SetColor(Color::Green());

    b.TapPixel(1, 1); // at speed 2, one pixel a frame and a resume-only frame between
    for (int frame = 0; frame < 5; ++frame) w.Step();
    EXPECT_FALSE(b.fill->ColorEditable());
    // With a pixel in every other frame, the tap and five steps come to three pixels.
    EXPECT_EQ(CountOf(b.texture->GetPixels32(), Color32(Color::Green())), 3u);
    b.texture->Apply(std::nullopt, true); // made unreadable while filling: the fill stops
    w.Step();
    EXPECT_TRUE(b.fill->ColorEditable());
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "the fill stops"), 1);
}
