/*
 * Pins the palette lookup by name and the conversions between colours and text, together with what
 * they log. In these cases bad input gives a fallback colour and a log entry: white with a warning
 * for an unknown palette name, clear with an error for unreadable text. The exact messages are
 * checked too, so rewording one breaks a test.
 */
#include "foundation/helpers/ColorStructExtentions.h"
#include "foundation/helpers/ZestSchoolColors.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::LogType;
using testing_support::TestWorld;

TEST(Palette, NamesAreTrimmedAndLowerCasedAndMissesGiveWhite) {
    TestWorld w;
    EXPECT_EQ(ZestSchoolColors::GetColorFromName("  Green "), Color(0.49f, 0.7f, 0.26f, 1));
    EXPECT_EQ(ZestSchoolColors::GetColorFromName("LIGHTGRAY"), Color(0.75f, 0.75f, 0.75f, 1));
    EXPECT_EQ(w.CountLog(LogType::Warning), 0);
    // The palette spells it gray, so this misses. The warning quotes the name after trimming and
    // lower-casing, not as it was passed.
    EXPECT_EQ(ZestSchoolColors::GetColorFromName(" Grey"), Color::White());
    EXPECT_EQ(w.CountLog(LogType::Warning,
                         "The color grey was asked for but cannot be found in ZestSchoolColors. Using default instead."),
              1);
}

TEST(ColorText, SerializeAndDeserializeRoundTrip) {
    TestWorld w;
    EXPECT_EQ(ColorStructExtentions::Serialize(Color(1, 0, 0, 1)), "#FF0000FF");
    // Channels are clamped to 0 to 1 before scaling: 2 gives FF and -1 gives 00. Then 0.5 times
    // 255 is 127.5, rounded up to 128 or 80 in hex, and 0.2 gives 51 or 33.
    EXPECT_EQ(ColorStructExtentions::Serialize(Color(2, -1, 0.5f, 0.2f)), "#FF008033");
    EXPECT_EQ(ColorStructExtentions::DeserializeColor("#FF0000FF"), Color(1, 0, 0, 1));
    EXPECT_EQ(ColorStructExtentions::DeserializeColor("#F00"), Color(1, 0, 0, 1));
    // In the short form each digit is doubled, so the alpha digit 8 becomes 88 in hex, which is
    // 136.
    EXPECT_EQ(ColorStructExtentions::DeserializeColor("#f008"), Color(1, 0, 0, 136 / 255.0f));
    EXPECT_EQ(ColorStructExtentions::DeserializeColor("#00ff00"), Color(0, 1, 0, 1));
    EXPECT_EQ(ColorStructExtentions::DeserializeColor("Red"), Color(1, 0, 0, 1));
    const Color c(0.2f, 0.4f, 0.6f, 0.8f);
    // The round trip is compared as text, because eight bits per channel need not restore the
    // exact floats.
    EXPECT_EQ(ColorStructExtentions::Serialize(ColorStructExtentions::DeserializeColor(ColorStructExtentions::Serialize(c))),
              ColorStructExtentions::Serialize(c));
    EXPECT_EQ(w.CountLog(LogType::Error), 0);

    for (const char* bad : {"FF0000", "#FF000", "#GGGGGG", "", "chartreuse-ish"}) {
        // Clearing first ties the single expected error to this string alone.
        w.ClearLog();
        EXPECT_EQ(ColorStructExtentions::DeserializeColor(bad), Color::Clear()) << bad;
        EXPECT_EQ(w.CountLog(LogType::Error, std::string("Failed to deserialize a Color from the string\"") + bad + "\""), 1);
    }
    EXPECT_EQ(ColorStructExtentions::ColorFromHex("#12"), Color::Clear());
    EXPECT_EQ(w.CountLog(LogType::Error, "Couldn't parse Color from #12"), 1);
}

TEST(ColorText, ParseColorIsInvariantAndSafeOnShortText) {
    TestWorld w;
    EXPECT_EQ(ColorStructExtentions::ParseColor("RGBA(1.000, 0.500, 0.250, 1.000)"), Color(1, 0.5f, 0.25f, 1));
    // Numbers after the fourth are ignored, so the 9 does no harm.
    EXPECT_EQ(ColorStructExtentions::ParseColor("RGBA(0,1,0,0.5,9)"), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(w.CountLog(LogType::Error), 0);
    // Too few numbers, an empty one and a decimal comma all fail. In the third text, splitting at
    // commas leaves "5;0", which is not a number.
    for (const char* bad : {"RGBA(1.000, 0.500, 0.250)", "RGBA(1,,0,1)", "RGBA(1,5;0,0,1)", ""}) {
        w.ClearLog();
        EXPECT_EQ(ColorStructExtentions::ParseColor(bad), Color::Clear()) << bad;
        EXPECT_EQ(w.CountLog(LogType::Error), 1) << bad;
    }
}
