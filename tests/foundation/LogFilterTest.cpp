/*
 * Checks which log records LogFilter lets through and where its settings come from. The first two
 * tests set a configuration through FilterScope and hand records straight to Filter and
 * FilterErrors, so no handlers are involved. The last two store JSON text in the preferences, run
 * LogFilter::Initialize and then look at Config() and at what a CleanLogger received. The
 * configuration is shared by all callers of LogFilter, so a test has to set or load its own before
 * relying on it.
 */
#include "LoggerTestSupport.h"

#include "foundation/config/Configurator.h"
#include "foundation/logging/LogFilter.h"
#include "support/TestWorld.h"

#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ZestLib;
using logging_support::CleanLogger;
using testing_support::TestWorld;
using Mode = LoggerFilterMode;

namespace {

// Applies the configuration on construction and has no destructor, so the setting stays in force
// after the object goes, until another one is set.
struct FilterScope {
    explicit FilterScope(LogFilterConfiguration c) { LogFilter::SetConfig(std::move(c)); }
};

// The text is fixed because the message cases differ in category and caller alone.
LogMessage Message(std::optional<std::string> category, std::optional<Caller> caller) {
    LogMessage m;
    m.message = "m";
    m.category = std::move(category);
    m.caller = std::move(caller);
    return m;
}

} // namespace

