// The sprite shatter: the nearest-seed partition under each distance, the pieces cut from it and their
// placement, the flags, the events in one frame, and the splits that make no pieces.
#include "behaviours/animation/SplitSprite.h"

#include "support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tessel::Tidbits;
using engine::Color;
using engine::Vector2Int;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Shatters small pictures of known size and colour, and checks the pixel partition, the pieces cut
// from it and the events around them. Solid and Whole make the texture and a sprite covering it,
// and Shatter puts that sprite on an object with the split component and runs one frame. DoSplit
// finishes within the call, so pieces, state and events are read straight after it. The partition
// tests skip the scene and pass seeds and opacities directly, which makes the owner of a pixel
// predictable.
std::shared_ptr<engine::Texture2D> Solid(int w, int h, Color c) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->Fill(c);
    return t;
}

// The world owns the objects, and the raw pointers are valid only as long as it lives. The
// renderer gets its sprite before the split component is added, and the step lets that component
// start. A null sprite is accepted, for the case without a picture.
struct Shatter {
    TestWorld world;
    engine::SceneObject* object = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    SplitSprite* split = nullptr;

    explicit Shatter(std::shared_ptr<engine::Sprite> sprite) {
        object = world.Create("Picture");
        renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(std::move(sprite));
        split = object->AddComponent<SplitSprite>();
        world.Step();
    }
    // Pieces are found by name and numbered from 1; null means that number made no piece.
    engine::SceneObject* Slice(int k) const { return object->Find("Sprite Slice: " + std::to_string(k)); }
};

std::shared_ptr<engine::Sprite> Whole(std::shared_ptr<engine::Texture2D> t) {
    // The size is read first because the next line moves the texture away, leaving `t` empty.
    const auto w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    return engine::Sprite::Create(std::move(t), {0, 0, w, h});
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

} // namespace

TEST(SplitSprite, OneSeedOnFourByFourMakesOneThreeByThreePieceAtTheCentreLessHalfAPixel) {
    struct Case {
        bool enableChildren, keepRenderer;
    };
    // In the second case both flags differ from the first, so the slice's active state and the
    // source renderer are seen in both positions.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        Shatter s(Whole(Solid(4, 4, {0.1f, 0.8f, 0.3f, 1})));
        s.split->CellsToCreate = 1;
        s.split->EnableSpriteSplitChildrenAfterSplit = c.enableChildren;
        s.split->KeepSpriteRendererOnAfterSplit = c.keepRenderer;
        s.split->SplitSpriteBackgroundColor = {1, 1, 1, 1};
        s.split->DoSplit();

        ASSERT_EQ(s.object->ChildCount(), 1);
        engine::SceneObject* slice = s.Slice(1);
        ASSERT_NE(slice, nullptr);
        EXPECT_EQ(slice->ActiveSelf(), c.enableChildren);
        EXPECT_EQ(s.renderer->Enabled(), c.keepRenderer);
        // The cell's bounds run from 0 to 3, and the piece is cut as max minus min, 3 pixels. Its
        // centre is at 1.5 and the picture's at 2, so it sits half a pixel low on both axes: -0.5
        // / 100 = -0.005.
        ExpectNear(slice->GetTransform()->LocalPosition(), {-0.005f, -0.005f, -0.5f});
        EXPECT_EQ(slice->GetTransform()->LocalScale(), Vector3(1, 1, 1));
        auto* backing = slice->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(backing->GetSprite(), nullptr);
        EXPECT_EQ(backing->GetSprite()->GetRect().width, 3);
        EXPECT_EQ(backing->GetSprite()->GetRect().height, 3);
        EXPECT_EQ(backing->GetSprite()->PixelsPerUnit(), 100);
        EXPECT_EQ(backing->GetColor(), Color(1, 1, 1, 1));

        engine::SceneObject* front = slice->Find("Sprite Slice Child: 1");
        ASSERT_NE(front, nullptr);
        ExpectNear(front->GetTransform()->LocalPosition(), {0, 0, -0.05f});
        // The front child shows the same sprite untinted at 97 percent, so a thin rim of the
        // backing, which carries the background colour, extends beyond it.
        ExpectNear(front->GetTransform()->LocalScale(), {0.97f, 0.97f, 1});
        auto* shown = front->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(shown->GetSprite(), backing->GetSprite());
        EXPECT_EQ(shown->GetColor(), Color::White());
        const engine::Rect r = shown->GetSprite()->GetRect();
        // The piece lives in a packed texture, so pixels are addressed from the corner of its
        // rectangle and not from 0.
        const Color px = shown->GetSprite()->Texture()->GetPixel(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1);
        EXPECT_NEAR(px.g, 0.8f, 0.01f);
    }
}

