// Commands: sinks and invokers meeting by key, state mirroring, argument copies, handles and the button.
#include "foundation/commands/CommandButton.h"
#include "foundation/commands/CommandInvoker.h"
#include "foundation/commands/CommandManager.h"
#include "foundation/commands/CommandSink.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"
#include "support/TestWorld.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TestWorld;
using namespace ZestLib;

/// Receives the sink's scene-data listener.
class CommandProbe : public engine::Behaviour {
public:
    std::vector<std::string> words;
    void Heard() {
        auto* sink = GetComponent<CommandSink>();
        auto* word = sink && sink->parameters ? sink->parameters->GetChild<StringValue>("word") : nullptr;
        words.push_back(word && word->value ? *word->value : "");
    }
};

ZS_REFLECT(CommandProbe) { type.Base<engine::Behaviour>().Method("Heard", &CommandProbe::Heard); }

namespace {

/// Records the invoker's events as words, in order.
struct Journal {
    std::vector<std::string> lines;
    void Watch(CommandInvoker* invoker, const std::string& name = "") {
        auto note = [this, name](const char* what) { return [this, name, what] { lines.push_back(name + what); }; };
        invoker->onCommandEnabled.AddListener(note("enabled"));
        invoker->onCommandDisabled.AddListener(note("disabled"));
        invoker->onCommandShown.AddListener(note("shown"));
        invoker->onCommandHidden.AddListener(note("hidden"));
        invoker->onCommandExecuted.AddListener(note("executed"));
    }
    void Watch(CommandSinkBase* sink, const std::string& name) {
        sink->onCommandExecuted.AddListener([this, name] { lines.push_back(name + " executed"); });
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

class Commands : public ::testing::Test {
protected:
    /// Set up on an inactive object, as a scene load does, so nothing joins before its key is set.
    template <class T>
    T* Add(const std::string& key, bool enabled = true) {
        auto* o = w.Create(key + " holder");
        o->SetActive(false);
        auto* c = o->AddComponent<T>();
        c->key = key;
        c->SetEnabled(enabled);
        o->SetActive(true);
        return c;
    }
    /// A tuple loaded from JSON text on an object of its own.
    TupleValue* Tuple(const char* json) {
        return dynamic_cast<TupleValue*>(ValueBase::Create(w.world(), engine::Json::parse(json), true, "Tuple"));
    }
    static std::string Word(TupleValue* t) {
        auto* word = t->GetChild<StringValue>("word");
        return word && word->value ? *word->value : "";
    }

    /// A CommandSink added disabled, so its flags can be set before it joins.
    CommandSink* Sink(const std::string& key, bool makeEnabled = true, bool makeVisible = true) {
        auto* s = Add<CommandSink>(key, false);
        s->makeEnabled = makeEnabled;
        s->makeVisible = makeVisible;
        return s;
    }

    Journal journal; // outlives the world, whose teardown still moves commands
    TestWorld w;
};

TEST_F(Commands, InvokerRaisesEachStateEventOnceAtStartAndOncePerChange) {
    auto* invoker = Add<CommandInvoker>("Exit");
    journal.Watch(invoker);
    w.Steps(3);
    EXPECT_EQ(journal.Take(), (Lines{"disabled", "hidden"}));

    auto* sink = Sink("Exit");
    sink->SetEnabled(true); // joins: one state change reaches the invoker at once
    EXPECT_EQ(journal.Take(), (Lines{"enabled", "shown"}));
    w.Steps(3);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_TRUE(invoker->IsEnabled());
    EXPECT_TRUE(sink->IsVisible());

    sink->SetEnabled(false);
    EXPECT_EQ(journal.Take(), (Lines{"disabled", "hidden"}));
    EXPECT_EQ(sink->GetCommand(), nullptr);
    EXPECT_FALSE(sink->IsEnabled());
}

TEST_F(Commands, InvokerStartingAfterTheSinkSeesTheStateItFinds) {
    Sink("Next")->SetEnabled(true);
    auto* invoker = Add<CommandInvoker>("Next");
    journal.Watch(invoker);
    w.Steps(2);
    EXPECT_EQ(journal.Take(), (Lines{"enabled", "shown"}));
}

TEST_F(Commands, SinkFlagsDecideStateAndWhoIsCalled) {
    auto* invoker = Add<CommandInvoker>("Hint");
    auto* shy = Sink("Hint", /*makeEnabled=*/false, /*makeVisible=*/true);
    shy->SetEnabled(true);
    journal.Watch(shy, "shy");
    w.Step();
    const auto command = invoker->GetCommand();
    EXPECT_TRUE(command->IsVisible());
    EXPECT_FALSE(command->IsEnabled());

    shy->parameters = Tuple("{}");
    invoker->arguments = Tuple(R"({"word": "cat"})");
    invoker->Invoke(); // disabled: nothing runs and nothing is stored
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_EQ(command->Arguments(), nullptr);
    EXPECT_TRUE(shy->parameters->Children().empty());

    auto* keen = Sink("Hint");
    keen->SetEnabled(true);
    journal.Watch(keen, "keen");
    invoker->Invoke(); // the shy sink is still called while another keeps the command enabled
    EXPECT_EQ(journal.Take(), (Lines{"shy executed", "keen executed"}));
    EXPECT_EQ(Word(shy->parameters.Get()), "cat");

    // Two sinks share the one command; one leaving keeps it enabled while the other stays.
    EXPECT_EQ(CommandManager::Instance()->Commands().size(), 1u);
    auto* second = Sink("Hint");
    second->SetEnabled(true);
    keen->SetEnabled(false);
    EXPECT_TRUE(command->IsEnabled());
    EXPECT_EQ(command->SinkCount(), 2u);
}

TEST_F(Commands, ArgumentsAreCopiedIntoParametersBeforeTheSinkReacts) {
    auto* invoker = Add<CommandInvoker>("Say");
    auto* sink = Sink("Say");
    sink->parameters = Tuple(R"({"volume": 3, "word": "dog", "voice": {"pitch": 1, "speed": 2}})");
    sink->SetEnabled(true);
    std::string seen;
    sink->onCommandExecuted.AddListener([&] { seen = Word(sink->parameters.Get()); });
    w.Step();

    invoker->arguments = Tuple(R"({"word": "cat", "letters": ["c", "a", "t"], "voice": {"speed": 5}})");
    invoker->Invoke();
    EXPECT_EQ(seen, "cat");
    // Members the invocation lacks stay, new ones are added, inner objects merge.
    EXPECT_TRUE(engine::JsonEquals(sink->parameters->Save(), engine::Json::parse(R"({"volume": 3, "word": "cat",
        "voice": {"pitch": 1, "speed": 5}, "letters": ["c", "a", "t"]})")))
        << sink->parameters->Save().dump();

    // A sink invokes without arguments: the stored ones are cleared and parameters stay as they were.
    sink->parameters->GetChild<StringValue>("word")->SetValue("hen");
    sink->Invoke();
    EXPECT_EQ(invoker->GetCommand()->Arguments(), nullptr);
    EXPECT_EQ(Word(sink->parameters.Get()), "hen");
    EXPECT_EQ(seen, "hen");
}

TEST_F(Commands, DestroyedInvokersAndSinksAreNotCalled) {
    auto* invoker = Add<CommandInvoker>("Go");
    auto* watcher = Add<CommandInvoker>("Go");
    journal.Watch(invoker, "gone ");
    auto* sink = Sink("Go");
    sink->SetEnabled(true);
    auto* manual = Add<ManualCommandSink>("Go");
    manual->EnableSink();
    journal.Watch(sink, "sink");
    journal.Watch(manual, "manual");
    w.Step();
    journal.Take();
    const auto command = watcher->GetCommand();

    w->Destroy(invoker->Owner());
    w->Destroy(sink->Owner());
    w.Step();
    command->Invoke(nullptr);
    EXPECT_EQ(journal.Take(), (Lines{"manual executed"}));

    w->Destroy(manual->Owner()); // leaves when destroyed
    w.Step();
    EXPECT_EQ(command->SinkCount(), 0u);
    EXPECT_FALSE(command->IsEnabled());
    EXPECT_TRUE(journal.Take().empty()); // the destroyed invoker heard no state change
}

TEST_F(Commands, ManualSinkJoinsOnlyOnRequest) {
    auto* manual = Add<ManualCommandSink>("Pause");
    w.Step();
    EXPECT_EQ(manual->GetCommand(), nullptr);
    manual->EnableSink();
    ASSERT_NE(manual->GetCommand(), nullptr);
    EXPECT_TRUE(manual->IsEnabled());
    manual->SetEnabled(false); // being disabled does not make it leave
    EXPECT_TRUE(manual->GetCommand()->IsEnabled());
    manual->DisableSink();
    EXPECT_EQ(manual->GetCommand(), nullptr);
}

class CommandButtons : public Commands {
protected:
    CommandButton* MakeButton(const std::string& key) {
        auto* container = w.Create("Container");
        auto* face = w.Create("Face", container);
        auto* button = face->AddComponent<engine::Button>();
        auto* cb = face->AddComponent<CommandButton>();
        cb->key = key;
        cb->button = button;
        cb->container = container;
        return cb;
    }
};

TEST_F(CommandButtons, MirrorsTheCommandOnTheButtonAndContainer) {
    auto* cb = MakeButton("Exit");
    journal.Watch(cb);
    w.Step();
    EXPECT_FALSE(cb->button->Interactable());
    EXPECT_FALSE(cb->container->ActiveSelf());
    EXPECT_EQ(journal.Take(), (Lines{"disabled", "hidden"}));

    auto* sink = Sink("Exit");
    sink->SetEnabled(true);
    journal.Watch(sink, "sink");
    EXPECT_TRUE(cb->button->Interactable());
    EXPECT_TRUE(cb->container->ActiveSelf());
    EXPECT_EQ(journal.Take(), (Lines{"enabled", "shown"}));

    cb->button->Press(); // the button subscribed at its start, before the sink joined
    EXPECT_EQ(journal.Take(), (Lines{"executed", "sink executed"}));

    cb->SetEnabled(false); // a disabled command button neither invokes nor reports execution
    cb->ButtonClicked();
    EXPECT_TRUE(journal.Take().empty());
    sink->Invoke();
    EXPECT_EQ(journal.Take(), (Lines{"sink executed"}));
}

TEST_F(CommandButtons, WithoutButtonOrContainerReadsFalseAndWritesNothing) {
    auto* cb = Add<CommandButton>("Lonely");
    Sink("Lonely")->SetEnabled(true);
    w.Steps(2); // every refresh tries to set the missing parts; nothing fails
    EXPECT_FALSE(cb->IsEnabled());
    EXPECT_FALSE(cb->IsVisible());
    EXPECT_EQ(w.CountLog(engine::LogType::Exception), 0);
}

TEST_F(Commands, SceneFilesSetKeysArgumentsAndListeners) {
    auto report = engine::scene::LoadDocumentText(w.world(), R"({"objects": [
      {"id": 1, "name": "Invoker", "components": [{"type": "ZestLib.CommandInvoker",
          "fields": {"key": "Say", "arguments": {"$ref": 3}}}]},
      {"id": 2, "name": "Sink", "components": [
          {"type": "ZestLib.CommandSink", "fields": {"key": "Say", "makeVisible": false, "parameters": {"$ref": 5},
              "onCommandExecuted": [{"target": {"$ref": 2}, "component": "CommandProbe", "method": "Heard"}]}},
          {"type": "CommandProbe"}]},
      {"name": "Arguments", "components": [{"id": 3, "type": "ZestLib.TupleValue"}], "children": [
          {"name": "word", "components": [{"type": "ZestLib.StringValue", "fields": {"value": "cat"}}]}]},
      {"name": "Parameters", "components": [{"id": 5, "type": "ZestLib.TupleValue"}]}]})",
                                                  "Scenes/Commands.json");
    ASSERT_TRUE(report.problems.empty());
    w.Step();
    auto* invoker = report.roots[0]->GetComponent<CommandInvoker>();
    auto* probe = report.roots[1]->GetComponent<CommandProbe>();
    EXPECT_TRUE(invoker->IsEnabled());
    EXPECT_FALSE(invoker->IsVisible());
    invoker->Invoke();
    EXPECT_EQ(probe->words, Lines{"cat"});
}

} // namespace
