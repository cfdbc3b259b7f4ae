/*
 * Checks the logging hub: how class and method are read out of a function signature, how filters
 * and handlers treat a record, and how DebugLogging writes it to the engine log. Records enter
 * through Logger::Log, LogError or Catch, pass logFilter or errorFilter, and go to the handlers of
 * onMessage or onError. Those slots are static and shared, so tests that use them hold a
 * CleanLogger. Expectations that depend on class names consult kSourceLocationNamesClasses.
 */
#include "LoggerTestSupport.h"

#include "foundation/logging/DebugLogging.h"
#include "foundation/logging/Logger.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ZestLib;
using engine::LogType;
using logging_support::CleanLogger;
using testing_support::TestWorld;

// A stand-in named like the capture class, in a namespace of its own: the real class is linked in too.
namespace logger_stand_ins {
struct AudioCaptureBase {
    void Begin() { Logger::Log("begin", "capture"); }
    void Fail() {
        // Logged from a lambda run on the spot, yet the record has to name Fail, the function
        // around it.
        [] { Logger::LogError("lambda failure", Severity::Warning); }();
    }
    // Being a template, this has a signature with template details that must not end up in the
    // method name. The record's message is the exception's own text.
    template <class T>
    static void Generic() { Logger::LogError(std::runtime_error("generic"), Severity::Recoverable); }
};
} // namespace logger_stand_ins
using logger_stand_ins::AudioCaptureBase;

namespace {
// Has no class around it, so the caller's className is expected to be empty.
void FreeFunction() {
    Logger::Log("free");
}
} // namespace

TEST(LoggerCaller, SignatureTextsOfBothCompilersGiveClassAndMethod) {
    struct Case {
        const char* signature;
        const char* className;
        const char* methodName;
    };
    // The class is the scope right before the function, without namespaces, template arguments,
    // parameters or return type. In "void ns::Box<std::pair<int, int> >::Put(...)" the comma and
    // spaces inside the angle brackets must not split the name, which gives Box and Put. A
    // lambda's tail is cut back to the enclosing Run, an unnamed namespace counts as no class, and
    // operator names keep their space or parentheses.
    const Case cases[] = {
        {"void ZestLib::ToastManager::CreateToast(std::string, float, float)", "ToastManager", "CreateToast"},
        {"const std::string& ZestLib::Internal::Queue::Name() const", "Queue", "Name"},
        {"ZestLib::Toast::Toast()", "Toast", "Toast"},
        {"void Outer::Run(std::map<int, std::string>)::<lambda()>", "Outer", "Run"},
        {"auto Outer::Run(int)::(anonymous class)::operator()() const", "Outer", "Run"},
        {"void ns::Box<T>::Put(T) [with T = std::vector<int>]", "Box", "Put"},
        {"void ns::Box<std::pair<int, int> >::Put(std::pair<int, int>)", "Box", "Put"},
        {"void {anonymous}::Helper()", "", "Helper"},
        {"void (anonymous namespace)::Helper()", "", "Helper"},
        {"int main(int, char**)", "", "main"},
        {"void Pump::operator()()", "Pump", "operator()"},
        {"bool Flag::operator bool() const", "Flag", "operator bool"},
        {"std::vector<int> Lists::Make(int)", "Lists", "Make"},
    };
    for (const Case& c : cases) {
        const Caller caller = Caller::Parse(c.signature);
        EXPECT_EQ(caller.className, c.className) << c.signature;
        EXPECT_EQ(caller.methodName, c.methodName) << c.signature;
    }
}

TEST(LoggerCaller, RecordsNameTheFunctionThatLogged) {
    // The class names compared below would be empty in that case, so the test is skipped instead
    // of failing.
    if (!kSourceLocationNamesClasses) GTEST_SKIP() << "this standard library gives bare function names";
    CleanLogger hub;
    hub.Capture();
    AudioCaptureBase capture;
    capture.Begin();
    capture.Fail();
    AudioCaptureBase::Generic<int>();
    FreeFunction();

    // Two of the four calls use Log and two use LogError, so each list holds two records in call
    // order.
    ASSERT_EQ(hub.messages.size(), 2u);
    EXPECT_EQ(hub.messages[0].caller, (Caller{"AudioCaptureBase", "Begin"}));
    EXPECT_EQ(hub.messages[0].category, "capture");
    EXPECT_EQ(hub.messages[1].caller, (Caller{"", "FreeFunction"}));
    // Logging without a category leaves the optional unset; it does not hold an empty text.
    EXPECT_FALSE(hub.messages[1].category.has_value());
    ASSERT_EQ(hub.errors.size(), 2u);
    EXPECT_EQ(hub.errors[0].caller, (Caller{"AudioCaptureBase", "Fail"}));
    EXPECT_EQ(hub.errors[1].caller, (Caller{"AudioCaptureBase", "Generic"}));
    EXPECT_EQ(hub.errors[1].message, "generic");
}

