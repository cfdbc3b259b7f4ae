// The painting screen on a small drawing whose pixels are its world units: the mask clean-up, brush
// strokes bounded by the lines, fill mode against the border fill, the fixed colour or the wheel, the
// eraser, and the saved PNG against the artifact cache's item limit.
#include "reading/painting/PaintingManager.h"

#include "reading/painting/PaintingMasks.h"
#include "reading/painting/PaintingPng.h"
#include "reading/painting/PaintingThemes.h"
#include "reading/painting/TextureExtension.h"
#include "support/TestWorld.h"

#include "foundation/values/GuidValue.h"
#include "learning/service/ArtifactManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/painting/PaintingCanvas.h"
#include "engine/painting/Swatch.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <random>

using engine::Color;
using engine::Color32;
using namespace painting_test;

namespace {

constexpr int kW = 64, kH = 48;
// These two greys sit on either side of the mask clean-up: the tests expect 51, 51, 64 to turn
// into opaque black and 179, 179, 179 to come through unchanged.
constexpr Color32 kDarkGrey{51, 51, 64, 255}, kLightGrey{179, 179, 179, 255};
const char* const kArtifact = "3ebe15af-2ea1-5168-8698-632add2d251a";

/// White, split by a dark grey line two pixels wide at x 30 and 31, with a light grey pixel at (5, 5).
std::vector<Color32> Drawing() {
    std::vector<Color32> p(static_cast<std::size_t>(kW) * kH, kWhite);
    // Pixels are stored row by row, so in row 10 the line takes indices 10 * 64 + 30 = 670 and
    // 671. It runs the full height, which leaves two areas with no way round between them.
    for (int y = 0; y < kH; ++y) p[y * kW + 30] = p[y * kW + 31] = kDarkGrey;
    p[5 * kW + 5] = kLightGrey;
    return p;
}

// A ready painting screen, built anew for each test. The raw pointers refer to objects created in
// the world `w`, so they are good only as long as this struct lives.
struct Screen {
    testing_support::TestWorld w;
    std::shared_ptr<engine::Texture2D> drawing = std::make_shared<engine::Texture2D>(kW, kH);
    engine::PaintingCanvas* canvas = nullptr;
    PaintingManager* manager = nullptr;
    engine::SpriteRenderer* colourSprite = nullptr;
    engine::SceneObject* wheel = nullptr;
    ZestLib::GuidValue* id = nullptr;

    Screen() {
        drawing->SetPixels32(Drawing());
        auto* board = w.Create("Board")->AddComponent<engine::SpriteRenderer>();
        // With the pivot at {0, 0} and one pixel per unit, the world point (10.5, 20.5) is the
        // centre of pixel (10, 20). That is why the strokes below use coordinates ending in .5.
        board->SetSprite(engine::Sprite::Create(drawing, engine::Rect(0, 0, kW, kH), {0, 0}, 1));
        canvas = board->Owner()->AddComponent<engine::PaintingCanvas>();
        manager = w.Create("Manager")->AddComponent<PaintingManager>();
        colourSprite = w.Create("Colour")->AddComponent<engine::SpriteRenderer>();
        wheel = w.Create("Wheel");
        id = w.Create("ArtifactID")->AddComponent<ZestLib::GuidValue>();
        id->value.SetAsString(kArtifact);
        // The manager's references are filled in before Initialize() is called, and one step then
        // runs before any test touches the screen.
        manager->colorSprites = {colourSprite};
        manager->colorWheelObjects = {wheel};
        manager->artifactID = id;
        manager->Initialize();
        w.Step();
    }
    // Reads the paint layer alone, without the lines of the mask: PaintAt(10, 20) is element 20 *
    // 64 + 10 = 1290. There is no range check, so x must stay below kW and y below kH.
    Color32 PaintAt(int x, int y) const { return canvas->Paint()[static_cast<std::size_t>(y) * kW + x]; }
};

} // namespace

TEST(PaintingManager, MaskCleanUpMakesDarkGreysOpaqueBlackAndKeepsLightOnes) {
    Screen s;
    const auto& pixels = s.manager->OriginalPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kW * kH));
    EXPECT_EQ(pixels[10 * kW + 30], kBlack);
    EXPECT_EQ(pixels[5 * kW + 5], kLightGrey);
    EXPECT_EQ(s.canvas->Mask()[10 * kW + 31], kBlack);
    EXPECT_EQ(s.drawing->GetPixel(0, 0), Color::White()) << "the scene's own drawing is left as loaded";

    // A mask that cannot be read changes nothing.
    auto unreadable = std::make_shared<engine::Texture2D>(8, 8);
    unreadable->Apply(std::nullopt, true);
    s.manager->SetPaintingMaskTexture(unreadable);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "painting mask"), 1);
    EXPECT_EQ(s.canvas->Width(), kW);
    EXPECT_EQ(s.manager->OriginalPixels().size(), static_cast<std::size_t>(kW * kH));
}

