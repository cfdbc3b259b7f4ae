// The three book questions on small scenes made in code, driven by calling the operations as the
// template's state machine does.
#include "reading/books/BookComprehensionLogic.h"
#include "reading/books/BookDetailType.h"
#include "reading/books/BookSequenceType.h"
#include "reading/books/DetailCard.h"
#include "reading/books/SequenceCard.h"

#include "support/TestWorld.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/drag/DragAndDrop.h"
#include "widgets/highlight/ColorAnima.h"
#include "widgets/highlight/FillHighlight.h"

#include "learning/encounters/Question.h"

#include "foundation/values/BoolValue.h"
#include "foundation/values/StringValue.h"

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;
using namespace ZestLib;

namespace {

// ---- comprehension

struct Comprehension {
    // The world owns the objects made through it; the pointers beside it are borrowed and never
    // deleted here.
    testing_support::TestWorld w;
    BookComprehensionLogic* logic = nullptr;

    /// Cards "cat" (the target), "dog" and "cow", each with its three parts.
    Comprehension() {
        // The cards are added in this order, so the tests can rely on index 0 being the target
        // cat, 1 the dog and 2 the cow.
        logic = w.Create("Logic")->AddComponent<BookComprehensionLogic>();
        for (const char* name : {"cat", "dog", "cow"}) Card(name, std::string(name) == "cat");
    }

    // Makes an inactive card and adds it to the logic's list before its parts are built, so a card
    // without parts is still searched like the others. The children are named exactly as the logic
    // looks them up. The cover starts hidden and the border's animation starts disabled, so that
    // any change seen later comes from the logic.
    SceneObject* Card(const std::string& name, bool target, bool withParts = true) {
        SceneObject* card = w.Create(name);
        card->SetActive(false);
        logic->cards.emplace_back(card);
        if (!withParts) return card;
        w.Create("IsTarget", card)->AddComponent<BoolValue>()->SetValue(target);
        w.Create("Disable", card)->SetActive(false);
        SceneObject* border = w.Create("Border", card);
        border->AddComponent<engine::SpriteRenderer>();
        border->AddComponent<ColorAnima>()->SetEnabled(false);
        return card;
    }
    SceneObject* Cover(const std::string& name) const { return logic->cards[Index(name)]->Find("Disable"); }
    ColorAnima* Anima(const std::string& name) const {
        return logic->cards[Index(name)]->Find("Border")->GetComponent<ColorAnima>();
    }
    // An unknown name gives 0, the cat's index, so callers must pass only names that were given to
    // Card.
    std::size_t Index(const std::string& name) const {
        for (std::size_t i = 0; i < logic->cards.size(); ++i)
            if (logic->cards[i]->Name() == name) return i;
        return 0;
    }
};

// Follows one choice from start to finish: Init shows the cards, SelectCard sets the one that
// IsTarget and DisableCard then act on, and covering a wrong pick leaves the others alone.
TEST(BookComprehension, AWrongPickIsCoveredAndTheTargetIsRight) {
    Comprehension s;
    s.logic->Init();
    for (auto& card : s.logic->cards) EXPECT_TRUE(card->ActiveSelf());

    // Nothing selected: not the target, and nothing to cover.
    EXPECT_FALSE(s.logic->IsTarget());
    // With no selection this call must neither cover a card nor log; the error count at the end of
    // the test includes it.
    s.logic->DisableCard();
    for (const char* name : {"cat", "dog", "cow"}) EXPECT_FALSE(s.Cover(name)->ActiveSelf()) << name;

    s.logic->SelectCard(s.logic->cards[1].Get());
    EXPECT_FALSE(s.logic->IsTarget());
    s.logic->DisableCard();
    EXPECT_TRUE(s.Cover("dog")->ActiveSelf());
    EXPECT_FALSE(s.Cover("cat")->ActiveSelf());

    s.logic->SelectCard(s.logic->cards[0].Get());
    EXPECT_TRUE(s.logic->IsTarget());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
}

TEST(BookComprehension, TheHintStartsTheTargetsBorderOnceAndASecondCallDoesNotRestartIt) {
    Comprehension s;
    s.logic->Init();
    s.logic->HighlightCard();
    // HighlightCard finds the target by its mark and keeps it here; no card has been selected in
    // this test.
    EXPECT_EQ(s.logic->_correctCard.Get(), s.logic->cards[0].Get());
    ColorAnima* anima = s.Anima("cat");
    EXPECT_TRUE(anima->Enabled());
    EXPECT_FALSE(s.Anima("dog")->Enabled());

    s.w.Steps(100); // one pulse of 1.5 s has finished, the next runs
    ASSERT_EQ(anima->_loopNUm, 1);
    // The colour is taken in the middle of the second pulse, so that the change after one more
    // step proves the animation is still moving and not merely still enabled.
    const engine::Color before = anima->Owner()->GetComponent<engine::SpriteRenderer>()->GetColor();
    s.logic->HighlightCard();
    EXPECT_EQ(anima->_loopNUm, 1); // a re-enable would have counted from 0
    EXPECT_TRUE(anima->_tweening);
    s.w.Step();
    EXPECT_NE(anima->Owner()->GetComponent<engine::SpriteRenderer>()->GetColor(), before);
}

// The log counts are running totals for the whole world, so each expectation adds to those before
// it. Init is not called, since the lookups work on the card list and not on which cards are
// shown.
TEST(BookComprehension, MissingPartsAndAMissingTargetAreLoggedByNameAndChangeNothing) {
    Comprehension s;
    for (auto& card : s.logic->cards) card->Find("IsTarget")->GetComponent<BoolValue>()->SetValue(false);
    SceneObject* bare = s.Card("hat", false, false);

    // The search finds three cards marked false and one with no mark. It reports the unmarked card
    // by name, goes on, and then reports once that no target exists.
    s.logic->HighlightCard();
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "the card hat has no \"IsTarget\" value"), 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "no card is marked as the target"), 1);
    for (const char* name : {"cat", "dog", "cow"}) EXPECT_FALSE(s.Anima(name)->Enabled()) << name;

    s.logic->SelectCard(bare);
    EXPECT_FALSE(s.logic->IsTarget());
    s.logic->DisableCard();
    // The total goes from 1 to 2: one error from the earlier search and one from asking about the
    // selected bare card.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "the card hat has no \"IsTarget\" value"), 2);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "the card hat has no child \"Disable\""), 1);

    // A target without a border.
    s.logic->cards[2]->Find("IsTarget")->GetComponent<BoolValue>()->SetValue(true);
    // The border has to be gone at once, because no step runs before the next lookup.
    s.w->DestroyImmediate(s.logic->cards[2]->Find("Border"));
    // The earlier search without a target must not be final: the call searches again, finds the
    // cow now that it is marked, and fails only at its border.
    s.logic->HighlightCard();
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "the card cow has no child \"Border\""), 1);
}

