// List templates: copies per element kept in step with the list, their receivers and template events.
#include "scripting/templates/TemplateBinding.h"
#include "scripting/templates/TemplateEvent.h"

#include "support/TestWorld.h"
#include "engine/core/Random.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <set>

using engine::SceneObject;
using engine::reflect::Value;
using namespace ZestLib;

namespace templatetest {

class ListOwner : public engine::Behaviour {
public:
    std::vector<std::string> items;
    std::string word;
    std::vector<Value> things;
    int number = 0;
    std::string chosen;
    void Choose(std::string item) { chosen = std::move(item); }
};

class Cell : public engine::Behaviour {
public:
    std::string text;
};

/// Destroys the named object of its copy when it receives its element.
class Breaker : public engine::Behaviour, public ITemplateReceiver {
public:
    std::string victim;
    void ReceiveTemplate(const Value&, const Value&) override {
        if (SceneObject* o = Owner()->Find(victim)) GetWorld()->DestroyImmediate(o);
    }
};

} // namespace templatetest

ZS_REFLECT(templatetest::ListOwner) {
    using L = templatetest::ListOwner;
    type.Base<engine::Behaviour>()
        .Field("items", &L::items)
        .Field("word", &L::word)
        .Field("things", &L::things)
        .Field("number", &L::number)
        .Method("Choose", &L::Choose);
}
ZS_REFLECT(templatetest::Cell) {
    type.Base<engine::Behaviour>().Field("text", &templatetest::Cell::text);
}
ZS_REFLECT(templatetest::Breaker) {
    type.Base<engine::Behaviour>().Field("victim", &templatetest::Breaker::victim);
}

namespace {

using templatetest::Cell;
using templatetest::ListOwner;

class TemplateBindingTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    ListOwner* owner = world.Create("owner")->AddComponent<ListOwner>();
    SceneObject* item = world.Create("Item");
    SceneObject* parent = world.Create("list");
    TemplateBinding* binding = nullptr;
    std::vector<std::string> instantiated, refreshed;

    void SetUp() override {
        // The template: a cell its binding fills with the element, a template event, and an inactive
        // child whose template event must not receive anything.
        auto* cell = item->AddComponent<Cell>();
        auto* fill = item->AddComponent<Binding>();
        fill->sourceMemberName = ".";
        fill->target = cell;
        fill->targetMemberName = "text";
        item->AddComponent<TemplateEvent>()->sourceEventMethod = "Choose";
        SceneObject* inner = world.Create("Inner", item);
        inner->AddComponent<TemplateEvent>();
        inner->SetActive(false);

        binding = parent->AddComponent<TemplateBinding>();
        binding->source = owner;
        binding->sourceMemberName = "items";
        binding->template_ = item;
        binding->Instantiated.Add([this](const Value& e, SceneObject*) { instantiated.push_back(e.ToString()); });
        binding->Refreshed.Add([this](const Value& e, SceneObject*) { refreshed.push_back(e.ToString()); });
    }

    std::vector<SceneObject*> Copies() const {
        std::vector<SceneObject*> out;
        for (const auto& c : parent->Children()) out.push_back(c.get());
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (SceneObject* c : Copies()) out.push_back(c->GetComponent<Cell>() ? c->GetComponent<Cell>()->text : c->Name());
        return out;
    }
    void Show(std::vector<std::string> items) {
        owner->items = std::move(items);
        binding->Refresh();
    }
};

using Strings = std::vector<std::string>;

