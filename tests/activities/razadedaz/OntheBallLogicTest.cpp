// The bee word game on a small scene made in code: letters one unit apart with a coloured text and a cube
// of the letter's width, five underlines, a bee inside a tweened object at the origin, the sounds and
// their iterator.
#include "activities/razadedaz/LetterOntheBallLogic.h"
#include "activities/razadedaz/OntheBallLogic.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/TweenToPoint.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/ListIterator.h"
#include "foundation/values/ListValue.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;

namespace {

// Checks how the bee logic turns sounds and word moves into lit letters, a shown underline and
// tween flights, without loading a template. Bee builds and wires the scene; a test then calls
// SetSounds, which also runs Init, before it asks for a move. Sounds are reached through the
// iterator, so Next has to come before GoToNextSound. Some moves finish inside the call and others
// only as the world is stepped, and both add to the same completed counter.
const engine::Color kOrange{1, 0.5f, 0, 1};
constexpr float kSpacing = 1.2f;
constexpr float kTweenTime = 0.5f;

void ExpectNear(Vector3 a, Vector3 b, const std::string& what = {}) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// The cube is one unit wide, so its x scale is its drawn width. Letter shapes and underlines are
// both made here, and fitting the straight line depends on the widths of both.
SceneObject* CubeOf(testing_support::TestWorld& w, const std::string& name, SceneObject* parent, float width) {
    auto* o = w.Create(name, parent);
    o->GetTransform()->SetLocalScale({width, 1, 1});
    o->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh("Cube"));
    o->AddComponent<engine::MeshRenderer>();
    return o;
}

// The world comes first because members are destroyed in reverse order: it outlives the raw
// pointers below, which this struct does not delete.
struct Bee {
    testing_support::TestWorld w;
    OntheBallLogic* logic = nullptr;
    Tessel::Tidbits::TweenToPoint* tween = nullptr;
    SceneObject *contain = nullptr, *body = nullptr;
    std::vector<SceneObject*> lines;
    ZestLib::ListValue* sounds = nullptr;
    ZestLib::ListIterator* iterator = nullptr;
    ZestLib::IntValue* letterCount = nullptr;
    int completed = 0;

    // One width per letter, so the list also sets the word's length. An empty list gives a
    // container with no letters, and a lineCount below the word's length leaves the flight to the
    // last letter without an underline.
    explicit Bee(const std::vector<float>& widths = {1, 1, 2, 1}, int lineCount = 5) {
        logic = w.Create("Logic")->AddComponent<OntheBallLogic>();
        contain = w.Create("LetterContain");
        contain->GetTransform()->SetPosition({-5.8f, -2, 0});
        for (std::size_t i = 0; i < widths.size(); ++i) {
            auto* letter = w.Create("Letter " + std::to_string(i), contain);
            // Local x runs -1, 0.2, 1.4, 2.6 for four letters; the centres stay kSpacing apart
            // whatever the widths are.
            letter->GetTransform()->SetLocalPosition({-1 + kSpacing * static_cast<float>(i), 0.5f, 0});
            auto* logicOfLetter = letter->AddComponent<LetterOntheBallLogic>();
            letter->AddComponent<engine::TextMesh>()->SetText("x");
            logicOfLetter->LetterColorSetter = letter->AddComponent<Tessel::Tidbits::ColorSetter>();
            auto* holder = w.Create("Highlight", letter)->AddComponent<Tessel::Tidbits::ColorHolder>();
            holder->color = kOrange;
            logicOfLetter->HighlightCollor = holder;
            logicOfLetter->LetterText = CubeOf(w, "Shape", letter, widths[i])->GetComponent<engine::MeshRenderer>();
        }
        auto* lineParent = w.Create("Lines");
        for (int k = 0; k < lineCount; ++k) {
            lines.push_back(CubeOf(w, "Line " + std::to_string(k), lineParent, k == 0 ? 2.0f : 1.0f));
            logic->Lines.emplace_back(lines.back());
            // Hidden from the start, so ShownLine gives -1 until the logic shows a line.
            lines.back()->SetActive(false);
        }
        auto* buzz = w.Create("Buzz");
        tween = buzz->AddComponent<Tessel::Tidbits::TweenToPoint>();
        tween->changeScale = false;
        tween->changeRotation = false;
        tween->jumpToStartOnAwake = false;
        tween->tweenTime = kTweenTime;
        // Starts away from the origin, so the Init test sees a real move to (0, 0, 0).
        buzz->GetTransform()->SetPosition({3, 3, 0});
        body = w.Create("Body", buzz);
        sounds = w.Create("Sounds")->AddComponent<ZestLib::ListValue>();
        iterator = sounds->Owner()->AddComponent<ZestLib::ListIterator>();
        iterator->list = sounds;
        letterCount = w.Create("LetterCount")->AddComponent<ZestLib::IntValue>();
        logic->BuzzTweenTo = tween;
        logic->BuzzBody = body->GetTransform();
        logic->LetterContain = contain->GetTransform();
        logic->SoundsParam = sounds;
        logic->SoundIterator = iterator;
        logic->CurrentSound_LetterCount = letterCount;
        // The listener holds this, so a Bee has to stay where it was built; a copy would go on
        // counting into the first object.
        logic->onAllTweensCompleted.AddListener([this] { ++completed; });
        w.Step();
    }
    // The JSON has to be set before Init, which reads the list. An empty array is enough for the
    // whole-word moves.
    void SetSounds(const char* json) {
        sounds->SetJson(engine::Json::parse(json));
        logic->Init();
    }
    Vector3 BeeAt() const { return tween->Owner()->GetTransform()->LocalPosition(); }
    Vector3 Letter(int i) const { return contain->GetChild(i)->GetTransform()->LocalPosition(); }
    // Expects exact orange or opaque black, so any other colour fails here instead of passing as
    // unlit. Goes by child order and does not skip inactive letters.
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (int i = 0; i < contain->ChildCount(); ++i) {
            const engine::Color c = contain->GetChild(i)->GetComponent<engine::TextMesh>()->GetColor();
            EXPECT_TRUE(c == kOrange || c == engine::Color(0, 0, 0, 1)) << "letter " << i;
            lit.push_back(c == kOrange);
        }
        return lit;
    }
    // Returns -1 for no line. With two shown it fails the test and returns the later one.
    int ShownLine() const {
        int shown = -1;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two lines shown";
                shown = static_cast<int>(k);
            }
        return shown;
    }
    /// Steps until the bee is free; the seconds that took.
    double StepUntilCompleted(int count) {
        // count is the total since the Bee was built, not a number of further completions. After
        // 10 simulated seconds the loop gives up without failing, so the caller has to check the
        // outcome.
        double t = 0;
        while (completed < count && t < 10) {
            w.Step(0.01);
            t += 0.01;
        }
        return t;
    }
};

} // namespace

