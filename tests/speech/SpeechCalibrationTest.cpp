// The device calibration: defaults before loading and without data, what an attempt adds, the history
// window, and "Settings.json" written, read back and refused.
#include "support/TestWorld.h"

#include "engine/storage/Files.h"
#include "speech/detection/SpeechCalibrationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace ZestLib;
using Manager = SpeechCalibrationManager;

namespace {

// The manager keeps its data in static state, so it is unloaded before and after each test. The
// world is a member and therefore exists before the constructor body runs, which means that the
// first unload already happens inside it.
class SpeechCalibrationTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    SpeechCalibrationTest() { Manager::Unload(); }
    ~SpeechCalibrationTest() override { Manager::Unload(); }

    // The order is minimum, low, high, maximum, then the success flag. Low and high feed one
    // histogram and the two extremes the other.
    static SpeechDetectionStats Success(float min, float low, float high, float max) { return {min, low, high, max, true}; }
    static void Write(const std::string& text) {
        // The settings folder may not exist before the first save, so it is created before
        // writing.
        std::filesystem::create_directories(Manager::SettingsPath().parent_path());
        engine::Files::WriteText(Manager::SettingsPath(), text);
    }
    static void ExpectDefaults(const SpeechDetectionCalibration& c) {
        EXPECT_FLOAT_EQ(c.minimumSpread, 0.13f);
        EXPECT_FLOAT_EQ(c.floor, 0);
        EXPECT_FLOAT_EQ(c.ceiling, 1);
    }
};

TEST_F(SpeechCalibrationTest, EmptyDataGiveTheDefaults) {
    // The calibration is asked for before Data, so this covers the state where nothing is loaded;
    // the same call further down covers fresh, empty data.
    ExpectDefaults(Manager::Calibration());
    ASSERT_NE(Manager::Data(), nullptr); // no file: fresh data
    EXPECT_TRUE(Manager::NoIncidence());
    ExpectDefaults(Manager::Calibration());
    // The low of 0.2 lies above the high of 0.1, so that pair is left out and its histogram stays
    // at 0. The extremes 0.1 and 0.5 are still counted, which gives a total of 2 and moves floor
    // and ceiling while the spread keeps its default.
    Manager::LogSession({0.1f, 0.2f, 0.1f, 0.5f, true}); // low >= high: nothing to learn from
    EXPECT_EQ(Manager::Data()->lowHighHistogram.Total(), 0);
    EXPECT_EQ(Manager::Data()->minMaxHistogram.Total(), 2);
    EXPECT_EQ(Manager::Data()->successHistory, std::vector<bool>{true});
    const auto c = Manager::Calibration();
    EXPECT_FLOAT_EQ(c.minimumSpread, 0.13f);
    // Values come back from histogram bins, not as they were given. With 255 bins, 0.1 falls in
    // bin 25 and reads 25/254, about 0.098, so the tolerance has to cover half a bin.
    EXPECT_NEAR(c.floor, 0.1f, 0.003f);
    EXPECT_NEAR(c.ceiling, 0.5f, 0.003f);
}

TEST_F(SpeechCalibrationTest, SuccessesTeachTheSpreadAndTheMeterRange) {
    for (int i = 0; i < 3; ++i) Manager::LogSession(Success(0.02f, 0.05f, 0.45f, 0.8f));
    // Had this failure been counted, its maximum of 0.95 would show in the ceiling, which must
    // stay near 0.8.
    Manager::LogSession({0.02f, 0.05f, 0.9f, 0.95f, false}); // failures teach nothing but the history
    const auto c = Manager::Calibration();
    // The spread is 0.66 of the distance between low and high: 0.4 × 0.66 = 0.264. That is below
    // the cap of 0.3, so the value here is the computed one.
    EXPECT_NEAR(c.minimumSpread, (0.45f - 0.05f) * 0.66f, 0.005f);
    EXPECT_NEAR(c.floor, 0.02f, 0.003f);
    EXPECT_NEAR(c.ceiling, 0.8f, 0.003f);
    EXPECT_EQ(Manager::Data()->successHistory, (std::vector<bool>{true, true, true, false}));

    // A spread beyond the bounds is held inside them; thinning keeps the histograms small.
    for (int i = 0; i < 30; ++i) Manager::LogSession(Success(0.0f, 0.01f, 0.99f, 1.0f));
    // Lows near 0.01 and highs near 0.99 would give about 0.65 without the cap.
    EXPECT_FLOAT_EQ(Manager::Calibration().minimumSpread, 0.3f);
    // By now 33 successes have each added a low and a high. Without thinning the total would be
    // 66.
    EXPECT_LE(Manager::Data()->lowHighHistogram.Total(), 42);
}

