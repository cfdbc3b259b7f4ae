/*
 * Checks that configuration saved under a topic comes back from the engine's preferences, and what
 * happens when it cannot be read. Values are planted either through Configurator::Save or directly
 * with Preferences::SetString, and Preferences::Reload then shows what reached the file. Tests
 * that expect logged errors call Capture() on a CleanLogger before the failing call, because
 * earlier records would not be collected. The last test covers clearing the whole store through
 * PreferencesHelper.
 */
#include "LoggerTestSupport.h"

#include "foundation/config/Configurator.h"
#include "foundation/config/PreferencesHelper.h"
#include "foundation/helpers/Errors.h"
#include "foundation/logging/LogFilter.h"
#include "support/TestWorld.h"

#include "engine/reflect/Errors.h"
#include "engine/reflect/Json.h"
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZestLib;
using engine::Preferences;
using logging_support::CleanLogger;
using testing_support::TestWorld;

TEST(Configurator, NothingOrAnEmptyTextOrNullGivesTheDefault) {
    TestWorld w;
    // A non-empty object, so that a default-constructed result could not pass for the fallback.
    const engine::Json fallback = {{"kept", true}};
    EXPECT_EQ(Configurator::Load<engine::Json>("Never", fallback), fallback);
    Preferences::SetString("Blank", "");
    EXPECT_EQ(Configurator::Load<engine::Json>("Blank", fallback), fallback);
    // The text null is valid JSON, so this covers a parsed null, apart from the absent key and the
    // blank text above.
    Preferences::SetString("Null", "null");
    EXPECT_EQ(Configurator::Load<engine::Json>("Null", fallback), fallback);
    // 20 is the default's minimum severity; a record filled from missing fields would carry 0
    // instead.
    EXPECT_EQ(Configurator::Load<LogFilterConfiguration>("Null", LogFilterConfiguration::Default()).minimumSeverity, 20);
}

TEST(Configurator, RecordsAndTreesAreSavedAtOnceAndReadBack) {
    TestWorld w;
    // No topic is passed for a record: its text is found below under the type's name.
    Configurator::Save(LogFilterConfiguration{30, LoggerFilterMode::OptIn, LoggerFilterMode::OptIn, {"Sessions"}});
    // z stands before a, so a store that sorted its keys would change the dump compared below.
    engine::Json tree = engine::Json::parse(R"({"z": 1, "a": [2.5, "x"]})");
    Configurator::Save("Tree", tree);

    Preferences::Reload(); // only what reached the file
    const std::string stored = Preferences::GetString("LogFilterConfiguration");
    EXPECT_NE(stored.find("\n  \"mode\": 1"), std::string::npos) << stored; // indented, modes as numbers
    const auto back = Configurator::Load(LogFilterConfiguration{});
    EXPECT_EQ(back.minimumSeverity, 30);
    EXPECT_EQ(back.errorMode, LoggerFilterMode::OptIn);
    EXPECT_EQ(back.filter, std::vector<std::string>{"Sessions"});
    EXPECT_EQ(Configurator::Load<engine::Json>("Tree", {}).dump(), tree.dump()); // key order kept

    Configurator::Delete("Tree");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("Tree"));
}

TEST(Configurator, AMissingTopicOrTheUserScopeIsAProgrammingError) {
    TestWorld w;
    CleanLogger hub;
    hub.Capture();
    // Load logs an empty topic and hands back the default, whereas Save and Delete below throw.
    EXPECT_EQ(Configurator::Load<engine::Json>("", engine::Json(5)), engine::Json(5));
    ASSERT_EQ(hub.errors.size(), 1u);
    EXPECT_EQ(hub.errors[0].message, "Topic missing.");
    EXPECT_EQ(hub.errors[0].severity, Severity::Recoverable);
    EXPECT_EQ(hub.errors[0].audience, Audience::Developer);

    try {
        Configurator::Save("", engine::Json(1));
        ADD_FAILURE() << "saved without a topic";
    } catch (const ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("Topic missing."), std::string::npos);
    }
    EXPECT_THROW(Configurator::Delete(""), ArgumentError);

    using engine::reflect::NotImplementedError;
    EXPECT_THROW(Configurator::Load<engine::Json>("T", {}, ConfigScope::User), NotImplementedError);
    EXPECT_THROW(Configurator::Save("T", engine::Json(1), ConfigScope::User), NotImplementedError);
    EXPECT_THROW(Configurator::Delete("T", ConfigScope::User), NotImplementedError);
    // The refused Save must not have stored anything before it threw.
    EXPECT_FALSE(Preferences::HasKey("T"));
}

TEST(Configurator, UnreadableTextIsLoggedWithoutItsContentAndReachesTheCaller) {
    TestWorld w;
    CleanLogger hub;
    hub.Capture();
    // The closing quote and brace are missing, so this text does not parse at all.
    Preferences::SetString("StudentSession", R"({"token": "tok-123)");
    EXPECT_THROW(Configurator::Load<engine::Json>("StudentSession", {}), FormatError);
    // This one is valid JSON, but the severity is text where a number belongs, so it fails on
    // conversion to the record. Both routes end in FormatError.
    Preferences::SetString("LogFilterConfiguration", R"({"minimumSeverity": "tok-123"})");
    EXPECT_THROW(Configurator::Load(LogFilterConfiguration{}), FormatError);

    ASSERT_EQ(hub.errors.size(), 2u);
    for (auto& e : hub.errors) {
        EXPECT_EQ(e.severity, Severity::Recoverable);
        EXPECT_EQ(e.message.find("tok-123"), std::string::npos) << e.message;
    }
    // The record that does not parse is kept aside before anything new is stored under its topic.
    EXPECT_NE(hub.errors[0].message.find("set aside as \"StudentSession.unreadable\""), std::string::npos) << hub.errors[0].message;
    // The text was moved, not copied, so the Save that follows cannot overwrite it.
    EXPECT_FALSE(Preferences::HasKey("StudentSession"));
    Configurator::Save("StudentSession", engine::Json::object());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("StudentSession.unreadable"), R"({"token": "tok-123)");
}

TEST(PreferencesHelper, ClearPreferencesEmptiesTheStoredFile) {
    TestWorld w;
    Preferences::SetInt("UseDevRegion", 1);
    Preferences::SetString("ClassCode", "ABC");
    // Puts both values in the file first; otherwise the reload could find nothing even if clearing
    // left the file alone.
    ASSERT_TRUE(Preferences::Save());
    PreferencesHelper::ClearPreferences();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("UseDevRegion"));
    EXPECT_FALSE(Preferences::HasKey("ClassCode"));
}
