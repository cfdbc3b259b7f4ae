// The sample content pack holds every picture and spoken line the two courses name, in one of the two
// resource roots, and each loads as what the course expects.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/image/Sprite.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneSource.h"

#include "foundation/config/PhysicsSettingsStartUp.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace {

// Checks the shipped content files against the names that the courses, the physics settings and
// the picture list rely on. Walk gathers resource names from a course's JSON into Named, whose
// sets drop repeats, so a picture used by many units is loaded once per course. Holds searches a
// template's object tree in the same recursive way. Each test except the credits one, which only
// reads files from the source tree, makes a TestWorld before it asks the engine for anything.
struct Named {
    std::set<std::string> images, sounds;
};

// Every ImageValue and AudioValue resource and every picture named by an "ImageName" ("--": none).
void Walk(const nlohmann::json& j, Named& out) {
    // Numbers, strings and null fall through both branches and end the recursion. An object typed
    // as an image or audio value but lacking "resource" still adds an empty name, so it is checked
    // later instead of being passed over.
    if (j.is_object()) {
        const std::string type = j.value("$type", "");
        if (type == "ZestLib.ImageValue") out.images.insert(j.value("resource", ""));
        if (type == "ZestLib.AudioValue") out.sounds.insert(j.value("resource", ""));
        // Looked up with find because value() throws when the key is present but holds null or
        // another non-string; such a field counts as naming no picture.
        if (auto it = j.find("ImageName"); it != j.end() && it->is_string() && *it != "--") out.images.insert(it->get<std::string>());
        // Runs even after a match, so values nested inside a typed object are collected too.
        for (auto& [key, value] : j.items()) Walk(value, out);
    } else if (j.is_array()) {
        for (auto& value : j) Walk(value, out);
    }
}

TEST(ContentPack, EveryPictureAndSoundOfBothCoursesIsInTheResourceRoots) {
    testing_support::TestWorld world;
    ASSERT_FALSE(engine::Resources::GeneratedRoot().empty());
    for (const char* course : {"K9-MWP", "K9-MWP-DEMO"}) {
        SCOPED_TRACE(course);
        const auto text = engine::Resources::LoadText(course);
        // Must stop here, since the text is dereferenced below. An ASSERT leaves the whole test,
        // so a failure in the first course also ends the check of the second.
        ASSERT_TRUE(text);
        Named named;
        Walk(nlohmann::json::parse(*text), named);
        EXPECT_FALSE(named.images.empty()) << "the units name their thumbnails";
        for (const auto& name : named.images) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(engine::Resources::Exists(name, "sprites"));
            auto sprite = engine::Resources::Load<engine::Sprite>(name);
            ASSERT_NE(sprite, nullptr);
            // The texture carries only the last part of the path: "Art/Cat" gives "Cat". Without a
            // slash rfind returns npos, and npos + 1 wraps to 0, so the whole name is compared.
            EXPECT_EQ(sprite->Texture()->Name(), name.substr(name.rfind('/') + 1));
            EXPECT_GE(sprite->Texture()->Width(), 128);
        }
        for (const auto& name : named.sounds) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(engine::Resources::Exists(name, "audioClip"));
            auto clip = engine::Resources::Load<engine::AudioClip>(name);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->Frequency(), 22050);
            EXPECT_EQ(clip->Channels(), 1);
            EXPECT_GT(clip->Length(), 0.1f);
        }
    }
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
    EXPECT_TRUE(engine::Resources::DuplicateNames().empty());
}

