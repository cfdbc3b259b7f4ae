// Lists: reconciling loads, item names; the iterator's walks and random passes; the randomiser;
// resource values with their missing-asset fallbacks.
#include "foundation/toasts/Toast.h"
#include "foundation/values/AddressableValues.h"
#include "foundation/values/FloatValue.h"
#include "foundation/values/IntValue.h"
#include "foundation/values/ListIterator.h"
#include "foundation/values/Randomizer.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace ZestLib;
using testing_support::TestWorld;

namespace {

Json J(const char* text) { return Json::parse(text); }

// The cast is unchecked, so the JSON must be an array; any other token would make Create return a
// different kind. The default name matters to the tests that look at item names.
ListValue* MakeList(const char* json, std::string name = "Cards") {
    return static_cast<ListValue*>(ValueBase::Create(J(json), true, std::move(name)));
}

std::vector<std::string> ChildNames(const engine::SceneObject* o) {
    std::vector<std::string> names;
    for (auto& c : o->Children()) names.push_back(c->Name());
    return names;
}

} // namespace

TEST(ValueList, ReloadKeepsMatchingItemsAndMovesThem) {
    TestWorld w;
    ListValue* list = MakeList("[2, 3]");
    // Refs show later whether each item's object still lives; raw pointers could not be tested
    // after destruction.
    engine::Ref<ValueBase> two(list->Items()[0]);
    engine::Ref<ValueBase> three(list->Items()[1]);
    // 2 is found again and moves from index 0 to 1, 1 gets a new item in front of it, and 3 has no
    // match and is dropped.
    list->Load(J("[1, 2]"), true);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items()[1], two.Get());
    EXPECT_EQ(static_cast<IntValue*>(list->Items()[0])->value, 1);
    EXPECT_EQ(list->Save(), J("[1, 2]"));
    // The list shows the new content at once; whether the dropped item's object is destroyed is
    // checked only after a frame.
    w.Step();
    EXPECT_FALSE(three);
    EXPECT_TRUE(two);
}

TEST(ValueList, ItemsAreNamedAfterTheListsSingular) {
    TestWorld w;
    ListValue* list = MakeList("[\"a\", \"b\"]");
    EXPECT_EQ(ChildNames(list->Owner()), (std::vector<std::string>{"Card0", "Card1"}));
    // New names skip the ones still taken while the load runs.
    list->Load(J("[\"x\", \"b\", \"y\"]"), true);
    // "b" matches and keeps Card1. "x" cannot take Card0, still held by the outgoing "a", so it
    // gets Card2, and "y" gets Card3.
    EXPECT_EQ(ChildNames(list->Owner()), (std::vector<std::string>{"Card2", "Card1", "Card3"}));
    EXPECT_EQ(list->Save(), J("[\"x\", \"b\", \"y\"]"));
    EXPECT_EQ(ChildNames(MakeList("[1]", "")->Owner()), (std::vector<std::string>{"Item0"}));

    // This path names items "item" plus index from 0, whatever the list is called.
    list->SetFromStringList({"p", "q", "r"});
    EXPECT_EQ(ChildNames(list->Owner()), (std::vector<std::string>{"item0", "item1", "item2"}));
    EXPECT_EQ(list->GetStrings(), (std::vector<std::string>{"p", "q", "r"}));
}

TEST(ValueList, NonArraysAndInactiveLists) {
    TestWorld w;
    ListValue* list = MakeList("[1, 2]");
    // A token that is not an array empties the list instead of leaving the old items.
    list->Load(J("{}"), true);
    EXPECT_EQ(list->Owner()->ChildCount(), 0);

    ListValue* hidden = MakeList("[1, 2]");
    // An inactive list counts and saves as empty though its two children still exist. The load
    // below therefore finds nothing to reuse and adds a third child.
    hidden->Owner()->SetActive(false);
    EXPECT_EQ(hidden->Count(), 0);
    EXPECT_EQ(hidden->Save(), J("[]"));
    hidden->Load(J("[1]"), true);
    EXPECT_EQ(hidden->Owner()->ChildCount(), 3);
}

// The list holds index + 10 at each place, so a value in the outlet tells which item the iterator
// wrote there.
class Iteration : public ::testing::Test {
protected:
    TestWorld w;
    ListValue* list = nullptr;
    ListIterator* it = nullptr;
    IntValue* outlet = nullptr;
    void SetUp() override {
        list = MakeList("[10, 11, 12]");
        outlet = w.Create("outlet")->AddComponent<IntValue>();
        it = w.Create("it")->AddComponent<ListIterator>();
        it->list = list;
        it->valueOutlet = outlet;
    }
    // Folds "no current item" into -1, so a whole walk compares as one list of numbers. The cases
    // expect -1 both past an end and right after Restart.
    int At() { return it->IsFinished() ? -1 : it->Index(); }
};