TEST(LogFilter, MessagesByModeAgainstCategoryMethodAndClassIgnoringCase) {
    struct Case {
        Mode mode;
        std::vector<std::string> names;
        std::optional<std::string> category;
        std::optional<Caller> caller;
        bool passes;
    };
    // Caller takes the class first and the method second; the cases move a listed name between the
    // two to test each match by itself.
    const Caller recorder{"Recorder", "Begin"};
    // Under OptIn a record needs one match among category, class and method to pass; under OptOut
    // one match is enough to drop it. With no names, OptIn therefore drops what it is given and
    // OptOut passes it. Names are compared whole: "audio" does not match AudioCaptureBase, while
    // "AUDIOCAPTUREBASE" does.
    const std::vector<Case> cases = {
        // the default: only AudioCaptureBase gets through
        {Mode::OptIn, {"AudioCaptureBase"}, "audio", recorder, false},
        {Mode::OptIn, {"AudioCaptureBase"}, "AUDIOCAPTUREBASE", recorder, true},
        {Mode::OptIn, {"AudioCaptureBase"}, std::nullopt, Caller{"audiocapturebase", "Begin"}, true},
        {Mode::OptIn, {"AudioCaptureBase"}, std::nullopt, Caller{"Recorder", "AudioCaptureBase"}, true},
        {Mode::OptIn, {"AudioCaptureBase"}, "AudioCaptureBase", std::nullopt, true},
        {Mode::OptIn, {"AudioCaptureBase"}, std::nullopt, std::nullopt, false},
        {Mode::OptIn, {}, "anything", recorder, false},
        // opt-out: any listed name drops the record whatever else it carries
        {Mode::OptOut, {"Noisy"}, "noisy", Caller{"AudioCaptureBase", "Begin"}, false},
        {Mode::OptOut, {"Noisy"}, "other", Caller{"NOISY", "Begin"}, false},
        {Mode::OptOut, {"Noisy"}, std::nullopt, Caller{"Recorder", "noisy"}, false},
        {Mode::OptOut, {"Noisy"}, "other", recorder, true},
        {Mode::OptOut, {}, std::nullopt, std::nullopt, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The error mode stays at OptOut here, so an opt-in case judged by the wrong mode would
        // show up as a wrong result.
        FilterScope scope({0, c.mode, Mode::OptOut, c.names});
        EXPECT_EQ(LogFilter::Filter(Message(c.category, c.caller)), c.passes) << "case " << i;
    }
}

TEST(LogFilter, ErrorsByMinimumSeverityThenModeAgainstMethodAndClass) {
    struct Case {
        std::int32_t minimum;
        Mode errorMode;
        std::vector<std::string> names;
        Severity severity;
        Caller caller;
        bool passes;
    };
    // The severity has to reach the minimum before names count. Warning passes a minimum of 20 but
    // not one of 30, and in the third case Irrecoverable clears the minimum yet is dropped because
    // its class is listed.
    const std::vector<Case> cases = {
        {20, Mode::OptOut, {"AudioCaptureBase"}, Severity::Informational, {"Any", "Thing"}, false},
        {20, Mode::OptOut, {"AudioCaptureBase"}, Severity::Warning, {"Any", "Thing"}, true},
        {20, Mode::OptOut, {"AudioCaptureBase"}, Severity::Irrecoverable, {"audiocapturebase", "Thing"}, false},
        {0, Mode::OptOut, {}, Severity::Informational, {"Any", "Thing"}, true},
        {30, Mode::OptOut, {}, Severity::Warning, {"Any", "Thing"}, false},
        {0, Mode::OptIn, {"Recorder"}, Severity::Recoverable, {"RECORDER", "Begin"}, true},
        {0, Mode::OptIn, {"Recorder"}, Severity::Recoverable, {"Other", "recorder"}, true},
        {0, Mode::OptIn, {"Recorder"}, Severity::Recoverable, {"Other", "Begin"}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The message mode is OptIn throughout. The fourth case has no names and must still pass,
        // which it could not if errors were judged by that mode.
        FilterScope scope({c.minimum, Mode::OptIn, c.errorMode, c.names});
        EXPECT_EQ(LogFilter::FilterErrors({"e", c.severity, Audience::Developer, c.caller}), c.passes) << "case " << i;
    }
}

TEST(LogFilter, InitializeReadsTheStoredFilterWhoseMissingFieldsAreZero) {
    TestWorld w;
    CleanLogger hub;
    hub.Capture();
    FilterScope restore(LogFilterConfiguration::Default());

    LogFilter::Initialize(); // nothing stored: the default
    EXPECT_EQ(LogFilter::Config().minimumSeverity, 20);
    EXPECT_EQ(LogFilter::Config().mode, Mode::OptIn);
    EXPECT_EQ(LogFilter::Config().filter, std::vector<std::string>{"AudioCaptureBase"});

    // Only the names are stored, so the other fields become 0 and OptOut; they are not filled in
    // from the default's 20 and OptIn.
    engine::Preferences::SetString("LogFilterConfiguration", R"({"filter": ["Sessions"]})");
    LogFilter::Initialize();
    EXPECT_EQ(LogFilter::Config().minimumSeverity, 0);
    EXPECT_EQ(LogFilter::Config().mode, Mode::OptOut);
    EXPECT_EQ(LogFilter::Config().errorMode, Mode::OptOut);
    // SESSIONS matches the stored name despite its case and opt-out drops it, while Sound is not
    // listed and passes. These calls go through Logger, so they also show that it consults the
    // loaded filter.
    Logger::Log("dropped", "SESSIONS");
    Logger::Log("kept", "Sound");
    Logger::LogError("informational passes now", Severity::Informational);
    ASSERT_EQ(hub.messages.size(), 1u);
    EXPECT_EQ(hub.messages[0].message, "kept");
    ASSERT_EQ(hub.errors.size(), 1u);

    // Mode 1 is OptIn, and a null list reads as an empty one. The message count below therefore
    // stays at the 1 reached before.
    engine::Preferences::SetString("LogFilterConfiguration", R"({"mode": 1, "filter": null})");
    LogFilter::Initialize();
    EXPECT_TRUE(LogFilter::Config().filter.empty());
    Logger::Log("opt-in with no names drops everything", "Sound");
    EXPECT_EQ(hub.messages.size(), 1u);
}

TEST(LogFilter, AnUnreadableStoredFilterIsLoggedAndTheDefaultUsed) {
    TestWorld w;
    CleanLogger hub;
    hub.Capture();
    // Starts from a minimum of 0, so the 20 found after the first failed load shows that the
    // default was put in its place.
    FilterScope restore({0, Mode::OptOut, Mode::OptOut, {}});
    // The first text parses but holds a word where the mode's number belongs; the second breaks
    // off inside a string and does not parse.
    for (const char* stored : {R"({"mode": "loud", "token": "s3cret"})", R"({"filter": ["a", "s3cret)"}) {
        // Emptied each round so that the size check counts the records of this text alone.
        hub.errors.clear();
        engine::Preferences::SetString("LogFilterConfiguration", stored);
        EXPECT_NO_THROW(LogFilter::Initialize());
        EXPECT_EQ(LogFilter::Config().minimumSeverity, 20) << stored;
        ASSERT_EQ(hub.errors.size(), 1u) << stored;
        EXPECT_EQ(hub.errors[0].severity, Severity::Recoverable);
        EXPECT_NE(hub.errors[0].message.find("LogFilterConfiguration"), std::string::npos);
        EXPECT_EQ(hub.errors[0].message.find("s3cret"), std::string::npos) << hub.errors[0].message;
    }
}