TEST(PaintingCanvas, AStrokeStaysInTheAreaItStartedInAndAFastDragLeavesNoGap) {
    Screen s;
    s.manager->SetPaintColor(Color::Red());
    s.manager->SetBrushSize(4);
    const Color32 red(Color::Red());
    // One frame's move from x 2 to x 60 across the line.
    s.canvas->BeginStroke({2.5f, 20.5f});
    // The move covers 58 units with a brush of size 4, so stamping the brush at the two end points
    // alone would leave most of x 1 to 29 white. The loop below therefore needs the canvas to
    // paint along the segment.
    s.canvas->ContinueStroke({60.5f, 20.5f});
    s.canvas->EndStroke();
    for (int x = 1; x < 30; ++x) EXPECT_EQ(s.PaintAt(x, 20), red) << x;
    // Columns 30 and 31 are white here as well, because the paint layer never receives the lines.
    // Their black appears only in Result(), where the mask is laid over the paint.
    for (int x = 30; x < kW; ++x) EXPECT_EQ(s.PaintAt(x, 20), kWhite) << x;
    // The centre of row 25 is at y 25.5, five units from the stroke at 20.5, which is out of reach
    // for a brush of size 4.
    EXPECT_EQ(s.PaintAt(10, 25), kWhite) << "beyond the brush's radius";
    // What is shown is paint under the lines.
    const auto result = s.canvas->Result()->GetPixels32();
    EXPECT_EQ(result[20 * kW + 10], red);
    EXPECT_EQ(result[20 * kW + 30], kBlack);
}

TEST(PaintingCanvas, FillModeEqualsTheBorderFillWithTheMaskAsStencil) {
    Screen s;
    s.manager->SetPaintColor(Color::Blue());
    s.canvas->BeginStroke({10.5f, 10.5f});
    s.canvas->ContinueStroke({20.5f, 40.5f});
    s.canvas->EndStroke();
    // Copied after the blue stroke and before the fill, so both sides start from the same paint.
    // The reference fill then runs on the copy alone, from the same seed (50, 10) and with the
    // canvas's own mask as stencil.
    std::vector<Color32> expected(s.canvas->Paint().begin(), s.canvas->Paint().end());
    const Color32 green{20, 200, 60, 255};
    TextureExtension::FloodFillBorder(PixelSpan{expected, kW, kH}, 50, 10, green, s.canvas->Mask());

    // The canvas is given the green as a Color while the reference fill takes a Color32, so the
    // equality below also needs the conversion back to land on the same bytes.
    s.manager->SetPaintColor(Color(green));
    s.manager->SetFloodFill(true);
    s.canvas->FillAt({50, 10});
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s.canvas->Paint().begin()));
    EXPECT_EQ(s.PaintAt(60, 40), green);
    EXPECT_EQ(s.PaintAt(5, 40), kWhite) << "the left side is another area";
    s.manager->SetFloodFill(false);
    EXPECT_EQ(s.canvas->GetMode(), engine::PaintingCanvas::Mode::Brush);
}

TEST(PaintingManager, AFixedColourHidesTheWheelAndTheEraserKeepsTheCanvasWhite) {
    struct Case {
        const char* skill;
        bool wheelShown;
    };
    // The skill name is matched with its case: "red" fixes the colour and hides the wheel, while
    // "Red" and the unknown "teal" leave the wheel shown and the earlier blue in place.
    for (const Case c : {Case{"red", false}, Case{"Red", true}, Case{"teal", true}, Case{"", true}}) {
        // A new screen for each case keeps a colour or a hidden wheel from carrying over into the
        // next one.
        Screen s;
        s.manager->SetPaintColor(Color::Blue());
        s.manager->HandleImageSelection(c.skill);
        EXPECT_EQ(s.wheel->ActiveSelf(), c.wheelShown) << c.skill;
        const Color32 expected = c.wheelShown ? Color32(Color::Blue()) : Color32(Color::Red());
        EXPECT_EQ(s.canvas->PaintColor(), expected) << c.skill;
        EXPECT_EQ(Color32(s.colourSprite->GetColor()), expected) << c.skill;
    }
    Screen s;
    s.manager->SelectEraser();
    // A colour chosen while the eraser is active is remembered and shown on the colour sprite, but
    // the canvas goes on painting white. SelectBrush() then hands the remembered blue to the
    // canvas.
    s.manager->SetPaintColor(Color::Blue());
    EXPECT_EQ(Color32(s.colourSprite->GetColor()), Color32(Color::Blue()));
    EXPECT_EQ(s.canvas->PaintColor(), kWhite);
    s.manager->SelectBrush();
    EXPECT_EQ(s.canvas->PaintColor(), Color32(Color::Blue()));
}