// ---- detail

struct Detail {
    testing_support::TestWorld w;
    Question* question = nullptr;
    BookDetailType* detail = nullptr;
    // Holds the cards in the order blue, red, green, so a test can name a card by index without
    // going through the type under test.
    std::vector<DetailCard*> cards;

    /// Answers "blue", "red" and "green" of a question whose correct concept is given.
    explicit Detail(const std::string& correct) {
        SceneObject* q = w.Create("Question");
        question = q->AddComponent<Question>();
        // Only this text decides which answer is correct. A text that no answer carries, such as
        // "purple", gives a question without a correct one.
        question->correctConcept = correct;
        for (const char* colour : {"blue", "red", "green"}) {
            SceneObject* o = w.Create(colour, q);
            o->AddComponent<engine::SpriteRenderer>();
            auto* text = o->AddComponent<StringValue>();
            text->SetValue(colour);
            // The answer reads its concept from the StringValue on the same object, so that
            // component must exist before the link is made.
            o->AddComponent<Answer>()->conceptValue = text;
            auto* card = o->AddComponent<DetailCard>();
            card->correctHighlight = o->AddComponent<FillHighlight>();
            card->clickAble = o->AddComponent<Clickable>();
            cards.push_back(card);
        }
        detail = w.Create("Detail")->AddComponent<BookDetailType>();
        detail->quesion = question;
        // The step comes after all links are set, so code that runs as the components start finds
        // the question and its cards complete.
        w.Step();
    }
    // Reads the number of flashes the highlight was started with. It stays 0 for a card that was
    // never told to pulse.
    static int Pulses(DetailCard* card) { return card->correctHighlight->_flashCount; }
};

