// The opposites character on a small scene made in code: the word map, the listen list, matching what was
// heard and the trigger it plays; the copy of the sample balloon template.
#include "activities/animatedopposites/AnimatedOpposites.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include "activities/TriggerController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Only the two words, the listen list and the match events are wired here. Tests that need an
// animator or a template set those fields themselves. The heard value is not attached to the
// logic; it is passed to MatchResult.
struct Scene {
    testing_support::TestWorld w;
    AnimatedOpposites* logic = nullptr;
    ZestLib::StringValue* heard = nullptr;
    int failed = 0, succeeded = 0;

    Scene() {
        logic = w.Create("Logic")->AddComponent<AnimatedOpposites>();
        logic->targetStringValueA = w.Create("A")->AddComponent<ZestLib::StringValue>();
        logic->targetStringValueB = w.Create("B")->AddComponent<ZestLib::StringValue>();
        logic->freeSpeechTargets = w.Create("Listen")->AddComponent<ZestLib::ListValue>();
        heard = w.Create("Heard")->AddComponent<ZestLib::StringValue>();
        // The listeners capture this Scene's address, so a Scene must stay where it was
        // constructed.
        logic->onMatchFailed.AddListener(logic, [this] { ++failed; });
        logic->onMatchSucceed.AddListener(logic, [this] { ++succeeded; });
    }
    // Both values are set before the cache calls, which read them. A is cached before B, and the
    // listen list comes out in that order.
    void Words(const std::string& a, const std::string& b) {
        logic->targetStringValueA->SetValue(a);
        logic->targetStringValueB->SetValue(b);
        logic->CacheTargetStringValueA();
        logic->CacheTargetStringValueB();
    }
};

} // namespace

// The triggers are crossed: hearing word A, "big", selects trigger "B", and hearing word B,
// "small", selects "A". Case is ignored in the match.
TEST(AnimatedOpposites, WordAPlaysTriggerBAndWordBPlaysTriggerA) {
    Scene s;
    s.Words("big", "small");
    EXPECT_EQ(s.logic->freeSpeechTargets->GetStrings(), (std::vector<std::string>{"big", "small"}));
    struct Case {
        std::optional<std::string> heard;
        // Zero also picks the expected counts below: one success for a nonzero trigger, one
        // failure for zero.
        int trigger; // 0: no match
    };
    const int a = engine::StringToHash("A"), b = engine::StringToHash("B");
    for (const Case& c : {Case{"Big", b}, Case{"SMALL", a}, Case{"tall", 0}, Case{"", 0}, Case{std::nullopt, 0}}) {
        // A new Scene for each case starts the counters at zero and leaves no trigger from the
        // match before.
        Scene t;
        t.Words("big", "small");
        // The field is optional: nullopt means no string at all, which differs from the empty
        // string, though both must fail to match.
        t.heard->value = c.heard;
        t.logic->MatchResult(t.heard);
        SCOPED_TRACE(c.heard.value_or("(none)"));
        EXPECT_EQ(t.logic->CurrentTrigger(), c.trigger);
        EXPECT_EQ(t.succeeded, c.trigger ? 1 : 0);
        EXPECT_EQ(t.failed, c.trigger ? 0 : 1);
    }
    s.logic->MatchResult(nullptr);
    EXPECT_EQ(s.failed, 1) << "no value to read is a failed match";
}

// "BIG" is the same key as the cached "big", so the list keeps its old spelling and place while
// the trigger for that word changes from "B" to "A". "small" stays listed although word B no
// longer holds it.
TEST(AnimatedOpposites, ARecachedWordTakesTheNewTriggerInItsOldPlace) {
    Scene s;
    s.Words("big", "small");
    s.logic->targetStringValueB->SetValue("BIG");
    s.logic->CacheTargetStringValueB();
    EXPECT_EQ(s.logic->freeSpeechTargets->GetStrings(), (std::vector<std::string>{"big", "small"}));
    s.heard->SetValue("big");
    s.logic->MatchResult(s.heard);
    EXPECT_EQ(s.logic->CurrentTrigger(), engine::StringToHash("A"));
}

TEST(AnimatedOpposites, PlayCurrentAnimatorSetsTheMatchedTrigger) {
    Scene s;
    auto* animator = s.w.Create("Character")->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(activities_test::TriggerController({"A", "B"}));
    s.logic->currentAnimator = animator;
    // With no match made yet, this call must leave both triggers unset.
    s.logic->PlayCurrentAnimator();
    EXPECT_FALSE(animator->GetBool("A") || animator->GetBool("B")) << "nothing before a match";
    s.Words("big", "small");
    s.heard->SetValue("Big");
    s.logic->MatchResult(s.heard);
    s.logic->PlayCurrentAnimator();
    EXPECT_TRUE(animator->GetBool("B"));
    EXPECT_FALSE(animator->GetBool("A"));
}

TEST(AnimatedOpposites, SpawnTemplateCopiesTheBalloonAndSwitchesOnItsNamedParts) {
    Scene s;
    s.logic->TemplateSource = s.w.Create("Template")->AddComponent<ZestLib::TemplateValue>();
    s.logic->AnimationTargets = s.w.Create("Parts")->AddComponent<ZestLib::ListValue>();
    // "String" is given by its bare name although it sits under Body in the template. "NoSuchPart"
    // matches nothing and must be passed over without an error, which the log count at the end
    // checks.
    s.logic->AnimationTargets->SetFromStringList({"String", "NoSuchPart"});
    s.logic->TemplateSource->resource = "AnimatedOpposites/Balloon";
    s.logic->SpawnTemplate();
    ASSERT_NE(s.logic->template_.Get(), nullptr);
    EXPECT_EQ(s.logic->template_->GetTransform()->Parent(), s.logic->Owner()->GetTransform());
    ASSERT_NE(s.logic->currentAnimator.Get(), nullptr);
    auto* part = s.logic->template_->Find("Body/String");
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->ActiveSelf());
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
}

TEST(AnimatedOpposites, AMissingTemplateLogsAnErrorAndCopiesNothing) {
    // Two failures in one Scene: first no TemplateSource at all, then a source naming a resource
    // that does not exist. Together they must log at least two errors and leave no child behind.
    Scene s;
    s.logic->SpawnTemplate();
    s.logic->TemplateSource = s.w.Create("Template")->AddComponent<ZestLib::TemplateValue>();
    s.logic->TemplateSource->resource = "AnimatedOpposites/NoSuchTemplate";
    s.logic->SpawnTemplate();
    EXPECT_EQ(s.logic->template_.Get(), nullptr);
    EXPECT_EQ(s.logic->Owner()->GetTransform()->ChildCount(), 0);
    EXPECT_GE(s.w.CountLog(engine::LogType::Error, "AnimatedOpposites"), 2);
}