TEST(ContentPack, ASpokenWordPlaysThroughToItsEnd) {
    testing_support::TestWorld world;
    auto* source = world.Create("speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(engine::Resources::Load<engine::AudioClip>("Word_cat"));
    ASSERT_NE(source->Clip(), nullptr);
    const float length = source->Clip()->Length();
    source->Play();
    // Stops between one and two steps short of the end. A clip of 0.51 s gives 25 whole steps less
    // one, so 24 steps or 0.48 s, which is past 0.51 - 0.05. The three steps after that reach 0.54
    // s, beyond the end.
    world.Steps(static_cast<int>(length / 0.02f) - 1, 0.02);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(source->Time(), length - 0.05f);
    world.Steps(3, 0.02);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(ContentPack, TheSoundEffectsAreMade) {
    testing_support::TestWorld world;
    for (const char* name : {"Sfx_EngineHum", "Sfx_Tap", "Sfx_Success", "Sfx_Wrong", "Sfx_Whoosh"}) {
        SCOPED_TRACE(name);
        auto clip = engine::Resources::Load<engine::AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_GT(clip->Samples(), 1000);
        std::vector<float> samples(static_cast<std::size_t>(clip->Samples()));
        clip->GetData(samples, 0);
        // Takes the largest swing in either direction, so a clip that loads with the right length
        // but holds silence leaves the peak at 0 and fails.
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f);
    }
    // The hum loops: its last sample runs on into its first.
    auto hum = engine::Resources::Load<engine::AudioClip>("Sfx_EngineHum");
    std::vector<float> samples(static_cast<std::size_t>(hum->Samples()));
    hum->GetData(samples, 0);
    // The tolerance leaves room for the normal change between neighbouring samples; a bigger jump
    // would be heard as a click on each pass.
    EXPECT_NEAR(samples.back(), samples.front(), 0.05f);
}

TEST(ContentPack, ThePhysicsSettingsNameTheDrivingLayersAndTags) {
    testing_support::TestWorld world;
    ASSERT_TRUE(ZestLib::PhysicsSettingsStartUp::Load());
    using engine::LayerMask;
    using engine::Physics2DSettings;
    const int ui = LayerMask::NameToLayer("UI"), ground = LayerMask::NameToLayer("ground"),
              obstacle = LayerMask::NameToLayer("obstacle"), car = LayerMask::NameToLayer("carBody");
    // A negative index means that the name has no layer, and it must not reach the collision
    // lookups below.
    ASSERT_TRUE(ui >= 0 && ground >= 0 && obstacle >= 0 && car >= 0);
    EXPECT_TRUE(Physics2DSettings::LayersCollide(car, ground));
    EXPECT_TRUE(Physics2DSettings::LayersCollide(car, obstacle));
    EXPECT_FALSE(Physics2DSettings::LayersCollide(car, car));
    EXPECT_FALSE(Physics2DSettings::LayersCollide(ground, obstacle));
    for (int layer : {ground, obstacle, car}) EXPECT_FALSE(Physics2DSettings::LayersCollide(ui, layer));
    EXPECT_TRUE(Physics2DSettings::IsTagDefined("MainCamera"));
    EXPECT_TRUE(Physics2DSettings::IsTagDefined("TrackPiece"));
}

TEST(ContentPack, CreditsNameEveryCopiedPicture) {
    std::ifstream credits(std::string(ZS_SOURCE_DIR) + "/content/CREDITS");
    std::ifstream list(std::string(ZS_SOURCE_DIR) + "/tools/twemoji.tsv");
    ASSERT_TRUE(credits && list);
    // A multiset keeps repeats, so a picture credited twice counts 2 and fails the check for
    // exactly one; a plain set would hide it.
    std::multiset<std::string> credited;
    // Keeps what stands before the arrow: "Resources/bee.svg <- source" is stored as
    // "Resources/bee.svg". Headings and other prose are passed over.
    for (std::string line; std::getline(credits, line);)
        if (auto arrow = line.find(" <- "); line.starts_with("Resources/") && arrow != std::string::npos)
            credited.insert(line.substr(0, arrow));
    int picked = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The first column is the path under Resources without its extension, so a row starting
        // with "bee" and a tab becomes "Resources/bee.svg".
        const std::string file = "Resources/" + line.substr(0, line.find('\t')) + ".svg";
        EXPECT_EQ(credited.count(file), 1u) << file;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZS_SOURCE_DIR) + "/content/" + file)) << file;
        ++picked;
    }
    // The loop proves that each listed picture is credited; equal totals prove the reverse, that
    // no credit is left for a picture missing from the list.
    EXPECT_EQ(static_cast<int>(credited.size()), picked);
}

// Whether the object or one below it has a component of that type whose fields match (all of them).
bool Holds(const nlohmann::json& object, const std::string& type, const nlohmann::json& fields = nlohmann::json::object()) {
    // Looks at the object's own components before going down into its children. Missing lists read
    // as empty arrays, so a leaf without a match returns false.
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != type) continue;
        bool all = true;
        // The fields must all match on one component, not be spread over two. An absent field
        // reads as null and so differs from any wanted value but null; with no wanted fields the
        // type alone decides.
        for (const auto& [key, value] : fields.items()) all = all && c.value("fields", nlohmann::json::object()).value(key, nlohmann::json()) == value;
        if (all) return true;
    }
    for (const auto& child : object.value("children", nlohmann::json::array()))
        if (Holds(child, type, fields)) return true;
    return false;
}

TEST(ContentPack, EveryActivityCodeOfBothCoursesHasAnActivityShapedTemplate) {
    testing_support::TestWorld world;
    for (const char* course : {"K9-MWP", "K9-MWP-DEMO"}) {
        const auto text = engine::Resources::LoadText(course);
        ASSERT_TRUE(text) << course;
        const auto json = nlohmann::json::parse(*text);
        // Codes from activities and interactions go into one set, so a code named in both places
        // is checked once per course.
        std::set<std::string> codes;
        for (const auto& section : json.at("Sections"))
            for (const auto& activity : section.at("Activities")) codes.insert(activity.at("InteractionCode").get<std::string>());
        for (const auto& interaction : json.at("Interactions")) codes.insert(interaction.at("Code").get<std::string>());
        for (const std::string& code : codes) {
            SCOPED_TRACE(std::string(course) + " names " + code);
            const auto templateText = engine::scene::ReadTemplateText(code);
            ASSERT_TRUE(templateText) << "no template of that name";
            const auto root = nlohmann::json::parse(*templateText).at("objects").at(0);
            bool arguments = false;
            // "Arguments" must be a direct child of the root, though its TupleValue may sit at any
            // depth below it. The Task may be on the root or anywhere under it.
            for (const auto& child : root.value("children", nlohmann::json::array()))
                arguments = arguments || (child.value("name", "") == "Arguments" && Holds(child, "ZestLib.TupleValue"));
            EXPECT_TRUE(arguments) << "the root holds no TupleValue \"Arguments\"";
            EXPECT_TRUE(Holds(root, "Task", {{"key", "Finished"}})) << "no Task \"Finished\"";
        }
    }
}

} // namespace