TEST_F(TemplateBindingTest, CopiesFollowTheList) {
    Show({"A", "B", "C"});
    EXPECT_EQ(Texts(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(instantiated, (Strings{"A", "B", "C"}));
    std::set<std::string> names;
    for (SceneObject* c : Copies()) {
        const std::string& name = c->Name();
        ASSERT_EQ(name.rfind("Item(Clone) - ", 0), 0u) << name;
        const std::string guid = name.substr(14);
        EXPECT_EQ(guid.size(), 36u);
        EXPECT_EQ(guid, engine::Guid::Parse(guid)->ToString()); // lower case, hyphenated
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 3u);
    SceneObject* a = Copies()[0];
    SceneObject* c = Copies()[2];

    Show({"C", "A"});
    EXPECT_EQ(Copies(), (std::vector<SceneObject*>{c, a}));
    EXPECT_EQ(refreshed, (Strings{"C", "A"}));
    EXPECT_EQ(instantiated.size(), 3u);

    Show({"B"});
    EXPECT_EQ(Texts(), (Strings{"B"}));
    EXPECT_EQ(instantiated, (Strings{"A", "B", "C", "B"}));
    world.Step(); // the removed copies go at the end of the frame
    EXPECT_EQ(world->FindObjectsOfType<Cell>().size(), 2u); // the template and B's copy

    // Rebuild gives every element a new copy.
    SceneObject* b = Copies()[0];
    binding->Rebuild();
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_NE(Copies()[0], b);
}

TEST_F(TemplateBindingTest, OrderingOptions) {
    // A repeated element shares its copy, which moves to the later place.
    Show({"A", "B", "A"});
    EXPECT_EQ(Texts(), (Strings{"B", "A"}));

    // Add-only keeps the copies of elements that are gone.
    binding->addOnly = true;
    Show({"A"});
    EXPECT_EQ(Texts(), (Strings{"A", "B"}));
    binding->addOnly = false;

    // Without ordering, kept copies stay where they are and new ones go last or to random places.
    binding->honorOrdering = false;
    Show({"B", "C", "A"});
    EXPECT_EQ(Texts(), (Strings{"A", "B", "C"}));
    binding->randomizeOrder = true;
    engine::Random::InitState(7);
    Show({"A", "B", "C", "D", "E", "F", "G"});
    Strings kept;
    std::set<std::string> all;
    for (const std::string& t : Texts()) {
        all.insert(t);
        if (t == "A" || t == "B" || t == "C") kept.push_back(t);
    }
    EXPECT_EQ(kept, (Strings{"A", "B", "C"}));
    EXPECT_EQ(all.size(), 7u);
}

TEST_F(TemplateBindingTest, CharactersForeignChildrenAndOtherSources) {
    // A stray child stands for no element.
    world.Create("stray", parent);
    Show({"A"});
    EXPECT_EQ(Texts(), (Strings{"A"}));

    // Each letter of a text gets its own copy, new at every refresh. The statement is read again only
    // for a source of another type.
    owner->word = "cat";
    binding->sourceMemberName = "word";
    binding->Refresh();
    EXPECT_EQ(Texts(), (Strings{"A"}));
    binding->source = world.Create("other owner")->AddComponent<Cell>();
    binding->source = owner;
    binding->overrideSource = Value(std::string("cat"));
    binding->sourceMemberName = ".";
    binding->Refresh();
    std::vector<SceneObject*> first = Copies();
    ASSERT_EQ(first.size(), 3u);
    binding->Refresh();
    std::vector<SceneObject*> second = Copies();
    ASSERT_EQ(second.size(), 3u);
    for (SceneObject* s : second) EXPECT_EQ(std::count(first.begin(), first.end(), s), 0);

    // A member that is not a sequence reconciles against an empty list.
    binding->overrideSource = Value(3);
    binding->Refresh();
    EXPECT_TRUE(Copies().empty());

    // Without a template: an error line, and every child goes unless add-only.
    binding->overrideSource = Value::FromObject(owner);
    binding->sourceMemberName = "items";
    Show({"A", "B"});
    binding->template_ = nullptr;
    binding->addOnly = true;
    binding->Refresh();
    EXPECT_EQ(Copies().size(), 2u);
    binding->addOnly = false;
    binding->Refresh();
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "list: TemplateBinding did not have a template set. Unable to instantiate."), 2);
}

