// Still opposites on a small scene made in code: targets numbered across the objects added, the first
// picture of a word kept, the words as the listen list, and the picture of the word heard.
#include "activities/stillsopposites/StillsOppositesLogic.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/SceneObject.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Scene {
    testing_support::TestWorld w;
    StillsOppositesLogic* logic = nullptr;
    int met = 0, notMet = 0;

    Scene() {
        logic = w.Create("Logic")->AddComponent<StillsOppositesLogic>();
        logic->MetTargetWordsEvent.AddListener(logic, [this] { ++met; });
        logic->NotMetTargetWordsEvent.AddListener(logic, [this] { ++notMet; });
    }
    /// An object with one child per target, numbered from `first` as the template numbers them.
    engine::SceneObject* Targets(int first, std::vector<std::pair<std::string, std::string>> wordsAndPictures) {
        auto* o = w.Create("Page " + std::to_string(first));
        for (std::size_t i = 0; i < wordsAndPictures.size(); ++i) {
            auto* t = w.Create("Target" + std::to_string(first + static_cast<int>(i)), o);
            w.Create("targetWord", t)->AddComponent<ZestLib::StringValue>()->SetValue(wordsAndPictures[i].first);
            w.Create("TargetImage", t)->AddComponent<ZestLib::ImageValue>()->resource = wordsAndPictures[i].second;
        }
        return o;
    }
    ZestLib::ListValue* Heard(std::vector<std::string> phrases) {
        auto* list = w.Create("Heard")->AddComponent<ZestLib::ListValue>();
        list->SetFromStringList(std::move(phrases));
        return list;
    }
};

} // namespace

TEST(StillsOppositesLogic, TargetsAreNumberedAcrossObjectsAndARepeatedWordKeepsItsFirstPicture) {
    Scene s;
    s.logic->AddCurrTarget(s.Targets(0, {{"hot", "StillsOpposites_hot"}, {"cold", "StillsOpposites_cold"}}));
    s.logic->AddCurrTarget(s.Targets(2, {{"Hot", "Card_cat"}, {"sad", "StillsOpposites_sad"}}));
    // A page numbered as if first: its children are looked up as Target4 and Target5, so it adds nothing.
    s.logic->AddCurrTarget(s.Targets(0, {{"happy", "Face_grin"}, {"big", "Card_dog"}}));
    EXPECT_EQ(s.logic->TargetNumber(), 6);
    std::vector<std::string> words;
    for (const auto& [word, image] : s.logic->Targets()) words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::string>{"hot", "cold", "sad"}));
    EXPECT_EQ(s.logic->Targets()[0].second->resource, "StillsOpposites_hot");

    auto* listen = s.w.Create("Listen")->AddComponent<ZestLib::ListValue>();
    s.logic->PopulateFreeSpeechArgs(listen);
    EXPECT_EQ(listen->GetStrings(), (std::vector<std::string>{"hot", "cold", "sad"}));
}

TEST(StillsOppositesLogic, TheFirstHeardWordOfTheTargetsShowsItsPicture) {
    struct Case {
        std::vector<std::string> heard;
        const char* picture; // null: not met
    };
    for (const Case& c : {Case{{"tall", "COLD", "hot"}, "StillsOpposites_cold"}, Case{{"hot"}, "StillsOpposites_hot"}, Case{{"tall"}, nullptr}, Case{{}, nullptr}}) {
        Scene s;
        s.logic->AddCurrTarget(s.Targets(0, {{"hot", "StillsOpposites_hot"}, {"cold", "StillsOpposites_cold"}}));
        s.logic->MatchTarget(s.Heard(c.heard));
        SCOPED_TRACE(c.picture ? c.picture : "none");
        EXPECT_EQ(s.met, c.picture ? 1 : 0);
        EXPECT_EQ(s.notMet, c.picture ? 0 : 1);
        if (!c.picture) continue;
        ASSERT_NE(s.logic->MatchedImageValueSprite, nullptr);
        for (const auto& [word, image] : s.logic->Targets())
            if (image->resource == c.picture) {
                EXPECT_EQ(s.logic->MatchedImageValueSprite, image->sprite());
            }
    }
}