TEST_F(Iteration, StepsInOrderWithAndWithoutLoop) {
    // With loop, Next from 2 goes to 0 and Prior from 0 goes to 2. Without it, either step leaves
    // the list and gives -1, and a further Prior stays there.
    struct Case {
        bool loop;
        std::vector<char> moves; // n: Next, p: Prior, r: Restart
        std::vector<int> indices;
    } cases[] = {
        {false, {'n', 'n', 'n', 'n'}, {0, 1, 2, -1}},
        {true, {'n', 'n', 'n', 'n'}, {0, 1, 2, 0}},
        {true, {'n', 'p'}, {0, 2}},
        {false, {'n', 'p', 'p'}, {0, -1, -1}},
        {false, {'n', 'n', 'r', 'n'}, {0, 1, -1, 0}},
    };
    for (const auto& c : cases) {
        it->loop = c.loop;
        // Clears the position left by the case before; the first Next then lands on index 0.
        it->Restart();
        std::vector<int> seen;
        for (char m : c.moves) {
            if (m == 'n') it->Next();
            if (m == 'p') it->Prior();
            if (m == 'r') it->Restart();
            seen.push_back(At());
        }
        EXPECT_EQ(seen, c.indices) << "loop " << c.loop;
    }
    it->loop = false;
    it->Restart();
    it->Next();
    it->Next();
    EXPECT_EQ(outlet->value, 11);
    EXPECT_EQ(it->Current(), list->Items()[1]);
}

TEST_F(Iteration, RandomPassesVisitEachItemOnceThenFinish) {
    // The seed makes a run repeatable, but the checks hold for any order, since the indices are
    // sorted before they are compared.
    engine::Random::InitState(7);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        it->Random();
        seen.push_back(it->Index());
        EXPECT_EQ(outlet->value, 10 + it->Index());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    // Drawing the last item does not finish the pass, as that item is still current. The fourth
    // call finds nothing left and finishes it.
    EXPECT_FALSE(it->IsFinished());
    it->Random();
    EXPECT_TRUE(it->IsFinished());
    EXPECT_EQ(it->Current(), nullptr);
}

TEST(ValueIterator, ASelectorKeepsOneSelectedObject) {
    TestWorld w;
    ListValue* list = MakeList(R"([{"word": "cat"}, {"word": "dog"}])");
    auto* it = w.Create("it")->AddComponent<ListIterator>();
    it->list = list;
    // With a selector, Current gives a separate object named "Selected" that holds the item's
    // "word" value, not the list item itself.
    it->selector = "word";
    it->Next();
    ValueBase* first = it->Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner()->Name(), "Selected");
    EXPECT_EQ(first->Save(), J("\"cat\""));
    EXPECT_EQ(it->Current(), first);
    EXPECT_EQ(it->CurrentValue(), J("\"cat\""));
    // Taken once the selected object exists, so an equal count after five more calls proves that
    // Current reuses it.
    const auto roots = w->ActiveScene()->RootCount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(it->Current(), first);
    EXPECT_EQ(w->ActiveScene()->RootCount(), roots);

    // The item changes under the iterator without a step; Current must notice and give "cow"
    // instead of the text it held.
    static_cast<TupleValue*>(list->Items()[0])->Load(J(R"({"word": "cow"})"), false);
    ValueBase* changed = it->Current();
    EXPECT_EQ(changed->Save(), J("\"cow\""));
    it->Next();
    EXPECT_EQ(it->Current()->Save(), J("\"dog\""));
    // Lets a frame pass before counting, so that selected objects which have been replaced are
    // gone from the scene.
    w.Step();
    EXPECT_EQ(w->ActiveScene()->RootCount(), roots);
}

TEST(ValueRandomizer, BoundsTruncateAndNeverMisbehave) {
    TestWorld w;
    engine::Random::InitState(3);
    auto* o = w.Create("r");
    auto* value = o->AddComponent<IntValue>();
    // No target is assigned here, so Randomize works on the IntValue of the same object. Setting
    // r->value further down sends the result to another one.
    auto* r = o->AddComponent<Randomizer>();
    // For an IntValue the bounds are cut toward zero and the upper one is left out: 1.5..3.9
    // becomes 1..3 and gives 1 or 2. Bounds that meet, as in 2.0..2.7, give that number. Reversed
    // bounds are swapped, so 5..2 gives 2 to 4, and -1.5 becomes -1.
    struct Case {
        float min, max;
        std::vector<int> allowed;
    } cases[] = {{1.5f, 3.9f, {1, 2}}, {2.0f, 2.7f, {2}}, {5.0f, 2.0f, {2, 3, 4}}, {-1.5f, 1.0f, {-1, 0}}};
    for (const auto& c : cases) {
        r->minValue = c.min;
        r->maxValue = c.max;
        // Twenty draws check that nothing falls outside the set, not that each allowed number
        // turns up.
        for (int i = 0; i < 20; ++i) {
            r->Randomize();
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), value->value), c.allowed.end()) << c.min << ".." << c.max;
        }
    }
    auto* f = w.Create("f")->AddComponent<FloatValue>();
    r->value = f;
    r->minValue = 0.25f;
    r->maxValue = 0.5f;
    // A FloatValue target keeps the fractions; cut to whole numbers, these bounds would both be 0.
    r->Randomize();
    EXPECT_GE(f->value, 0.25f);
    EXPECT_LE(f->value, 0.5f);
}