TEST(PaintingManager, SavingCachesThePngAndATooLargeOneKeepsTheEarlierPainting) {
    Screen s;
    int raised = 0;
    // Counts how often saving reports that it has finished. The event is raised for failed saves
    // too, so the count goes 1 after the good save, 2 after the oversized one and 4 after the two
    // with an invalid ID.
    s.manager->OnSavingSnapshotFinished.AddListener([&](const std::shared_ptr<engine::Texture2D>&) { ++raised; });
    s.manager->SetPaintColor(Color::Red());
    s.canvas->BeginStroke({10.5f, 10.5f});
    s.canvas->EndStroke();
    s.manager->SavePainting();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, std::string("Save artifactImage:") + kArtifact), 1);
    const auto guid = *ZestLib::GuidUtility::TryParse(kArtifact);
    std::vector<std::uint8_t> stored;
    // `stored` is decoded on the next line without stepping the world, so the callback has to run
    // before GetBinary returns.
    ZestLib::ArtifactManager::Instance()->GetBinary(guid, [&](const std::vector<std::uint8_t>& bytes) { stored = bytes; });
    auto decoded = engine::Texture2D::Decode(stored);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetPixels32(), s.canvas->Result()->GetPixels32());

    // A noisy painting whose PNG cannot get under the limit is not stored: the first one stays.
    std::mt19937 rng(7);
    auto noise = std::make_shared<engine::Texture2D>(kW, kH);
    noise->SetPixels32(Noise(kW, kH, 0.3, rng));
    // Lowered only after the first painting has been cached, so the new limit affects just the
    // noisy one. The cached bytes must then still equal those read back earlier.
    ZestLib::ArtifactManager::Instance()->SetMaxItemSizeToCache(1000);
    s.manager->SavePaintingTarget(noise);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "does not fit in 1000 bytes"), 1);
    EXPECT_EQ(ZestLib::ArtifactManager::Instance()->GetCacheBinary(guid), stored);

    // An invalid ID is logged, stores nothing and still raises.
    s.id->Clear();
    s.manager->SavePainting();
    // The second kind of invalid ID: first the holder exists but its value is cleared, now there
    // is no holder at all. Both must end in the same error and still raise the event.
    s.manager->artifactID = {};
    s.manager->SavePainting();
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "Painting can't be saved because the ArtifactID is invalid: "), 2);
    // Four saves leave two of these lines, matching the two made with a valid ID. The line
    // therefore marks an attempt and doesn't prove that the painting was stored.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "Save artifactImage:"), 2);
}

TEST(PaintingPng, ALargePaintingIsHalvedUntilItFitsAndSaysSo) {
    testing_support::TestWorld w;
    std::mt19937 rng(3);
    engine::Texture2D noise(1024, 768);
    noise.SetPixels32(Noise(1024, 768, 0.3, rng));
    const auto png = PaintingPng::EncodeToFit(noise, 100000);
    ASSERT_FALSE(png.empty());
    EXPECT_LT(png.size(), 100000u);
    auto decoded = engine::Texture2D::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_LT(decoded->Width(), 1024);
    // Halving both sides keeps the 4 : 3 shape: at 512 x 384, for example, 512 * 3 and 384 * 4 are
    // both 1536. The check holds however many halvings were needed.
    EXPECT_EQ(decoded->Width() * 3, decoded->Height() * 4);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "The painting of 1024 x 768 is stored at " + std::to_string(decoded->Width())), 1);
}

TEST(PaintingThemes, SwatchIsReplacedByNameAndEmptyListsChangeNothing) {
    testing_support::TestWorld w;
    // The reference is taken before the picker exists. Adding the picker and stepping once is what
    // gives the world its current swatch.
    auto& swatch = w->Subsystem<engine::CurrentSwatch>();
    w.Create("Picker")->AddComponent<ColorSchemePicker>();
    w.Step();
    ASSERT_TRUE(swatch.Get());
    EXPECT_EQ(swatch.Get()->name, ColorSchemePicker::kSwatchName);
    EXPECT_EQ(swatch.Get()->Find("red"), Color(Color32{0xE5, 0x39, 0x35, 255}));
    EXPECT_FALSE(swatch.Replace("No Such Palette"));
    EXPECT_EQ(swatch.Get()->name, ColorSchemePicker::kSwatchName);

    auto* page = w.Create("Page")->AddComponent<ColorABookPageThemeManager>();
    auto* say = w.Create("Say")->AddComponent<ColorAndSayThemeManager>();
    // Neither manager has been given a theme yet, so each call logs one error, which makes the two
    // counted below.
    page->SetRandomTheme();
    say->SetRandomTheme();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "ThemeManager"), 2);

    std::vector<engine::SpriteRenderer*> themes;
    for (int i = 0; i < 3; ++i) themes.push_back(w.Create("Theme")->AddComponent<engine::SpriteRenderer>());
    for (auto* t : themes) page->themeBg.push_back(t);
    page->SetRandomTheme();
    // The pick is random, so the test checks how many themes are active and not which. With three
    // themes in the list, the other two must have been switched off.
    EXPECT_EQ(std::count_if(themes.begin(), themes.end(), [](auto* t) { return t->Owner()->ActiveSelf(); }), 1);
}