TEST(SplitSprite, TwoSeedsOnOnePlaceGiveEveryPixelToTheFirst) {
    const std::vector<float> alpha(25, 1);
    const std::vector<Vector2Int> seeds{{2, 2}, {2, 2}};
    // With both seeds on one spot the distances are equal at every pixel, so only the tie rule
    // decides and the lower index wins under all three formulas.
    for (auto algorithm : {SplitSpriteAlgorithm::Euclidian, SplitSpriteAlgorithm::Manhattan, SplitSpriteAlgorithm::Minkovski}) {
        const auto cells = SplitSprite::PartitionPixels(5, 5, seeds, algorithm, alpha);
        for (int owner : cells.owner) ASSERT_EQ(owner, 0);
        EXPECT_EQ(cells.bounds[0].xMax, 4);
        EXPECT_EQ(cells.bounds[1].xMin, 5); // never grown: no piece
        EXPECT_EQ(cells.bounds[1].xMax, 0);
    }
}

TEST(SplitSprite, EachDistanceGivesTheCellsOfItsFormulaWithTiesToTheLowerSeed) {
    // Seeds far apart on the diagonal, and one pair whose borders meet on many pixels (ties).
    constexpr int W = 24, H = 20;
    std::vector<float> alpha(W * H, 1);
    // Index is x + y * W, so these are the pixels (5, 0) and (3, 7).
    alpha[5] = alpha[W * 7 + 3] = 0; // transparent pixels belong to no cell
    // A fixed seed keeps the four extra points, and so the expected cells, the same from run to
    // run.
    engine::RandomSource random(9);
    std::vector<Vector2Int> seeds{{2, 2}, {8, 8}, {20, 3}};
    for (int i = 0; i < 4; ++i) seeds.push_back({random.Range(0, W), random.Range(0, H)});

    std::vector<std::vector<int>> counts;
    for (auto algorithm : {SplitSpriteAlgorithm::Euclidian, SplitSpriteAlgorithm::Manhattan, SplitSpriteAlgorithm::Minkovski}) {
        // Used only for its distance formula, which depends on the algorithm set here; it needs no
        // object or world.
        SplitSprite measure;
        measure.AlgorithmType = algorithm;
        const auto cells = SplitSprite::PartitionPixels(W, H, seeds, algorithm, alpha);
        std::vector<int> count(seeds.size(), 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int owner = cells.owner[x + y * W];
                if (alpha[x + y * W] == 0) {
                    ASSERT_EQ(owner, -1);
                    continue;
                }
                // The first seed with the smallest distance, by the formula itself.
                int nearest = 0;
                // The strict comparison leaves a tie with the earlier seed, the rule the partition
                // must follow. CalculateDistance takes both x values first and then both y values.
                for (int s = 1; s < static_cast<int>(seeds.size()); ++s)
                    if (measure.CalculateDistance(seeds[s].x, x, seeds[s].y, y) <
                        measure.CalculateDistance(seeds[nearest].x, x, seeds[nearest].y, y))
                        nearest = s;
                ASSERT_EQ(owner, nearest) << "pixel " << x << "," << y;
                ++count[owner];
            }
        counts.push_back(count);
    }
    // Different counts show that the three formulas really give different cells. If the algorithm
    // were ignored on both sides, the pixel comparison above would still pass.
    EXPECT_NE(counts[0], counts[1]);
    EXPECT_NE(counts[0], counts[2]);
    EXPECT_NE(counts[1], counts[2]);

    // Two seeds: Manhattan splits a 5 x 1 strip at the middle pixel, which the lower seed keeps.
    const std::vector<float> strip(5, 1);
    // Pixel 2 is 2 away from both ends and goes to seed 0; pixel 3 is 3 away from the first and 1
    // from the second.
    const std::vector<Vector2Int> ends{{0, 0}, {4, 0}};
    EXPECT_EQ(SplitSprite::PartitionPixels(5, 1, ends, SplitSpriteAlgorithm::Manhattan, strip).owner,
              (std::vector<std::int32_t>{0, 0, 0, 1, 1}));
    SplitSprite other;
    // A value outside the three known algorithms makes any distance 0 instead of failing.
    other.AlgorithmType = static_cast<SplitSpriteAlgorithm>(7);
    EXPECT_EQ(other.CalculateDistance(0, 3, 0, 4), 0);
    other.AlgorithmType = SplitSpriteAlgorithm::Minkovski;
    // The third-order distance: 3 cubed plus 4 cubed is 27 + 64 = 91, whose cube root is about
    // 4.498.
    EXPECT_NEAR(other.CalculateDistance(0, 3, 0, 4), std::cbrt(91.0), 1e-9);
}