TEST(ValueResource, AMissingSpriteToastsOnceAndFallsBack) {
    TestWorld w;
    // With lazyLoad false the load happens inside Create, so the error and the toast are there as
    // soon as it returns.
    auto* image = static_cast<ImageValue*>(
        ValueBase::Create(J(R"({"$type": "ZestLib.ImageValue", "resource": "no_such_apple", "lazyLoad": false})"), true, "Picture"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_TRUE(image->UsedBackUpResource());
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Missing ImageValue 'no_such_apple'.: ~/Picture"), 1);
    // A second failed load falls back again but must not add a second toast.
    image->Load();
    EXPECT_EQ(w->FindObjectsOfType<Toast>().size(), 1u);
    // The fallback sprite does not make the value valid; the error names the resource that was
    // asked for.
    EXPECT_FALSE(image->IsValid("unit 1"));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Invalid Sprite (no_such_apple) at unit 1. ~/Picture"), 1);
    // The requested name is saved, not that of the fallback, so saving never makes the replacement
    // permanent.
    EXPECT_EQ(image->Save(), J(R"({"$type": "ZestLib.ImageValue", "resource": "no_such_apple", "lazyLoad": false})"));
}

TEST(ValueResource, AClipThatFailsToDecodeIsNotReportedAsMissing) {
    TestWorld w;
    engine::Folders::SetContent(w.TempFolder() / "content");
    ASSERT_TRUE(engine::Files::MakeFolder(engine::Folders::Content() / "Resources"));
    // The file exists under the name "Garbled" but holds no sound, so the load gets as far as
    // decoding. That gives two errors, one on the decoding and one from the value, and neither a
    // "Missing" error nor a toast.
    ASSERT_TRUE(engine::Files::WriteText(engine::Folders::Content() / "Resources" / "Garbled.wav", "RIFF, but not really"));
    auto* audio = static_cast<AudioValue*>(
        ValueBase::Create(J(R"({"$type": "ZestLib.AudioValue", "resource": "Garbled", "lazyLoad": false})"), true, "Sound"));
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "could not be decoded"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Unreadable AudioValue 'Garbled'"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Missing"), 0);
    EXPECT_TRUE(w->FindObjectsOfType<Toast>().empty());
}

TEST(ValueResource, LazyLoadsWaitAndEmptyNamesAreQuiet) {
    TestWorld w;
    auto* audio = static_cast<AudioValue*>(
        ValueBase::Create(J(R"({"$type": "ZestLib.AudioValue", "resource": "MissingAudio_slug", "lazyLoad": true})"), true, "Sound"));
    // Creating a lazy value loads nothing; the clip appears only after Load.
    EXPECT_EQ(audio->clip(), nullptr);
    audio->Load();
    ASSERT_NE(audio->clip(), nullptr);
    // The resource was found under its own name, so it does not count as a fallback.
    EXPECT_FALSE(audio->UsedBackUpResource());
    EXPECT_EQ(audio->Samples().size(), static_cast<std::size_t>(audio->clip()->Samples()));

    // With no resource named there is nothing to miss: no sprite, no error, and IsValid still
    // accepts it here.
    auto* empty = static_cast<ImageValue*>(ValueBase::Create(J(R"({"$type": "ZestLib.ImageValue"})"), true, "None"));
    EXPECT_EQ(empty->sprite(), nullptr);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Missing"), 0);
    EXPECT_TRUE(empty->IsValid("HardCoded picture"));
}

namespace {

// An addressable value whose asset the test sets by hand, so the test decides when loading is
// done. Until then AssetObject gives null.
class LateAsset : public AddressableAssetValueBase {
public:
    std::shared_ptr<int> asset;
    std::shared_ptr<void> AssetObject() const override { return asset; }
    // The cache uses this text with the address, both in its entry lines and as the second
    // argument of GetItem.
    std::string AssetType() const override { return "Number"; }
    bool IsValid(const std::string&) override { return true; }
    Json Save() const override { return Json(address); }

protected:
    void LoadInternal(const Json&, bool) override {}
};

} // namespace

TEST(ValueAddressable, TheCacheFollowsLaterLoads) {
    TestWorld w;
    auto* cache = AddressableCache::Instance();
    auto* late = w.Create("late", cache->Owner())->AddComponent<LateAsset>();
    late->address = "a/b";
    // Rebuilt while the asset is still null, so the entry is listed as "null".
    cache->RebuildCache();
    EXPECT_EQ(cache->cacheEntries, (std::vector<std::string>{"a/b, Number -> null"}));
    late->asset = std::make_shared<int>(7);
    // Announces the asset. The entry is updated by this event alone, with no second RebuildCache.
    late->FireAddressableLoaded();
    EXPECT_EQ(cache->cacheEntries, (std::vector<std::string>{"a/b, Number -> Number"}));
    EXPECT_EQ(cache->GetItem("a/b", "Number"), late->asset);
}
