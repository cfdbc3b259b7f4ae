// The content audit over a small course and a temporary working folder.
#include "shell/audit/ReadNeedAssetTool.h"

#include "learning/course/CourseRecords.h"

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"

#include "shell/ShellFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using ZestLib::ReadNeedAssetTool;

namespace {

// Checks the content audit, which walks a course's units for sound and picture values, lists each
// name once, and copies the matching files from the working folder into AudioBake and ImagesBake.
// The helpers build the JSON values and activities, and the fixture lays out a folder with near
// matches and files that must not be picked up. One test runs the whole audit; the other calls the
// two find methods directly with names that try to leave the folder.
engine::Json Picture(const std::string& name) {
    return {{"$type", "ZestLib.ImageValue"}, {"resource", name}, {"lazyLoad", false}};
}
engine::Json Sound(const std::string& name) {
    return {{"$type", "ZestLib.AudioValue"}, {"resource", name}, {"lazyLoad", false}};
}

// Gives each argument object its own unit, numbered from 1 in the order passed. The vector is
// taken by value, so its elements can be moved into the units.
ZestLib::Activity ActivityOf(const std::string& code, std::vector<engine::Json> arguments) {
    ZestLib::Activity activity;
    activity.InteractionCode = code;
    int number = 1;
    for (auto& a : arguments) {
        ZestLib::Unit unit;
        unit.Number = number++;
        unit.Arguments = std::move(a);
        activity.Units.push_back(std::move(unit));
    }
    return activity;
}

struct Audit : ::testing::Test {
    testing_support::TestWorld world;
    // Members are initialised in the order they are declared, so the world must stay first: root
    // and tool both use it. The folder lies one level below the temporary folder, which leaves
    // room for a file outside it.
    std::filesystem::path root = world.TempFolder() / "desk";
    ReadNeedAssetTool* tool = world.Create("Audit")->AddComponent<ReadNeedAssetTool>();

    void SetUp() override {
        tool->desPath = root;
        // Each file contains its own relative path, so the text of a copy tells which source it
        // was made from.
        for (const char* file : {"audios/dog.mp3", "audios/cat.mp3", "Art/animals/bobcat.png", "Art/pets/cat.png",
                                 "Art/icons/star.svg", "Art/apple.svg", "Art/hidden.svg", "Art/notes.txt"})
            WriteFile(root / file, file);
        WriteFile(world.TempFolder() / "secret.mp3", "outside");
    }
    std::string Read(const std::string& name) { return engine::Files::ReadText(root / name).value_or("<none>"); }
};

} // namespace

TEST_F(Audit, CollectsEachNamedFileOnceAndWritesTheLists) {
    ZestLib::Course course;
    ZestLib::Section section;
    // The units cover a repeated sound, pictures nested in an array of objects, a picture inside a
    // video value, a plain number, and names with no file behind them.
    section.Activities.push_back(ActivityOf(
        "LearnAndIdentify",
        {{{"word", Sound("dog")}, {"card", Picture("cat")}},
         {{"word", Sound("dog")},
          {"rounds", engine::Json::array({{{"picture", Picture("icon/star")}}, {{"picture", Picture("apple")}}})},
          {"clip", {{"$type", "ZestLib.VideoValue"}, {"resource", "intro"}, {"poster", Picture("hidden")}}},
          {"count", 3}},
         {{"word", Sound("cat")}, {"missing", Sound("owl")}, {"none", Picture("nothing")}}}));
    // "hen" occurs only in this activity and is missing from the expected sounds, so the arguments
    // of a "Trace" activity are not collected. "apple" cannot show this, as the first activity
    // already names it.
    section.Activities.push_back(ActivityOf("Trace", {{{"card", Picture("apple")}, {"word", Sound("hen")}}}));
    course.Sections.push_back(std::move(section));

    tool->ReadNeedAsset(course);

    // The names keep the order in which they first occur: the second "dog" adds nothing, and "owl"
    // is listed although it has no file.
    EXPECT_EQ(tool->audios, (std::vector<std::string>{"dog", "cat", "owl"}));
    EXPECT_EQ(tool->images, (std::vector<std::string>{"cat", "icon/star", "apple", "nothing"}))
        << "another kind of value is not searched inside";
    // The lists are plain text with one name per line, whatever their extension suggests.
    EXPECT_EQ(Read("audios.json"), "dog\ncat\nowl\n");
    EXPECT_EQ(Read("images.json"), "cat\nicon/star\napple\nnothing\n");
    EXPECT_EQ(Read("AudioBake/dog.mp3"), "audios/dog.mp3");
    EXPECT_EQ(Read("AudioBake/cat.mp3"), "audios/cat.mp3");
    // "cat" is a substring match: the bobcat listed first is the one taken.
    EXPECT_EQ(Read("ImagesBake/animals/bobcat.png"), "Art/animals/bobcat.png");
    EXPECT_FALSE(engine::Files::Exists(root / "ImagesBake/pets/cat.png"));
    EXPECT_EQ(Read("ImagesBake/icons/star.svg"), "Art/icons/star.svg") << "found by the word without \"icon/\"";
    EXPECT_EQ(Read("ImagesBake/apple.svg"), "Art/apple.svg");
    // Art/hidden.svg does exist, so only the fact that its name was never collected keeps it out.
    EXPECT_FALSE(engine::Files::Exists(root / "ImagesBake/hidden.svg"));
    // A name without a file is logged once and does not stop the run: the pictures are still
    // handled after the missing sound.
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "***********not find Audio***********owl"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "***********not find Image***********nothing"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "SVG:/icons/star.svg"), 1);

    // A second run overwrites the copies and the lists.
    WriteFile(root / "audios/dog.mp3", "newer");
    // Calling the search directly skips the course walk, so only the copying is repeated, over a
    // file that is already there.
    tool->FindAudios({"dog"});
    EXPECT_EQ(Read("AudioBake/dog.mp3"), "newer");
}

TEST_F(Audit, NamesThatLeaveTheFolderAreRefused) {
    // From the audios folder, "../../secret" leads to the secret.mp3 that SetUp wrote beside the
    // working folder, so a copy would really be possible. The other names are an absolute path, a
    // bare parent step and an empty name.
    tool->FindAudios({"../../secret", "/etc/hostname", "..", ""});
    // The first name leads back to an existing picture inside the folder and is still refused, so
    // the form of the name decides and not where it ends. Four sounds and two pictures make the
    // six refusals.
    tool->FindImages({"../desk/Art/apple", "/apple"});
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "is refused"), 6);
    EXPECT_FALSE(engine::Files::Exists(root / "AudioBake/secret.mp3"));
    EXPECT_FALSE(engine::Files::Exists(root / "AudioBake/hostname.mp3"));
    EXPECT_FALSE(engine::Files::Exists(root / "ImagesBake/apple.svg"));
    std::vector<std::string> baked;
    // The iterator throws if its folder does not exist, so both bake folders must be there even
    // when nothing was copied.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "AudioBake")) baked.push_back(entry.path());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "ImagesBake")) baked.push_back(entry.path());
    EXPECT_TRUE(baked.empty());
}
