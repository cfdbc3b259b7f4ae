/*
 * Checks the parsing of subtitle text into timed cues and the lookup of the cue to show at a given
 * moment. Parse takes the whole text with a file name used in its warnings, skips blocks it cannot
 * read and keeps the rest. CueAt then answers from the parsed cues, also where they overlap.
 */
#include "support/TestWorld.h"

#include "engine/video/Subtitles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Cue {
    std::int64_t start, end;
    std::string text;
    // The defaulted comparison lets EXPECT_EQ compare whole lists of cues.
    bool operator==(const Cue&) const = default;
};

std::vector<Cue> CuesOf(const Subtitles& s) {
    std::vector<Cue> out;
    for (const auto& c : s.Cues()) out.push_back({c.startMs, c.endMs, c.text});
    return out;
}

TEST(Subtitles, ParsesTheFileFormsAndSkipsBrokenBlocks) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Cue> cues;
        int skipped;
    };
    // Times become milliseconds: 00:01:00,250 is 60000 + 250 = 60250. Short fractions count as
    // decimals, so .5 is 500 ms and .25 is 250 ms, not 5 and 25. The four skipped blocks have a
    // wrong arrow, minutes above 59, an end before the start, and no time line; the good block
    // after them must still be read.
    const std::vector<Case> cases = {
        {"plain", "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nBye\n",
         {{1000, 2500, "Hello"}, {3000, 4000, "Bye"}}, 0},
        {"BOM and CRLF, several lines", "\xEF\xBB\xBF" "1\r\n00:01:00,250 --> 01:00:00,000\r\nOne\r\nTwo\r\n",
         {{60250, 3600000, "One\nTwo"}}, 0},
        {"CR only, extra blank lines, no final newline", "\n\n1\r00:00:00,000 --> 00:00:00,500\rA\r\r\r\r2\r00:00:01,000 --> 00:00:02,000\rB",
         {{0, 500, "A"}, {1000, 2000, "B"}}, 0},
        {"period, short milliseconds, position marks", "7\n00:00:01.5 --> 00:00:02.25 X1:10 X2:20\nHi\n",
         {{1500, 2250, "Hi"}}, 0},
        {"broken time lines skipped", "1\n00:00:01,000 -> 00:00:02,000\nbad arrow\n\n2\n00:61:00,000 --> 00:62:00,000\nbad minutes\n\n"
                                      "3\n00:00:05,000 --> 00:00:04,000\nends before it starts\n\n4\nno time at all\n\n5\n"
                                      "00:00:06,000 --> 00:00:07,000\nkept\n",
         {{6000, 7000, "kept"}}, 4},
        {"a block without its number", "00:00:01,000 --> 00:00:02,000\nNo index\n", {{1000, 2000, "No index"}}, 0},
        {"empty and blank", " \n\t\n", {}, 0},
        {"a cue without text", "1\n00:00:01,000 --> 00:00:02,000\n\n", {{1000, 2000, ""}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        const Subtitles s = Subtitles::Parse(c.text, "test.srt");
        EXPECT_EQ(CuesOf(s), c.cues);
        EXPECT_EQ(s.SkippedBlocks(), c.skipped);
        // Each skipped block logs one warning naming the file.
        EXPECT_EQ(w.CountLog(LogType::Warning, "test.srt: subtitle block"), c.skipped);
    }
}

TEST(Subtitles, CueAtFindsTheCueOnShowAlsoBehindOverlaps) {
    const Subtitles s = Subtitles::Parse("1\n00:00:01,000 --> 00:00:10,000\nlong\n\n2\n00:00:02,000 --> 00:00:03,000\nshort\n\n"
                                         "3\n00:00:20,000 --> 00:00:21,000\nlater\n");
    // CueAt gives something that tests false when no cue is on show; "-" stands for that.
    auto at = [&](double ms) { return s.CueAt(ms) ? s.CueAt(ms)->text : std::string("-"); };
    EXPECT_EQ(at(999), "-");
    EXPECT_EQ(at(1000), "long");
    // Both cues run at 2500, and the one that started later wins.
    EXPECT_EQ(at(2500), "short");
    EXPECT_EQ(at(3000), "long"); // the short one ended, the long one still runs
    EXPECT_EQ(at(10000), "-");   // the end is not included
    EXPECT_EQ(at(20500), "later");
    // A time far past the last cue must find nothing rather than the last one.
    EXPECT_EQ(at(1e12), "-");
}

} // namespace