TEST_F(TemplateBindingTest, NoneAndDestroyedElements) {
    world->DestroyImmediate(item->GetComponent<Binding>()); // it would fill a text from these elements
    auto* gone = world.Create("gone")->AddComponent<Cell>();
    const Value goneValue = Value::FromObject(gone);
    owner->things = {Value(), goneValue, Value(engine::Json::parse(R"({"k": [1, 2]})"))};
    binding->sourceMemberName = "things";
    binding->Refresh();
    ASSERT_EQ(Copies().size(), 3u);
    std::vector<SceneObject*> first = Copies();

    // None is an element like any other, JSON elements match by content, a destroyed one is skipped.
    world->DestroyImmediate(gone->Owner());
    owner->things = {Value(), goneValue, Value(engine::Json::parse(R"({"k": [1, 2]})"))};
    binding->Refresh();
    EXPECT_EQ(Copies(), (std::vector<SceneObject*>{first[0], first[2]}));
    binding->Refresh();
    EXPECT_EQ(Copies(), (std::vector<SceneObject*>{first[0], first[2]}));
    owner->things = {goneValue, Value(engine::Json::parse(R"({"k": [1, 2]})"))};
    binding->Refresh();
    EXPECT_EQ(Copies(), (std::vector<SceneObject*>{first[2]}));
    EXPECT_EQ(world.CountLog(engine::LogType::Exception), 0);
}

TEST_F(TemplateBindingTest, ReceiversInsideTheCopies) {
    Show({"A", "B"});
    SceneObject* a = Copies()[0];
    auto* event = a->GetComponent<TemplateEvent>();
    EXPECT_EQ(event->Item(), Value("A"));
    EXPECT_EQ(event->TemplateSource().AsObject(), owner);
    EXPECT_TRUE(a->Find("Inner")->GetComponent<TemplateEvent>()->Item().IsNone()); // on an inactive object
    event->Invoke();
    EXPECT_EQ(owner->chosen, "A");

    // A source without a fitting method: nothing happens.
    auto* stray = world.Create("stray")->AddComponent<TemplateEvent>();
    stray->sourceEventMethod = "Choose";
    stray->ReceiveTemplate(Value(5), Value::FromObject(owner));
    EXPECT_NO_THROW(stray->Invoke());
    stray->ReceiveTemplate(Value("x"), Value::FromObject(a->GetComponent<Cell>()));
    EXPECT_NO_THROW(stray->Invoke());
    EXPECT_EQ(owner->chosen, "A");

    // A receiver destroyed by an earlier one is skipped.
    SceneObject* victim = world.Create("Victim", item);
    victim->AddComponent<TemplateEvent>();
    item->AddComponent<templatetest::Breaker>()->victim = "Victim";
    Show({"A", "B", "C"});
    EXPECT_EQ(Texts(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(Copies()[2]->Find("Victim"), nullptr);
}

TEST_F(TemplateBindingTest, NestedBindingTakesTheItemAsItsSource) {
    // Rows of an outer list hold an inner list of cells; the inner binding reads its row's element.
    auto* rowOwner = world.Create("row owner")->AddComponent<ListOwner>();
    rowOwner->items = {"x", "y"};
    SceneObject* row = world.Create("Row");
    auto* inner = row->AddComponent<TemplateBinding>();
    inner->sourceMemberName = "items";
    inner->template_ = item;
    binding->sourceMemberName = "things";
    owner->things = {Value::FromObject(rowOwner)};
    binding->template_ = row;
    binding->Refresh();
    ASSERT_EQ(Copies().size(), 1u);
    SceneObject* rowCopy = Copies()[0];
    ASSERT_EQ(rowCopy->ChildCount(), 2);
    EXPECT_EQ(rowCopy->GetChild(1)->GetComponent<Cell>()->text, "y");

    // Refreshing the outer list hands the row its element again: the inner binding keeps its source and
    // refreshes, as it does not synchronise.
    rowOwner->items = {"z"};
    binding->Refresh();
    ASSERT_EQ(Copies(), (std::vector<SceneObject*>{rowCopy}));
    ASSERT_EQ(rowCopy->ChildCount(), 1);
    EXPECT_EQ(rowCopy->GetChild(0)->GetComponent<Cell>()->text, "z");
}

TEST_F(TemplateBindingTest, SynchronizedBindingFollowsEachFrame) {
    binding->synchronize = true;
    owner->items = {"A"};
    world.Step();
    EXPECT_EQ(Texts(), (Strings{"A"}));
    owner->items = {"B", "A"};
    world.Step();
    EXPECT_EQ(Texts(), (Strings{"B", "A"}));
    int completes = 0;
    binding->onRefreshComplete.AddListener([&] { ++completes; });
    world.Steps(3);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(instantiated.size(), 2u);
}

} // namespace
