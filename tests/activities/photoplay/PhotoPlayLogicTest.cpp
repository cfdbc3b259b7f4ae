// Photo Play's controller on cards made in code: picking, the clickable cards and the fade-in.
#include "activities/photoplay/PhotoPlayLogic.h"

#include "behaviours/tweens/TweenToPoint.h"
#include "scripting/conditions/Task.h"
#include "widgets/clickables/Clickable.h"

#include "engine/animation/Animator.h"
#include "engine/image/Sprite.h"
#include "engine/resources/Resources.h"

#include "activities/TriggerController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::SceneObject;

namespace {

// Sets up PhotoPlayLogic with a card root and cards built on demand. The world is declared first
// because members are initialised in order of declaration, and the logic and the root are both
// created in it. The animators of the cards share one controller.
struct Cards {
    testing_support::TestWorld w;
    PhotoPlayLogic* logic = w.Create("Logic")->AddComponent<PhotoPlayLogic>();
    SceneObject* root = w.Create("Cards");
    std::shared_ptr<const engine::AnimatorController> triggers = activities_test::TriggerController({"FadeIn"});

    Cards() { logic->cardRoot.Reset(root->GetTransform()); }
    // Without parts a card still has its Clickable and Task but no Look child, and so neither
    // tween nor animator.
    SceneObject* Card(const char* name, bool withParts = true) {
        SceneObject* card = w.Create(name, root);
        // The tween's start points are worked out from this position, so the numbers expected in
        // the picking test depend on it.
        card->GetTransform()->SetPosition({1, 2, 3});
        card->AddComponent<ZestLib::Clickable>();
        card->AddComponent<Task>();
        if (withParts) {
            SceneObject* look = w.Create("Look", card);
            look->AddComponent<Tessel::Tidbits::TweenToPoint>();
            look->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(triggers);
        }
        return card;
    }
    static Tessel::Tidbits::TweenToPoint* Tween(SceneObject* card) { return card->GetComponentInChildren<Tessel::Tidbits::TweenToPoint>(); }
};

} // namespace

// Both calls take the start point from the card's own place and shift only its depth: z 3 becomes
// 2.9 when picked and 3.1 when fading in, not 2.9 plus 0.1.
TEST(PhotoPlayLogic, PickingACardMovesItsTweenAndFadingInBringsItBack) {
    Cards c;
    SceneObject* card = c.Card("Cat");
    int selected = 0;
    c.logic->onSelectItem.AddListener([&] { ++selected; });
    c.logic->Select(card->GetTransform());
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(c.logic->currentSelected.Get(), card->GetTransform());
    EXPECT_EQ(Cards::Tween(card)->startPoint, engine::Vector3(1, 2, 2.9f));
    c.logic->FadeInLastCard();
    EXPECT_EQ(Cards::Tween(card)->startPoint, engine::Vector3(1, 2, 3.1f));
    EXPECT_TRUE(card->GetComponentInChildren<engine::Animator>()->GetBool("FadeIn"));

    // A card lacking its parts is still selected and still raises the event. Over Select and
    // FadeInLastCard together the missing tween is reported twice, the missing animator once.
    SceneObject* bare = c.Card("Bare", false);
    c.logic->Select(bare->GetTransform());
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(c.logic->currentSelected.Get(), bare->GetTransform());
    c.logic->FadeInLastCard();
    EXPECT_EQ(c.w.CountLog(engine::LogType::Error, "\"Bare\" has no tween"), 2);
    EXPECT_EQ(c.w.CountLog(engine::LogType::Error, "\"Bare\" has no animator"), 1);
}

TEST(PhotoPlayLogic, OnlyCardsWithTasksLeftBecomeClickable) {
    Cards c;
    SceneObject* done = c.Card("Done");
    SceneObject* left = c.Card("Left");
    // Completed before SetClickable, so that switching the cards on has to leave this one
    // disabled.
    done->GetComponent<Task>()->SetIsComplete();
    c.logic->SetClickable(true);
    EXPECT_FALSE(done->GetComponent<ZestLib::Clickable>()->Enabled());
    EXPECT_TRUE(left->GetComponent<ZestLib::Clickable>()->Enabled());
    c.logic->SetClickable(false);
    EXPECT_FALSE(left->GetComponent<ZestLib::Clickable>()->Enabled());
}

TEST(PhotoPlayLogic, TheBackgroundIsOneOfThePicturesOrStays) {
    Cards c;
    auto* bg = c.w.Create("Background")->AddComponent<engine::SpriteRenderer>();
    c.logic->bg.Reset(bg);
    // With no pictures to choose from, Init warns once and leaves the renderer's sprite as it was,
    // here null.
    c.logic->Init();
    EXPECT_EQ(bg->GetSprite(), nullptr);
    EXPECT_EQ(c.w.CountLog(engine::LogType::Warning, "no background pictures"), 1);
    auto cat = engine::Resources::Load<engine::Sprite>("Card_cat");
    auto dog = engine::Resources::Load<engine::Sprite>("Card_dog");
    ASSERT_TRUE(cat && dog);
    c.logic->backgroundSprites = {cat, dog};
    bool seen[2] = {false, false};
    // The choice varies between calls, so one draw proves little. If both pictures are equally
    // likely, 40 draws miss one of them with a chance of 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        c.logic->Init();
        ASSERT_TRUE(bg->GetSprite() == cat || bg->GetSprite() == dog);
        // The comparison serves as the index: false is 0 for the cat, true is 1 for the dog. The
        // assertion before it rules out any third sprite being counted as the cat.
        seen[bg->GetSprite() == dog] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}