TEST(SplitSprite, EndedAndTheCallbackComeInTheFrameOfStarted) {
    Shatter s(Whole(Solid(32, 32, Color::White())));
    // Fixes the global random state, so the seeds of this split repeat.
    engine::Random::InitState(3);
    s.split->CellsToCreate = 6;
    std::vector<std::uint64_t> frames;
    std::vector<int> order;
    // Starts at -1 so that a listener that never ran cannot be mistaken for one that saw 0
    // children.
    int childrenAtStart = -1;
    s.split->onStarted.AddListener([&] {
        order.push_back(1);
        frames.push_back(engine::Time::FrameCount());
        childrenAtStart = s.object->ChildCount();
    });
    s.split->onEnded.AddListener([&] {
        order.push_back(2);
        frames.push_back(engine::Time::FrameCount());
    });
    s.split->DoSplit([&] {
        order.push_back(3);
        frames.push_back(engine::Time::FrameCount());
    });
    // Started, ended, then the callback, all before DoSplit returns: no frame is stepped between
    // the call and this check.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(frames[0], frames[2]);
    EXPECT_EQ(childrenAtStart, 0);
    EXPECT_EQ(s.split->SplitState(), SpriteSplitState::Finished);
    EXPECT_GE(s.object->ChildCount(), 1);
    // Six is only the upper limit, since cells too thin to cut make no piece.
    EXPECT_LE(s.object->ChildCount(), 6);
    for (const auto& child : s.object->Children()) {
        EXPECT_FALSE(child->ActiveSelf());
        const Vector3 p = child->GetTransform()->LocalPosition();
        // 32 pixels at 100 a unit are 0.32 wide, so a piece inside the picture has its centre
        // within 0.16 of the middle.
        EXPECT_GE(p.x, -0.16f);
        EXPECT_LE(p.x, 0.16f);
    }
    // A second split adds a further set beside the first.
    const int first = s.object->ChildCount();
    s.world.Step();
    // The earlier pieces are not cleared, so the child count grows.
    s.split->DoSplit();
    EXPECT_GT(s.object->ChildCount(), first);
    EXPECT_NE(s.object->Find("Sprite Slice: 1"), nullptr);
}

TEST(SplitSprite, WithoutASpriteItLogsAndRaisesNothing) {
    Shatter s(nullptr);
    int raised = 0;
    s.split->onStarted.AddListener([&] { ++raised; });
    // The missing sprite is noticed before anything changes: the state stays NotStarted and the
    // renderer stays on.
    s.split->DoSplit();
    EXPECT_EQ(s.world.CountLog(engine::LogType::Error, "SpriteRenderer attached for sprite split needs a sprite assigned"), 1);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(s.split->SplitState(), SpriteSplitState::NotStarted);
    EXPECT_TRUE(s.renderer->Enabled());
}

TEST(SplitSprite, NoCellsOrZeroScaleEndTheSplitWithoutPieces) {
    for (bool zeroScale : {false, true}) {
        Shatter s(Whole(Solid(8, 8, Color::White())));
        if (zeroScale) s.object->GetTransform()->SetLocalScale({0, 1, 1});
        else s.split->CellsToCreate = 0;
        int raised = 0;
        s.split->onStarted.AddListener([&] { ++raised; });
        s.split->onEnded.AddListener([&] { ++raised; });
        s.split->DoSplit();
        // One started and one ended: a split without pieces still runs to its end, and it hides
        // the source renderer as a full one would.
        EXPECT_EQ(raised, 2);
        EXPECT_EQ(s.object->ChildCount(), 0);
        EXPECT_FALSE(s.renderer->Enabled());
        EXPECT_EQ(s.split->SplitState(), SpriteSplitState::Finished);
        // A zero scale is reported as one error, while asking for no cells is accepted silently.
        EXPECT_EQ(s.world.CountLog(engine::LogType::Error), zeroScale ? 1 : 0);
    }
}

