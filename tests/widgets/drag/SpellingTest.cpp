/*
 * Checks spelling a word by dragging letter tiles onto slots. A scene lays out slots under one
 * manager, and the manager must be initialised once they exist and its options are set. From then
 * on a released tile is matched against the slots it touches, tile and slot each report the
 * result, and the manager keeps the count and announces a complete word. Some tests call the match
 * handlers directly to check the counting without a drag. One journal collects the events of tile,
 * slot and manager, so their order can be compared.
 */
#include "widgets/drag/DragAndSpell.h"
#include "widgets/drag/SpellingSlot.h"
#include "widgets/drag/SpellingSlotManager.h"

#include "widgets/WidgetWorld.h"

#include "engine/physics/Colliders2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

struct Journal {
    std::vector<std::string> log;
};

// Slots are 1 × 1 triggers under one manager, in sibling order; tiles are 0.8 × 0.8 boxes that start the
// drag on the press, in a row at y = -3.
struct SpellScene : Journal, widgets_test::WidgetWorld {
    SceneObject* word = nullptr;
    SpellingSlotManager* manager = nullptr;

    SpellScene() {
        word = w.Create("Word");
        manager = word->AddComponent<SpellingSlotManager>();
        manager->allMatched.AddListener([this] { log.push_back("all"); });
    }

    SpellingSlot* Slot(char32_t letter, float x, std::string name = {}) {
        // The cast keeps only plain ASCII letters readable. Slots for the same character get the
        // same default name, so a test that must tell them apart passes its own.
        if (name.empty()) name = "slot " + std::string(1, static_cast<char>(letter));
        // Parenting under the word gives the slot its place in the spelling order: the order of
        // creation, whatever its x.
        auto* o = w.Create(name, word);
        o->GetTransform()->SetPosition({x, 0, 0});
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1, 1});
        box->SetIsTrigger(true);
        auto* slot = o->AddComponent<SpellingSlot>();
        slot->letter = letter;
        slot->onSpellingMatch.AddListener([this, name](SceneObject* tile) { log.push_back(name + " match " + tile->Name()); });
        slot->onSpellingMismatch.AddListener([this, name](SceneObject* tile) { log.push_back(name + " mismatch " + tile->Name()); });
        return slot;
    }
    /// The slots of a word, one unit apart from x = -3.
    std::vector<SpellingSlot*> Word(const std::u32string& letters) {
        std::vector<SpellingSlot*> slots;
        for (std::size_t i = 0; i < letters.size(); ++i) slots.push_back(Slot(letters[i], -3 + static_cast<float>(i)));
        return slots;
    }

    DragAndSpell* Tile(char32_t letter, float x, std::string name = {}) {
        if (name.empty()) name = "tile " + std::string(1, static_cast<char>(letter));
        auto* o = w.Create(name);
        o->GetTransform()->SetPosition({x, -3, -1}); // nearer the camera than the slots
        o->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 0.8f});
        auto* tile = o->AddComponent<DragAndSpell>();
        tile->letter = letter;
        // With no threshold the offset is fixed at the press, so a tile pressed at its centre
        // follows the pointer exactly.
        tile->dragDistanceThreshold = 0;
        tile->onSpellingMatch.AddListener([this](SceneObject* t) { log.push_back(t->Name() + " match"); });
        tile->onSpellingMismatch.AddListener([this](SceneObject* t) { log.push_back(t->Name() + " mismatch"); });
        tile->onDropFailure.AddListener([this, name] { log.push_back(name + " failure"); });
        return tile;
    }

    /// Presses the tile at its centre, moves it through the points (a few frames at each), releases.
    void Drag(DragAndSpell* tile, std::initializer_list<engine::Vector2> points) {
        // Read once at the start, so the points are world positions and not steps relative to the
        // tile.
        const engine::Vector3 p = tile->Owner()->GetTransform()->Position();
        w.PressPointer(Pixel(p.x, p.y));
        w.Step();
        for (engine::Vector2 to : points) {
            w.MovePointer(Pixel(to.x, to.y));
            // The frames at each point let the contacts there be registered before the next move,
            // which makes the order of touching follow the order of the points.
            w.Steps(4);
        }
        w.ReleasePointer();
        w.Step();
    }
    void DragOnto(DragAndSpell* tile, const SpellingSlot* slot) {
        const engine::Vector3 p = slot->Owner()->GetTransform()->Position();
        Drag(tile, {{p.x, p.y}});
    }
    // Lists the slots in the order given, so a whole word can be compared in one expectation.
    static std::vector<bool> Open(const std::vector<SpellingSlot*>& slots) {
        std::vector<bool> open;
        for (const SpellingSlot* s : slots) open.push_back(s->IsOpenAndAvailable());
        return open;
    }
};

} // namespace