// Checks that the correct card is found through the question's answer, then that clicks are
// switched for all cards together, and last which cards each notice reaches.
TEST(BookDetail, TheCorrectCardIsTheOneOfTheCorrectAnswerAndPulsesTwiceWhateverTheFlag) {
    Detail s("red");
    s.detail->GetCorrectDetailCard();
    EXPECT_EQ(s.detail->detailCards.size(), 3u);
    EXPECT_EQ(s.detail->correctCard.Get(), s.cards[1]);

    s.detail->EnableClick(false);
    for (auto* card : s.cards) EXPECT_FALSE(card->clickAble->Enabled());
    s.detail->EnableClick(true);
    for (auto* card : s.cards) EXPECT_TRUE(card->clickAble->Enabled());

    // The card pulses although false is passed, and only the correct card does.
    s.detail->PlayCorrectNotice(false);
    EXPECT_EQ(Detail::Pulses(s.cards[1]), DetailCard::kPulses);
    EXPECT_EQ(Detail::Pulses(s.cards[0]), 0);

    // A card whose highlight is switched off stays still.
    s.cards[2]->correctHighlight->SetEnabled(false);
    // Unlike the notice before it, this one goes to all the cards; the third stays at 0 only
    // because its highlight is disabled.
    s.detail->PlayNotice(true);
    EXPECT_EQ(Detail::Pulses(s.cards[0]), DetailCard::kPulses);
    EXPECT_EQ(Detail::Pulses(s.cards[2]), 0);
    // The steps give the pulses time to run out. The sprite must then be back at its starting
    // white and not left in the highlight colour.
    s.w.Steps(200);
    EXPECT_EQ(s.cards[1]->Owner()->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color::White());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
}

// After a failed search the correct card is null, and the notice that would pulse it has to do
// nothing.
TEST(BookDetail, WithoutACorrectAnswerTheErrorIsLoggedAndNothingPulses) {
    Detail s("purple");
    s.detail->GetCorrectDetailCard();
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "Can't find correct answer"), 1);
    EXPECT_FALSE(s.detail->correctCard);
    s.detail->PlayCorrectNotice(true);
    for (auto* card : s.cards) EXPECT_EQ(Detail::Pulses(card), 0);
}

// ---- sequence

struct Sequence {
    testing_support::TestWorld w;
    BookSequenceType* manager = nullptr;
    SceneObject* board = nullptr;
    std::vector<Question*> places;
    // Holds all three cards for the whole test, while the manager's own list shrinks as cards are
    // placed or destroyed. The state helpers below read this one, so they still see a card that
    // has left play.
    std::vector<SequenceCard*> cards;

    Sequence() {
        manager = w.Create("Sequence")->AddComponent<BookSequenceType>();
        board = w.Create("Board");
        SceneObject* row = w.Create("Cards", board);
        // The cards sit in a row of their own below the places, so a placed card can be recognised
        // by its parent changing from the row to the board.
        row->GetTransform()->SetPosition({0, -2, 0});
        for (int i = 0; i < 3; ++i) {
            SceneObject* place = w.Create("Place " + std::to_string(i + 1), board);
            place->GetTransform()->SetPosition({-3.0f + 3 * i, 2, 0});
            place->AddComponent<engine::SpriteRenderer>();
            place->AddComponent<FillHighlight>();
            places.push_back(place->AddComponent<Question>());
            cards.push_back(Card("Card " + std::to_string(i + 1), row, places.back()));
            // The cards lie in reverse order: card 1 starts at x = 3 while its place is at x = -3,
            // and card 3 the other way round. Only the middle card starts directly under its
            // place.
            cards.back()->Owner()->GetTransform()->SetLocalPosition({3.0f - 3 * i, 0, 0});
        }
        // The first place is set before Initialize, and after the step the manager's
        // _fillHighlight is the highlight on that place's object.
        manager->question = places[0];
        manager->Initialize();
        w.Step();
    }
    // Builds a card with everything it links to. The sorting group must be added before the
    // SequenceCard, which already holds it when AddComponent returns; the other links are set by
    // hand afterwards.
    SequenceCard* Card(const std::string& name, SceneObject* parent, Question* place) {
        SceneObject* o = w.Create(name, parent);
        auto* group = o->AddComponent<engine::SortingGroup>();
        o->AddComponent<engine::SpriteRenderer>();
        auto* drop = o->AddComponent<Tessel::Tidbits::DragAndDrop>();
        auto* click = o->AddComponent<Clickable>();
        auto* highlight = o->AddComponent<FillHighlight>();
        SceneObject* cover = w.Create("Cover", o);
        cover->SetActive(false);
        auto* card = o->AddComponent<SequenceCard>();
        EXPECT_EQ(card->_sortingGroup.Get(), group);
        card->question = place;
        card->drop = drop;
        card->clickAble = click;
        card->correctHighlight = highlight;
        card->disableObj = cover;
        return card;
    }
    // The state helpers return values in card order, so one comparison covers all three cards and
    // a failure shows the whole state.
    std::array<bool, 3> Drags() const { return {Drag(0), Drag(1), Drag(2)}; }
    std::array<bool, 3> Clicks() const { return {cards[0]->clickAble->Enabled(), cards[1]->clickAble->Enabled(), cards[2]->clickAble->Enabled()}; }
    std::array<bool, 3> Covers() const { return {Cover(0), Cover(1), Cover(2)}; }
    std::array<int, 3> Pulses() const { return {Pulse(0), Pulse(1), Pulse(2)}; }
    std::array<int, 3> Orders() const { return {Order(0), Order(1), Order(2)}; }
    bool Drag(int i) const { return cards[static_cast<std::size_t>(i)]->drop->Enabled(); }
    bool Cover(int i) const { return cards[static_cast<std::size_t>(i)]->disableObj->ActiveSelf(); }
    int Pulse(int i) const { return cards[static_cast<std::size_t>(i)]->correctHighlight->_flashCount; }
    int Order(int i) const { return cards[static_cast<std::size_t>(i)]->_sortingGroup->SortingOrder(); }
};