TEST(SplitSprite, ASpriteFromAnAtlasShattersOnlyItsOwnRectangle) {
    auto sheet = std::make_shared<engine::Texture2D>(8, 4);
    sheet->Fill({1, 0, 0, 1});
    // The left half stays red and the right half, the sprite's own rectangle, turns blue; a single
    // red pixel in the piece would mean the sheet was read from the wrong corner.
    for (int x = 4; x < 8; ++x)
        for (int y = 0; y < 4; ++y) sheet->SetPixel(x, y, {0, 0, 1, 1});
    Shatter s(engine::Sprite::Create(sheet, {4, 0, 4, 4}));
    s.split->CellsToCreate = 1;
    s.split->DoSplit();
    ASSERT_EQ(s.object->ChildCount(), 1);
    engine::SceneObject* slice = s.Slice(1);
    // The same offset as for a separate 4 x 4 picture, so the placement is measured within the
    // sprite's rectangle and not from the sheet's corner at x = 0.
    ExpectNear(slice->GetTransform()->LocalPosition(), {-0.005f, -0.005f, -0.5f});
    const auto& piece = slice->GetComponent<engine::SpriteRenderer>()->GetSprite();
    const engine::Rect r = piece->GetRect();
    EXPECT_EQ(r.width, 3);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            ASSERT_EQ(piece->Texture()->GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y), Color(0, 0, 1, 1));
}

TEST(SplitSprite, AllTransparentOrThinCellsMakeNoPiece) {
    Shatter clear(Whole(Solid(16, 16, {0, 0, 0, 0})));
    // Transparent pixels belong to no cell, so no cell grows and there is nothing to cut.
    clear.split->DoSplit();
    EXPECT_EQ(clear.object->ChildCount(), 0);

    // A one-pixel line: every cell is thinner than 2.
    Shatter line(Whole(Solid(30, 1, Color::White())));
    // The line is 30 pixels wide but 1 high, so the height alone rules out all three cells.
    line.split->CellsToCreate = 3;
    line.split->DoSplit();
    EXPECT_EQ(line.object->ChildCount(), 0);
    EXPECT_EQ(line.split->SplitState(), SpriteSplitState::Finished);
}

TEST(SplitSprite, PiecesTooLargeForTheAtlasArePackedSmallerAndKeepTheirSize) {
    Shatter s(Whole(Solid(1300, 1100, Color::White())));
    s.split->CellsToCreate = 1;
    s.split->DoSplit();
    ASSERT_EQ(s.object->ChildCount(), 1);
    const auto& piece = s.Slice(1)->GetComponent<engine::SpriteRenderer>()->GetSprite();
    EXPECT_LE(piece->GetRect().width, 1024);
    // The 1299 pixel width does not fit 1024, so the piece is halved once to about 649. Halving
    // the pixels per unit from 100 to 50 makes up for it: 649 / 50 is 12.98 units, close to the
    // 12.99 of the full size.
    EXPECT_EQ(piece->PixelsPerUnit(), 50);
    // 1299 x 1099 pixels at 100 a unit, within the pixel lost to halving.
    const engine::Vector3 size = piece->GetBounds().Size();
    EXPECT_NEAR(size.x, 12.99f, 0.03f);
    EXPECT_NEAR(size.y, 10.99f, 0.03f);
    EXPECT_EQ(s.world.CountLog(engine::LogType::Error), 0);
}

TEST(SplitSprite, ATextureWithoutPixelsInMemoryIsSplitFromAReadableCopy) {
    auto texture = Solid(6, 6, {0, 1, 0, 1});
    texture->Apply(std::nullopt, true); // the pixels now live only in the drawing backend
    ASSERT_FALSE(texture->IsReadable());
    // A weak pointer watches the copy without keeping it alive, so the last check can tell whether
    // the split let go of it.
    std::weak_ptr<engine::Texture2D> copy;
    // The backend's read-back, standing in for the GPU copy.
    engine::Texture2D::SetReadBack([&](const std::shared_ptr<engine::Texture2D>& from) {
        auto made = Solid(from->Width(), from->Height(), {0, 1, 0, 1});
        copy = made;
        return made;
    });
    // Removes the global read-back hook on every way out, including an assertion that returns
    // early. The hook refers to the local `copy`, and as this guard is declared later it is
    // destroyed first, before `copy` goes.
    struct Restore {
        ~Restore() { engine::Texture2D::SetReadBack(nullptr); }
    } restore;

    Shatter s(Whole(texture));
    s.split->CellsToCreate = 1;
    s.split->DoSplit();
    ASSERT_EQ(s.object->ChildCount(), 1);
    const auto& piece = s.Slice(1)->GetComponent<engine::SpriteRenderer>()->GetSprite();
    // 6 pixels less the last column, by the same max minus min as in the 4 x 4 case.
    EXPECT_EQ(piece->GetRect().width, 5);
    EXPECT_EQ(piece->Texture()->GetPixel(static_cast<int>(piece->GetRect().x), static_cast<int>(piece->GetRect().y)),
              Color(0, 1, 0, 1));
    EXPECT_TRUE(copy.expired()); // the copy went with the split
}