TEST(Spelling, ATileOverTwoSlotsOfItsLetterFillsTheOneTouchedFirst) {
    SpellScene s;
    SpellingSlot* later = s.Slot(U't', 2.9f, "later"); // first in the word's order, touched second
    SpellingSlot* first = s.Slot(U't', 1.9f, "first");
    s.manager->Initialize();
    DragAndSpell* t = s.Tile(U't', 0);
    // At 1.6 the tile covers 1.2 to 2.0 and touches only "first", which spans 1.4 to 2.4. At 2.35
    // it covers 1.95 to 2.75 and overlaps both slots at the release.
    s.Drag(t, {{1.6f, 0}, {2.35f, 0}});
    EXPECT_EQ(s.log, (std::vector<std::string>{"tile t match", "first match tile t"}));
    EXPECT_TRUE(first->IsMatched());
    // A filled slot is switched off.
    EXPECT_FALSE(first->Enabled());
    EXPECT_FALSE(later->IsMatched());
    EXPECT_EQ(s.manager->matchedCount, 1);
}

TEST(Spelling, AMismatchIsReportedOnceByTheTileAndOnceByEachSlot) {
    SpellScene s;
    s.Slot(U'a', 1.9f);
    SpellingSlot* b = s.Slot(U'b', 2.9f);
    // Two colliders on one slot give two contacts with the same tile; the slot must still report
    // once.
    auto* second = b->Owner()->AddComponent<engine::CircleCollider2D>(); // touched through two colliders
    second->SetRadius(0.5f);
    second->SetIsTrigger(true);
    s.manager->Initialize();
    DragAndSpell* x = s.Tile(U'x', 0);
    s.Drag(x, {{1.6f, 0}, {2.4f, 0}}); // a first, then b
    // The tile reports first, then the slots in the order they were touched. No "failure" appears,
    // since the release was over slots.
    EXPECT_EQ(s.log, (std::vector<std::string>{"tile x mismatch", "slot a mismatch tile x", "slot b mismatch tile x"}));
    // A mismatch leaves the tile where it was let go; scenes wire the way back.
    EXPECT_NEAR(x->Owner()->GetTransform()->Position().x, 2.4f, 1e-3f);

    s.log.clear();
    // At y = 2 the tile's lower edge is at 1.6, well above the slots' top at 0.5.
    s.Drag(x, {{0, 2}}); // released over no slot: an ordinary failed drop
    EXPECT_EQ(s.log, (std::vector<std::string>{"tile x failure"}));
}