TEST(OntheBallLogic, InitPlacesTheBeeAndReadsLettersAndSounds) {
    Bee b;
    // Has to come before SetSounds, whose Init collects the letters.
    b.contain->GetChild(3)->SetActive(false);
    b.SetSounds(R"([{"StartingLetterIndex": 0, "LetterCount": 1}, {"StartingLetterIndex": 1, "LetterCount": 2}])");
    ExpectNear(b.tween->Owner()->GetTransform()->Position(), {0, 0, 0});
    ExpectNear(b.body->GetTransform()->LocalPosition(), {0, 0, 1.26f});
    EXPECT_EQ(b.logic->Letters().size(), 3u) << "an inactive letter is not part of the word";
    ASSERT_EQ(b.logic->Sounds().size(), 2u);
    EXPECT_EQ(b.logic->Sounds()[1].StartingLetterIndex, 1);
    EXPECT_EQ(b.logic->Sounds()[1].LetterCount, 2);
    EXPECT_NEAR(b.logic->LetterSpacing(), kSpacing, 1e-5);
    // Letter 2 is at local x -1 + 2.4 = 1.4; the expected bee point lies 5.8 further, at 7.2, with
    // the letter's own y.
    ExpectNear(b.logic->BeePoint(2), {-1 + 2 * kSpacing + 5.8f, 0.5f, 0});
}