// Runs the manager's operations one after another on the same scene. Each row gives the full state
// expected after its operation, so the rows depend on those before them and cannot be reordered or
// removed alone.
TEST(BookSequence, OperationsOnThreeCardsOneOfThemDisabled) {
    Sequence s;
    ASSERT_EQ(s.manager->sequenceCards.size(), 3u);
    EXPECT_EQ(s.manager->_fillHighlight.Get(), s.places[0]->GetComponent<FillHighlight>());
    // This is the number of pulses PlayAnswerHighLight asks for: the two able cards go from 0 to
    // 3, and the disabled one stays at 0.
    s.manager->lightNumber = 3;

    struct Step {
        const char* what;
        std::function<void()> op;
        std::array<bool, 3> drags, clicks, covers;
        std::array<int, 3> pulses, orders;
    };
    // EnableClick(true) turns on dragging and turns clicks off, and it passes over a disabled
    // card. Raising one card gives it order 12 and the others 10, even when that card is disabled.
    // ResetSequenceCards removes the cover but does not bring dragging back, so another
    // EnableClick(true) is needed before the cards can be moved.
    const std::vector<Step> steps = {
        {"the third card disabled", [&] { s.cards[2]->SetCardAble(false); },
         {true, true, false}, {true, true, false}, {false, false, true}, {0, 0, 0}, {0, 0, 0}},
        {"EnableClick(true)", [&] { s.manager->EnableClick(true); },
         {true, true, false}, {false, false, false}, {false, false, true}, {0, 0, 0}, {0, 0, 0}},
        {"PlayAnswerHighLight", [&] { s.manager->PlayAnswerHighLight(); },
         {true, true, false}, {false, false, false}, {false, false, true}, {3, 3, 0}, {0, 0, 0}},
        {"EnableClick(false)", [&] { s.manager->EnableClick(false); },
         {false, false, false}, {false, false, false}, {false, false, true}, {3, 3, 0}, {0, 0, 0}},
        {"SetSelectedTopOrder(third)", [&] { s.cards[2]->SetTopSortingGroup(); },
         {false, false, false}, {false, false, false}, {false, false, true}, {3, 3, 0}, {10, 10, 12}},
        {"ResetSequenceCards", [&] { s.manager->ResetSequenceCards(); },
         {false, false, false}, {false, false, false}, {false, false, false}, {3, 3, 0}, {10, 10, 12}},
        {"EnableClick(true) after the reset", [&] { s.manager->EnableClick(true); },
         {true, true, true}, {false, false, false}, {false, false, false}, {3, 3, 0}, {10, 10, 12}},
        {"SetCardAble(true) on an able card", [&] { s.cards[1]->SetCardAble(true); },
         {true, false, true}, {false, false, false}, {false, false, false}, {3, 3, 0}, {10, 10, 12}},
    };
    for (const Step& step : steps) {
        // All rows share the checks below, so the trace is what tells which operation a failure
        // belongs to.
        SCOPED_TRACE(step.what);
        step.op();
        EXPECT_EQ(s.Drags(), step.drags);
        EXPECT_EQ(s.Clicks(), step.clicks);
        EXPECT_EQ(s.Covers(), step.covers);
        EXPECT_EQ(s.Pulses(), step.pulses);
        EXPECT_EQ(s.Orders(), step.orders);
        // The card's own flag and its visible cover must agree after every operation, not only
        // after those that change them.
        for (SequenceCard* card : s.cards) EXPECT_EQ(card->_isDisable, card->disableObj->ActiveSelf());
    }

    s.manager->PlaDropNoticeLight();
    // No step runs in between, so the place must take the highlight colour at once. A newly made
    // FillHighlight supplies the default colour to compare with.
    EXPECT_EQ(s.places[0]->Owner()->GetComponent<engine::SpriteRenderer>()->GetColor(), FillHighlight().highlightColor);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
}