TEST(Spelling, WordsWithNonLettersAreSpeltOverTheirLettersOnly) {
    struct Case {
        std::u32string word;
        bool sequential;
        std::vector<bool> openAtStart;
    };
    // In order, only the first letter's slot is open at the start; in any order, all the letters'
    // slots are. An apostrophe's slot stays closed either way.
    const Case cases[] = {
        {U"it's", true, {true, false, false, false}},
        {U"it's", false, {true, true, false, true}},
        {U"'tis", true, {false, true, false, false}}, // a leading apostrophe: the first letter opens
        {U"os'", true, {true, false, false}},         // a trailing one: the count stops at the last slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word.begin(), c.word.end()) + (c.sequential ? " in order" : " any order"));
        SpellScene s;
        s.manager->requireSequentialSpelling = c.sequential;
        s.manager->skipNonAlphaCharacters = true;
        const std::vector<SpellingSlot*> slots = s.Word(c.word);
        s.manager->Initialize();
        EXPECT_EQ(SpellScene::Open(slots), c.openAtStart);

        std::vector<SpellingSlot*> letters;
        for (SpellingSlot* slot : slots)
            if (slot->letter != U'\'') letters.push_back(slot);
        // A word with a single letter would have no later slot to try.
        if (c.sequential && letters.size() > 1) { // out of order: the closed slot takes nothing
            DragAndSpell* early = s.Tile(letters[1]->letter, 3, "early");
            s.DragOnto(early, letters[1]);
            EXPECT_FALSE(letters[1]->IsMatched());
            EXPECT_EQ(s.log.front(), "early mismatch");
            // A mismatched tile stays where it was dropped, here over the second letter's slot, so
            // it is removed before the proper tile comes. The step lets the removal take effect.
            s.w->Destroy(early->Owner());
            s.w.Step();
        }
        s.log.clear();
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // Tiles start one unit apart and are 0.8 wide, so a new one does not touch its
            // neighbours in the row.
            DragAndSpell* tile = s.Tile(letters[i]->letter, 3 - static_cast<float>(i));
            s.DragOnto(tile, letters[i]);
            EXPECT_TRUE(letters[i]->IsMatched()) << i;
            // The word must be announced with its last letter, neither earlier nor a second time.
            EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "all"), i + 1 == letters.size() ? 1 : 0) << i;
        }
        // Skipped slots are included in the final count: "it's" ends at 4 with only three tiles
        // placed.
        EXPECT_EQ(s.manager->matchedCount, static_cast<int>(slots.size()));
    }
}

TEST(Spelling, ANonLetterTileDoesNotCountWhenNonLettersAreSkipped) {
    SpellScene s;
    s.manager->skipNonAlphaCharacters = true;
    const std::vector<SpellingSlot*> slots = s.Word(U"it's");
    s.manager->Initialize();
    DragAndSpell* apostrophe = s.Tile(U'\'', 0, "apostrophe");
    // Slot 2 of "it's" is the apostrophe. The handler is called directly because a drag would find
    // that slot closed.
    slots[2]->HandleSpellingMatch(apostrophe);
    EXPECT_EQ(s.manager->matchedCount, 0);

    // MatchToSlot fills the first unmatched slot of the tile's character as skipped.
    SpellScene t;
    // The apostrophes are slots 1 and 3, the letters slots 0 and 2.
    const std::vector<SpellingSlot*> word = t.Word(U"a'b'");
    t.manager->Initialize();
    DragAndSpell* mark = t.Tile(U'\'', 0, "mark");
    std::vector<std::string> skipped;
    mark->onSpellingSkipped.AddListener([&](SceneObject* slot) { skipped.push_back(slot->Name()); });
    t.manager->MatchIfNonAlpha(t.Tile(U'a', 1)); // a letter: nothing
    t.manager->MatchIfNonAlpha(mark);
    t.manager->MatchToSlot(mark);
    t.manager->MatchToSlot(mark);
    // The mark is offered three times, but the word has only two apostrophes to fill. Both slots
    // share a name, so the log gives their number and the checks below tell which they were.
    EXPECT_EQ(skipped, (std::vector<std::string>{"slot '", "slot '"}));
    EXPECT_TRUE(word[1]->IsMatched() && word[3]->IsMatched());
    EXPECT_FALSE(word[0]->IsMatched());
    // Filling a slot as skipped does not raise the count.
    EXPECT_EQ(t.manager->matchedCount, 0);
}

TEST(Spelling, InOrderWithoutSlotsLogsTheManagerAndStaysInert) {
    SpellScene s;
    s.manager->requireSequentialSpelling = true;
    s.manager->Initialize();
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "~/Word"), 1);
    EXPECT_TRUE(s.manager->Slots().empty());

    // Initialising again starts the word afresh, listening to each slot once.
    SpellScene t;
    const std::vector<SpellingSlot*> slots = t.Word(U"ab");
    t.manager->Initialize();
    // If the second call added its listeners to those of the first, the single match below would
    // count as 2.
    t.manager->Initialize();
    slots[0]->HandleSpellingMatch(t.Tile(U'a', 0));
    EXPECT_EQ(t.manager->matchedCount, 1);
}