TEST(OntheBallLogic, SoundsHighlightTheirLettersAndFlyFromTheFirstLetter) {
    Bee b;
    b.SetSounds(R"([{"StartingLetterIndex": 0, "LetterCount": 1}, {"StartingLetterIndex": 1, "LetterCount": 2}])");
    b.w.Steps(2);
    const Vector3 before = b.BeeAt();

    // One letter: lit at once, the bee stays, and the scene hears right away.
    b.iterator->Next();
    b.logic->GoToNextSound();
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(b.Lit(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(b.ShownLine(), -1);
    b.w.Steps(30);
    ExpectNear(b.BeeAt(), before, "no move");

    // At 1 with 2 letters: letters 0 to 2 lit, a flight from letter 0 to letter 2 over underline 2.
    b.iterator->Next();
    b.logic->GoToNextSound();
    // Start 1 plus count 2 makes 3 lit letters, and 1 + 2 - 1 = 2 is the index of both the last
    // letter and the underline. Completion waits for the landing, so the counter stays at 1 until
    // the world is stepped.
    EXPECT_EQ(b.Lit(), (std::vector<bool>{true, true, true, false}));
    ExpectNear(b.tween->startPoint, b.logic->BeePoint(0));
    ExpectNear(b.tween->endPoint, b.logic->BeePoint(2));
    EXPECT_EQ(b.ShownLine(), 2);
    EXPECT_EQ(b.completed, 1);
    b.StepUntilCompleted(2);
    ExpectNear(b.BeeAt(), b.logic->BeePoint(2));
    EXPECT_EQ(b.completed, 2);
}

TEST(OntheBallLogic, QueuedMovesRunInOrderWithAPauseAndOneCompletion) {
    Bee b;
    b.SetSounds("[]");
    b.logic->WordEntryTween();
    b.logic->SlowWordBuzzTween();
    // The entry takes off at once and no longer counts as pending; the slow flight waits behind
    // it.
    EXPECT_EQ(b.logic->PendingMoves(), 1);
    EXPECT_EQ(b.ShownLine(), -1) << "the entry shows no line";

    // 52 steps of 0.01 s cover the 0.5 s tween with a little to spare. The next 25 leave the
    // second move waiting and 8 more release it, which puts the pause at roughly 0.3 s.
    b.w.Steps(int(kTweenTime / 0.01) + 2, 0.01); // the entry has ended
    ExpectNear(b.BeeAt(), b.logic->BeePoint(0));
    b.w.Steps(25, 0.01);
    EXPECT_EQ(b.logic->PendingMoves(), 1) << "0.25 s after the first move the second still waits";
    ExpectNear(b.BeeAt(), b.logic->BeePoint(0));
    b.w.Steps(8, 0.01);
    EXPECT_EQ(b.logic->PendingMoves(), 0);
    EXPECT_EQ(b.ShownLine(), 3) << "the slow flight shows the line under all four letters";
    // The entry has landed, but another move followed it, so nothing is raised yet; the single
    // completion comes when the queue has run out.
    EXPECT_EQ(b.completed, 0);

    b.StepUntilCompleted(1);
    ExpectNear(b.BeeAt(), b.logic->BeePoint(3));
    b.w.Steps(60);
    EXPECT_EQ(b.completed, 1);

    // With the queue empty the flight starts inside the call, so line and lights can be read
    // without a step.
    b.logic->NormalWordBuzzTween();
    EXPECT_EQ(b.ShownLine(), 0);
    EXPECT_EQ(b.Lit(), (std::vector<bool>(4, true)));
}

TEST(OntheBallLogic, UnderlinesAndHighlights) {
    Bee b;
    b.SetSounds("[]");
    // Line k sits halfway between letter 0 and letter k and drops by 0.1 per index: for k = 2 the
    // offset is (1.2, -0.2), which puts it at (0.2, 0.3, 0).
    for (int k : {1, 2, 3}) {
        b.logic->ShowLine(k);
        EXPECT_EQ(b.ShownLine(), k);
        ExpectNear(b.lines[static_cast<std::size_t>(k)]->GetTransform()->LocalPosition(),
                   b.Letter(0) + Vector3{kSpacing * static_cast<float>(k) * 0.5f, -0.1f * static_cast<float>(k), 0}, "line " + std::to_string(k));
    }
    b.logic->ShowLine(-1);
    EXPECT_EQ(b.ShownLine(), -1);
    b.logic->ShowLine(0);
    b.logic->ClearLines();
    EXPECT_EQ(b.ShownLine(), -1);

    // The argument is a count from the first letter, not an index.
    b.logic->Highlight(2);
    EXPECT_EQ(b.Lit(), (std::vector<bool>{true, true, false, false}));
    b.logic->HighlightAll();
    EXPECT_EQ(b.Lit(), (std::vector<bool>(4, true)));
    b.logic->ClearHighlight();
    EXPECT_EQ(b.Lit(), (std::vector<bool>(4, false)));
}

TEST(OntheBallLogic, TheStraightLineIsFittedUnderTheWord) {
    Bee b({1, 1, 2});
    b.SetSounds("[]");
    auto* line = b.lines[0]->GetTransform();
    // The line is moved off zero and the letters are lit beforehand, so that both resets show.
    line->SetLocalPosition({1, 0.5f, 0});
    b.logic->Highlight(3);
    b.logic->PrepareForNewWord();
    // Half of 1 + 1 + 2, and two gaps of 0.75; drawn 2 wide at x scale 2.
    EXPECT_NEAR(line->LocalScale().x, 2 * (2 + 1.5) / 2, 1e-4);
    ExpectNear(line->LocalPosition(), {0, 0, 0});
    EXPECT_EQ(b.Lit(), (std::vector<bool>(3, false)));

    // A line drawn 0 wide keeps its scale.
    line->SetLocalScale({0, 1, 1});
    b.logic->PrepareForNewWord();
    // Scaling by wanted over drawn width would divide by zero here, so the old scale stays. The
    // warning count of 1 also shows that the first fit gave none.
    EXPECT_EQ(line->LocalScale().x, 0);
    EXPECT_EQ(b.w.CountLog(engine::LogType::Warning, "no drawn width"), 1);
}

TEST(OntheBallLogic, TheBeeSentToTheWordStartNeedsNoFlightBack) {
    Bee b;
    b.SetSounds("[]");
    b.logic->SendBuzzToWordStart();
    EXPECT_EQ(b.completed, 0) << "the jump raises nothing";
    ExpectNear(b.BeeAt(), b.logic->BeePoint(0));
    ExpectNear(b.tween->startPoint, b.logic->BeePoint(0));
    // The bee already stands at the start, so the move completes inside the call and queues
    // nothing. The event still has to come, or a scene waiting for it would stop.
    b.logic->TweenBuzzToWordStart();
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(b.logic->PendingMoves(), 0);

    // From elsewhere it flies back, with the letters unlit.
    b.logic->HighlightAll();
    b.tween->Owner()->GetTransform()->SetLocalPosition({2, 2, 0});
    b.logic->TweenBuzzToWordStart();
    // The letters go dark at take-off, while the completion waits for the landing.
    EXPECT_EQ(b.Lit(), (std::vector<bool>(4, false)));
    EXPECT_EQ(b.completed, 1);
    b.StepUntilCompleted(2);
    ExpectNear(b.BeeAt(), b.logic->BeePoint(0));
}

TEST(OntheBallLogic, ThinWordsAndMissingPiecesNeverLeaveTheSceneWaiting) {
    {
        SCOPED_TRACE("a one-letter word");
        Bee b({1});
        b.SetSounds(R"([{"StartingLetterIndex": 0, "LetterCount": 1}])");
        // A single letter has no neighbour to measure, so the spacing is 0, and its line index is
        // 1 - 1 = 0. The flight from the letter to itself still has to complete.
        EXPECT_EQ(b.logic->LetterSpacing(), 0);
        b.logic->SlowWordBuzzTween();
        EXPECT_EQ(b.ShownLine(), 0);
        b.StepUntilCompleted(1);
        ExpectNear(b.BeeAt(), b.logic->BeePoint(0));
    }
    {
        SCOPED_TRACE("no letters: every move is done at once, with one error each");
        Bee b(std::vector<float>{});
        b.SetSounds(R"([{"StartingLetterIndex": 0, "LetterCount": 2}])");
        // Gives GoToNextSound a current sound, so that its error is about the letters and not
        // about the iterator.
        b.iterator->Next();
        b.logic->WordEntryTween();
        b.logic->GoToNextSound();
        b.logic->SlowWordBuzzTween();
        b.logic->NormalWordBuzzTween();
        b.logic->TweenBuzzToWordStart();
        EXPECT_EQ(b.completed, 5);
        EXPECT_EQ(b.w.CountLog(engine::LogType::Error, "no letters"), 5);
    }
    {
        SCOPED_TRACE("a missing underline and a sound past the word");
        Bee b({1, 1, 1}, 2);
        b.SetSounds(R"([{"StartingLetterIndex": 1, "LetterCount": 4}])");
        b.iterator->Next();
        b.logic->GoToNextSound();
        EXPECT_EQ(b.ShownLine(), -1);
        EXPECT_EQ(b.w.CountLog(engine::LogType::Warning, "no underline 4"), 1);
        EXPECT_EQ(b.w.CountLog(engine::LogType::Warning, "past the word"), 1);
        ExpectNear(b.tween->endPoint, b.logic->BeePoint(2));
        b.StepUntilCompleted(1);
        EXPECT_EQ(b.completed, 1);
    }
    {
        SCOPED_TRACE("the iterator past the last sound");
        Bee b;
        b.SetSounds(R"([{"StartingLetterIndex": 0, "LetterCount": 2}])");
        b.iterator->Next();
        b.iterator->Next();
        // The second Next has left the only sound behind, so the move reports an error and
        // completes at once instead of flying.
        b.logic->GoToNextSound();
        EXPECT_EQ(b.completed, 1);
        EXPECT_EQ(b.w.CountLog(engine::LogType::Error, "no current sound"), 1);
    }
}

TEST(OntheBallLogic, AnotherInitDoesNotDoubleTheCompletion) {
    Bee b;
    b.SetSounds("[]");
    // SetSounds has run Init once already, so these make three. A listener added anew by each run
    // would push the count above 1, and the 60 extra steps give a late event time to arrive.
    b.logic->Init();
    b.logic->Init();
    b.logic->WordEntryTween();
    b.StepUntilCompleted(1);
    b.w.Steps(60);
    EXPECT_EQ(b.completed, 1);
}