TEST_F(SpeechCalibrationTest, TheHistoryKeepsTheLatestTwentyOutcomes) {
    // Fifteen failures alone count as a high incidence. The twenty outcomes logged next alternate,
    // starting with a success, and push all fifteen out of the window.
    for (int i = 0; i < 15; ++i) Manager::LogSession({0, 0, 0, 0, false});
    EXPECT_TRUE(Manager::HighFailureIncidence());
    for (int i = 0; i < 20; ++i) Manager::LogSession({0, 0, 0, 0, i % 2 == 0});
    const auto& history = Manager::Data()->successHistory;
    ASSERT_EQ(history.size(), 20u);
    // The front is the outcome for i = 0, a success, and the back is the one for i = 19, a
    // failure. The oldest entry therefore comes first, and ten failures in twenty no longer count
    // as high.
    EXPECT_TRUE(history.front());
    EXPECT_FALSE(history.back());
    EXPECT_FALSE(Manager::HighFailureIncidence());
}

TEST_F(SpeechCalibrationTest, TheFileRoundTripsAndOnlyLoadsOncePerRun) {
    Manager::LogSession(Success(0.02f, 0.05f, 0.45f, 0.8f));
    Manager::LogSession({0, 0, 0, 0, false});
    // This is a copy, so the comparison below does not depend on the manager's own data, which is
    // unloaded in between.
    const auto saved = *Manager::Data();
    const auto text = engine::Files::ReadText(Manager::SettingsPath());
    ASSERT_TRUE(text);
    const auto json = engine::Json::parse(*text);
    std::vector<std::string> keys;
    // The keys are gathered in the order the parsed document gives them, and the comparison checks
    // that order as well as the names.
    for (const auto& [k, v] : json.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"minMaxHistogram", "lowHighHistogram", "successHistory"}));
    EXPECT_EQ(json["minMaxHistogram"].size(), 255u);
    EXPECT_NE(text->find("\n  \"lowHighHistogram\""), std::string::npos); // indented

    // A new run: nothing is loaded until an attempt or an incidence query, so the defaults apply.
    Manager::Unload();
    // This must come before NoIncidence, which loads the file. Swapped, the calibration would
    // already reflect the saved attempt.
    ExpectDefaults(Manager::Calibration());
    // Fresh data answers true here, so false shows that the saved history of one success and one
    // failure was read.
    EXPECT_FALSE(Manager::NoIncidence());
    EXPECT_EQ(Manager::Data()->minMaxHistogram.data(), saved.minMaxHistogram.data());
    EXPECT_EQ(Manager::Data()->lowHighHistogram.data(), saved.lowHighHistogram.data());
    EXPECT_EQ(Manager::Data()->successHistory, saved.successHistory);
    EXPECT_NEAR(Manager::Calibration().ceiling, 0.8f, 0.003f);

    // The reset replaces the data in memory only, so the file must still hold the earlier text.
    Manager::ResetData();
    EXPECT_TRUE(Manager::NoIncidence());
    EXPECT_EQ(*engine::Files::ReadText(Manager::SettingsPath()), *text); // untouched until the next save
}

// The cases are broken syntax, a negative count, a fractional count, a number in place of a bool,
// a string in place of an array, and an array as the root. Each must lead to null data, not to
// partly loaded data.
TEST_F(SpeechCalibrationTest, AnUnreadableFileGivesDefaultsAndRecordsNothing) {
    for (const char* bad : {"{not json", R"({"minMaxHistogram": [1, -2], "lowHighHistogram": [], "successHistory": []})",
                            R"({"minMaxHistogram": [1.5], "lowHighHistogram": [], "successHistory": []})",
                            R"({"minMaxHistogram": [], "lowHighHistogram": [], "successHistory": [1]})",
                            R"({"minMaxHistogram": [], "lowHighHistogram": "x", "successHistory": []})", "[]"}) {
        SCOPED_TRACE(bad);
        // Without this unload the manager would keep the outcome of the previous case and not read
        // the new text. The log is cleared for the same reason, so each case has to produce its
        // own error.
        Manager::Unload();
        Write(bad);
        w.ClearLog();
        EXPECT_EQ(Manager::Data(), nullptr);
        // Logging a session while the data is null must neither fail nor save. The file is
        // compared afterwards to show that the user's text was not overwritten.
        Manager::LogSession(Success(0.02f, 0.05f, 0.45f, 0.8f));
        ExpectDefaults(Manager::Calibration());
        EXPECT_EQ(*engine::Files::ReadText(Manager::SettingsPath()), bad);
        EXPECT_GE(w.CountLog(engine::LogType::Error, "speech calibration file"), 1);
    }
    // A histogram of another length is used as it is.
    Manager::Unload();
    Write(R"({"minMaxHistogram": [0, 2, 0, 2], "lowHighHistogram": [], "successHistory": [true]})");
    ASSERT_NE(Manager::Data(), nullptr);
    EXPECT_FLOAT_EQ(Manager::Calibration().ceiling, 1.0f);
    // Four bins stand for 0, 1/3, 2/3 and 1, and the counts are in the second and fourth. A
    // ceiling of 1 is also the default, so it is this floor of 1/3 that shows the short histogram
    // is used.
    EXPECT_NEAR(Manager::Calibration().floor, 1.0f / 3, 1e-6);
}

} // namespace