// Placing a card moves it from the row to the board, removes it from the manager's list and turns
// off its dragging. Later calls on the manager then pass it by, because they work through that
// list.
TEST(BookSequence, APlacedCardBouncesOntoItsPlaceAndTakesNoFurtherPart) {
    Sequence s;
    s.manager->EnableClick(true);
    SequenceCard* first = s.cards[0];
    first->SelectedCorrect();
    EXPECT_EQ(first->Owner()->GetTransform()->Parent(), s.board->GetTransform());
    EXPECT_FALSE(first->drop->Enabled());
    EXPECT_FALSE(first->clickAble->Enabled());
    EXPECT_EQ(s.manager->sequenceCards.size(), 2u);

    const Vector3 place = s.places[0]->Owner()->GetTransform()->Position();
    // The step length is given so that the times are exact: 15 steps of 0.02 s are 0.3 s, and 11
    // more make 0.52 s. The slide must still be running at the first check and finished by the
    // second.
    s.w.Steps(15, 0.02); // 0.3 s: on its way
    EXPECT_GT((first->Owner()->GetTransform()->Position() - place).Magnitude(), 0.01f);
    s.w.Steps(11, 0.02);
    EXPECT_NEAR((first->Owner()->GetTransform()->Position() - place).Magnitude(), 0, 1e-4f);

    s.manager->EnableClick(true);
    s.manager->PlayAnswerHighLight();
    s.cards[1]->SetTopSortingGroup();
    EXPECT_FALSE(first->drop->Enabled());
    EXPECT_EQ(s.Pulse(0), 0);
    // The placed card keeps order 0, while the raised second card gets 12 and the third 10.
    EXPECT_EQ(s.Orders(), (std::array<int, 3>{0, 12, 10}));

    // A failed drop now slides to where the card was made home.
    s.cards[1]->Owner()->GetTransform()->SetPosition({1, 1, 0});
    s.manager->SetDragSlideHome();
    // Making the current position home affects the cards still in play, so the second card's home
    // becomes the point it was just moved to.
    EXPECT_EQ(s.cards[1]->drop->HomePosition(), Vector3(1, 1, 0));
    EXPECT_NE(first->drop->HomePosition(), Vector3(1, 1, 0));
}

// Covers three ways a card can fail to take part: no manager to register with, no question to be
// placed on, and being destroyed during play.
TEST(BookSequence, CardsWithoutAManagerAQuestionOrALifeStayOutOfThePlay) {
    {
        testing_support::TestWorld w;
        SceneObject* o = w.Create("Lonely");
        auto* card = o->AddComponent<SequenceCard>();
        // Several steps are run to show that the missing manager is reported once and not again on
        // each step.
        w.Steps(3);
        EXPECT_FALSE(card->IsRegistered());
        EXPECT_EQ(w.CountLog(engine::LogType::Error, "Need bookSeqenceType compont"), 1);
    }
    Sequence s;
    SequenceCard* second = s.cards[1];
    second->question = nullptr;
    s.manager->EnableClick(true);
    const Vector3 at = second->Owner()->GetTransform()->Position();
    second->SelectedCorrect();
    // A slide takes effect over several steps, so the position is compared only after enough of
    // them for a wrongly started one to show.
    s.w.Steps(40);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "Card 2 has no question"), 1);
    EXPECT_EQ(second->Owner()->GetTransform()->Position(), at);
    EXPECT_EQ(second->Owner()->GetTransform()->Parent()->Owner()->Name(), "Cards");
    // Dragging is turned off although the card could not be placed: it stays where it was, under
    // its old parent.
    EXPECT_FALSE(second->drop->Enabled());

    s.w->Destroy(s.cards[2]->Owner());
    // The step lets the destruction take effect before the list is counted. The calls that follow
    // must then run without touching the destroyed card.
    s.w.Step();
    EXPECT_EQ(s.manager->sequenceCards.size(), 2u);
    s.manager->EnableClick(true);
    s.manager->PlayAnswerHighLight();
    // With null no card is raised, so the first card gets the plain base order and not the higher
    // one.
    s.manager->SetSelectedTopOrder(nullptr);
    EXPECT_EQ(s.Order(0), BookSequenceType::kOrder);
}

} // namespace