TEST(Logger, FiltersDecideAndHandlersRunInOrderPastAFailingOne) {
    TestWorld w;
    CleanLogger hub;
    std::vector<std::string> calls;
    Logger::onMessage.Add([&](const LogMessage& m) { calls.push_back("first " + m.message); });
    // Placed between two working handlers, so the third shows whether a throw stops the round. The
    // value Add returns is kept because Remove needs it to find this handler.
    const auto failing = Logger::onMessage.Add([&](const LogMessage&) { throw std::runtime_error("handler broke"); });
    Logger::onMessage.Add([&](const LogMessage& m) { calls.push_back("third " + m.message); });
    Logger::logFilter = [](const LogMessage& m) { return m.message != "quiet"; };

    EXPECT_NO_THROW(Logger::Log("loud"));
    Logger::Log("quiet");
    EXPECT_EQ(calls, (std::vector<std::string>{"first loud", "third loud"}));
    // The exception surfaces as an error line in the engine log, and just once, because "quiet"
    // was filtered out before any handler ran.
    EXPECT_EQ(w.CountLog(LogType::Error, "handler broke"), 1);

    Logger::onMessage.Remove(failing);
    Logger::Log("again");
    EXPECT_EQ(calls.back(), "third again");
    // Still 1: with the failing handler removed, "again" adds no second error line.
    EXPECT_EQ(w.CountLog(LogType::Error, "handler broke"), 1);

    // Error records go through their own slot.
    std::vector<Severity> seen;
    Logger::onError.Add([&](const ZestLib::LogError& e) { seen.push_back(e.severity); });
    // "a" is stopped here by its severity, so the handler sees "b" alone.
    Logger::errorFilter = [](const ZestLib::LogError& e) { return e.severity != Severity::Informational; };
    Logger::LogError("a", Severity::Informational);
    Logger::LogError("b", Severity::Irrecoverable, Audience::User);
    EXPECT_EQ(seen, (std::vector<Severity>{Severity::Irrecoverable}));
}

TEST(Logger, CatchLogsTheExceptionForItsCallerAndSwallowsIt) {
    CleanLogger hub;
    hub.Capture();
    bool ran = false;
    // The flag is set before the throw, which proves that the action was really entered.
    EXPECT_NO_THROW(Logger::Catch([&] { ran = true; throw std::logic_error("bad state"); }, Severity::Recoverable, Audience::User));
    EXPECT_TRUE(ran);
    // A null action is accepted, and one that returns normally logs nothing, hence the single
    // record counted below.
    Logger::Catch(nullptr, Severity::Recoverable);
    Logger::Catch([] {}, Severity::Recoverable);

    ASSERT_EQ(hub.errors.size(), 1u);
    EXPECT_EQ(hub.errors[0].message, "bad state");
    EXPECT_EQ(hub.errors[0].severity, Severity::Recoverable);
    EXPECT_EQ(hub.errors[0].audience, Audience::User);
    // The caller is the function that called Catch, here the TestBody that gtest generates. Only
    // the method is compared, so this holds without class names too.
    EXPECT_EQ(hub.errors[0].caller->methodName, "TestBody");
}

TEST(DebugLogging, WritesClassDotMethodLinesAtTheSeverityTheyCarry) {
    TestWorld w;
    CleanLogger hub;
    // Has to come before the record: a clean hub has no handler to write it to the engine log.
    DebugLogging::Initialize();
    AudioCaptureBase().Begin();
    const std::string owner = kSourceLocationNamesClasses ? "AudioCaptureBase" : "";
    EXPECT_EQ(w.CountLog(LogType::Log, owner + ".Begin: begin"), 1);
    // With no caller known the dot and colon remain, so the line keeps its shape.
    EXPECT_EQ(DebugLogging::Line(std::nullopt, "text"), ".: text");

    struct Case {
        int severity;
        LogType type;
    };
    // The cast allows weights between the others: 25 lies above the warning's 20 and already
    // counts as an error.
    for (const Case c : {Case{10, LogType::Log}, Case{20, LogType::Warning}, Case{30, LogType::Error}, Case{40, LogType::Error},
                         Case{25, LogType::Error}}) {
        // The same text is logged each round; uncleared, the lines for 30, 40 and 25 would add up
        // under LogType::Error.
        w.ClearLog();
        DebugLogging::LogError({"weight", static_cast<Severity>(c.severity), Audience::Developer, Caller{"Box", "Open"}});
        EXPECT_EQ(w.CountLog(c.type, "Box.Open: weight"), 1) << c.severity;
    }
}
