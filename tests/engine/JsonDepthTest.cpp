// Outside JSON of any depth is loaded or refused with a message, never a crash.
#include "engine/animation/AnimatorController.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeOf.h"
#include "engine/reflect/Value.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Reserving the full length first avoids repeated growth for the texts with 200001 levels.
std::string Repeat(std::string_view piece, std::size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

/// Arrays nested `n` deep.
std::string Arrays(std::size_t n) { return Repeat("[", n) + Repeat("]", n); }

TEST(JsonDepth, TheScanCountsBracketsOutsideStringsOnly) {
    EXPECT_EQ(JsonTooDeepAt(Arrays(kJsonDepthLimit)), std::nullopt);
    // The result is the offset of the first bracket past the limit. In a text of opening brackets
    // only, bracket number limit + 1 sits at offset limit.
    EXPECT_EQ(JsonTooDeepAt(Arrays(kJsonDepthLimit + 1)), kJsonDepthLimit);
    // The escaped quote does not end the string, so the brace after it is still text and the real
    // depth is 1.
    EXPECT_EQ(JsonTooDeepAt("[\"" + Repeat("[", 1000) + "\\\"{\"]"), std::nullopt);
    // With a limit of 2, the outer brace and the bracket after "a" use up both levels. The inner
    // brace at offset 10 is the third.
    EXPECT_EQ(JsonTooDeepAt("{\"a\": [1, {\"b\": []}]}", 2), 10u);

    std::string error;
    EXPECT_TRUE(ParseOutsideJson(Arrays(300), "Somewhere/deep.json", &error).is_discarded());
    EXPECT_EQ(error, "Somewhere/deep.json: nested deeper than 256 levels (at offset 256)");
    // A syntax error quotes a bounded part of the text.
    EXPECT_TRUE(ParseOutsideJson("[\"" + std::string(100000, 'x'), "long.json", &error).is_discarded());
    // The text is 100000 characters long, but the message must stay short enough for a log line.
    EXPECT_LT(error.size(), 320u);
    EXPECT_EQ(error.rfind("long.json: the text is not JSON (", 0), 0u) << error;
    EXPECT_THROW(ParseOutsideJsonOrThrow(Arrays(300), "x"), Json::parse_error);
    EXPECT_EQ(Excerpt(std::string(500, 'a')).size(), 203u);
}

// One row of the table below: a loader with the deepest text it must accept and the first depth it
// must refuse. Loaders report refusal as false, so the same loop can judge them all.
struct Kind {
    const char* name;
    /// Loads a text whose nesting is `depth`; whether it was accepted.
    std::function<bool(TestWorld&, std::size_t depth)> load;
    /// The depths this kind can reach near the limit (some add two levels at a time).
    std::size_t atLimit, pastLimit;
};

bool LoadScene(TestWorld& w, std::size_t depth) {
    // objects [ { children [ ... { leaf } ] } ]: 2 levels per child and 3 more.
    const std::size_t levels = (depth - 3) / 2;
    const std::string text = "{\"objects\": [" + Repeat("{\"name\": \"n\", \"children\": [", levels) + "{\"name\": \"leaf\"}" +
                             Repeat("]}", levels) + "]}";
    return scene::LoadDocumentText(w.world(), text, "Scenes/Deep.json").roots.size() == 1;
}

bool LoadSettings(TestWorld& w, std::size_t depth) {
    const auto file = w.TempFolder() / "deep-settings.json";
    // The object around the arrays is a level itself, hence depth - 1.
    Files::WriteText(file, "{\"deep\": " + Arrays(depth - 1) + "}");
    Settings::Load(file);
    // Load's outcome shows only through the value: after a refusal there is no array under this
    // key.
    return Settings::Value("deep").is_array();
}

bool LoadPreferences(TestWorld&, std::size_t depth) {
    // The folder has to exist before the file is written, and Reload then makes Preferences read
    // the new text.
    Files::MakeFolder(Preferences::FilePath().parent_path());
    Files::WriteText(Preferences::FilePath(), "{\"deep\": " + Arrays(depth - 1) + "}");
    Preferences::Reload();
    return Preferences::HasKey("deep");
}

bool LoadPhysics(TestWorld&, std::size_t depth) { return Physics2DSettings::LoadJson("{\"deep\": " + Arrays(depth - 1) + "}"); }

bool LoadController(TestWorld&, std::size_t depth) {
    // A null controller is how FromJson reports refusal.
    return AnimatorController::FromJson("{\"deep\": " + Arrays(depth - 1) + "}", "Deep") != nullptr;
}

TEST(JsonDepth, EveryKindOfFileLoadsAtTheLimitAndRefusesPastItWithoutACrash) {
    const Kind kinds[] = {
        {"scene", LoadScene, 255, 257},       {"settings", LoadSettings, 256, 257},           {"preferences", LoadPreferences, 256, 257},
        {"physics settings", LoadPhysics, 256, 257}, {"animator controller", LoadController, 256, 257},
    };
    for (const Kind& k : kinds) {
        // The last depth is far beyond the limit, where a parser that recurses once per level
        // could exhaust the stack. It is odd, so the scene loader can build it exactly.
        for (const std::size_t depth : {k.atLimit, k.pastLimit, std::size_t{200001}}) {
            // A fresh world for each depth keeps the error count below from including earlier
            // refusals.
            TestWorld w;
            const bool accepted = k.load(w, depth);
            EXPECT_EQ(accepted, depth <= kJsonDepthLimit) << k.name << " at depth " << depth;
            if (depth > kJsonDepthLimit) {
                EXPECT_EQ(w.CountLog(LogType::Error, "nested deeper than 256 levels"), 1) << k.name << " at depth " << depth;
            }
        }
    }
}

TEST(JsonDepth, NonFiniteFloatsRoundTripThroughTheirTexts) {
    using reflect::Value;
    for (const float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        const Json saved = Value(f).ToJson();
        // JSON has no number literal for NaN or infinity, so these values must be saved as
        // strings.
        ASSERT_TRUE(saved.is_string()) << saved.dump();
        const Json reread = ParseOutsideJson(saved.dump(), "float");
        const Value back = reflect::TypeOf<float>()->FromJson(reread);
        // NaN never equals itself as a float, so this check also needs Value's comparison to treat
        // two NaNs as equal.
        EXPECT_TRUE(back == Value(f)) << saved.dump();
    }
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).ToJson(), Json("Infinity"));
    EXPECT_EQ(Value(-std::numeric_limits<double>::infinity()).ToJson(), Json("-Infinity"));
}

} // namespace
