// The app's command line as a user meets it: the built program run as a child process.
#include "engine/image/Texture2D.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct AppRun {
    int status = -1;
    std::string out, err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// The app run with the arguments; `env` ("NAME=value " pairs) goes before the command.
AppRun App(const std::string& args, const std::string& env = {}) {
    const auto errFile = std::filesystem::temp_directory_path() / ("zs-cli-" + std::to_string(::getpid()) + ".err");
    const std::string command = env + Quote(ZS_APP_PATH) + " " + args + " 2>" + Quote(errFile.string());
    AppRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
        const int raw = ::pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    run.err = text.str();
    std::filesystem::remove(errFile);
    return run;
}

} // namespace

TEST(CommandLine, AnswersEachKindOfArgument) {
    struct Case {
        const char* args;
        int status;
        const char* inOut;
        const char* inErr;
    };
    const Case cases[] = {
        {"--help", 0, "--frames N", ""},
        {"-h", 0, "--scene NAME", ""},
        {"--version", 0, "zestschool 0.1.0 (commit ", ""},
        {"--bogus", 2, "", "zestschool: unknown option \"--bogus\""},
        {"--frames ten", 2, "", "--frames needs a whole number of frames (0 or more), not \"ten\""},
        {"--frames -3", 2, "", "not \"-3\""},
        {"--frames", 2, "", "--frames needs a value"},
        {"--settings /no/such/settings.json", 2, "", "--settings: no such file: /no/such/settings.json"},
        {"--headless --frames 3", 0, "frames: 3", ""},
        {"--headless --script none --frames 2", 0, "frames: 2", ""},
        {"--script /no/such/script.json", 2, "", "--script: no such file: /no/such/script.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const AppRun run = App(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("usage: zestschool"), std::string::npos);
        }
    }
}

// The default headless run is the demo session: played to the logout on a data folder of its own, so a
// second run plays the same and neither touches the user's data.
TEST(CommandLine, HeadlessPlaysTheDemoUnitToTheLogoutOnAFreshFolderEachTime) {
    const auto home = std::filesystem::temp_directory_path() / ("zs-cli-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "tmp");
    const std::string env = "XDG_DATA_HOME=" + Quote((home / "data").string()) + " XDG_CACHE_HOME=" +
                            Quote((home / "cache").string()) + " TMPDIR=" + Quote((home / "tmp").string()) + " ";
    const char* codes[] = {"LearnAndIdentify", "VideoLesson", "ColorABookPage", "LetterTracing", "ReadAlongBook"};
    std::vector<std::string> expected = {"login: "};
    for (const char* code : codes) {
        expected.push_back("building: ");
        expected.push_back(std::string("activity started: ") + code + " 1");
        expected.push_back(std::string("activity completed: ") + code + " 1");
    }
    for (const char* line : {"building: EndOfSession_", "end of session", "logout", "frames: "}) expected.push_back(line);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The cap stands well above the demo's length (9000 to 13000 frames: a fast loop waits for the video
        // decoder), so a stuck step shows as a failure.
        const AppRun app = App("--headless --frames 100000", env);
        EXPECT_EQ(app.status, 0) << app.err;
        std::size_t at = 0;
        for (const std::string& line : expected) {
            at = app.out.find("\n" + line, at);
            ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << app.out;
            ++at;
        }
        EXPECT_EQ(app.out.find("frames: 100000"), std::string::npos) << "the cap, not the script, ended the run";
        EXPECT_FALSE(std::filesystem::exists(home / "data" / "zestschool")) << "the user's data folder was used";
        EXPECT_TRUE(std::filesystem::is_empty(home / "tmp")) << "the demo's folder is left behind";
    }
    std::filesystem::remove_all(home);
}

namespace {

/// The activity scripts under content/Demo/Activities, by the code each is named after.
std::vector<std::string> ActivityScripts() {
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZS_SOURCE_DIR) / "content/Demo/Activities"))
        if (entry.path().extension() == ".json") codes.push_back(entry.path().stem().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

class ActivityScript : public ::testing::TestWithParam<std::string> {};

} // namespace

// Each activity that is not in the demo unit has a script that opens it from the teacher menu (a demo
// teacher account from a settings file) and plays its first unit to the end, as a child would.
TEST_P(ActivityScript, PlaysItsActivityFromTheTeacherMenuToTheEnd) {
    const std::string code = GetParam();
    const auto home = std::filesystem::temp_directory_path() / ("zs-cli-" + code + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::ofstream(home / "settings.json") << R"({"teacherMenu": {"demoEmail": "demo@school.test", "demoPassword": "wxyz"}})";
    const std::string env = "XDG_DATA_HOME=" + Quote((home / "data").string()) + " XDG_CACHE_HOME=" +
                            Quote((home / "cache").string()) + " XDG_CONFIG_HOME=" + Quote((home / "config").string()) + " ";
    const std::string script = std::string(ZS_SOURCE_DIR) + "/content/Demo/Activities/" + code + ".json";
    const AppRun app = App("--headless --frames 60000 --settings " + Quote((home / "settings.json").string()) +
                               " --script " + Quote(script),
                           env);
    EXPECT_EQ(app.status, 0) << app.err << app.out;
    std::size_t at = 0;
    for (const std::string& line : std::vector<std::string>{"scene loaded: TeacherMenu", "launch: " + code + " unit 1 (Teacher Menu)",
                                   "activity started: " + code + " 1", "activity completed: " + code + " 1"}) {
        at = app.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << app.out;
    }
    std::filesystem::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(Demo, ActivityScript, ::testing::ValuesIn(ActivityScripts()),
                         [](const auto& info) { return info.param; });

namespace {

/// The share of the pixels of a band of rows (measured from the top, as a screenshot is viewed) that
/// pass the test. `pixels` are the shot's, stored from the bottom row up.
template <class Test>
double Share(const std::vector<engine::Color32>& pixels, int width, int height, int fromTop, int toTop, Test test) {
    int passed = 0, all = 0;
    for (int y = fromTop; y < toTop; ++y)
        for (int x = 0; x < width; ++x, ++all) {
            const engine::Color32 c = pixels[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            passed += test(c.r, c.g, c.b) ? 1 : 0;
        }
    return all ? static_cast<double>(passed) / all : 0;
}

} // namespace

// The app in a real window (a virtual X display) logs the demo child in, shows the road and captures
// the screen: the sky, the road and the car are where a child sees them. Coarse checks, not a golden
// image: the window's pace is the wall clock's, so the car and the scenery stand a little differently
// from run to run.
TEST(Window, TheDemoRoadIsDrawnWithSkyRoadAndCar) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const auto home = std::filesystem::temp_directory_path() / ("zs-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const auto shot = home / "road.png";
    std::ofstream(home / "road.json") << R"js({"steps": [{"include": ")js" << ZS_SOURCE_DIR
                                      << R"js(/content/Demo/DemoLogin.json"}, {"waitFor": "(demo)", "timeout": 1200},
        {"wait": 600}, {"capture": ")js" << shot.string() << R"js("}, {"wait": 5}]})js";
    // The display libraries keep some memory to the end of the process; that is theirs, not a leak of ours.
    const std::string env = "XDG_DATA_HOME=" + Quote((home / "data").string()) + " XDG_CACHE_HOME=" +
                            Quote((home / "cache").string()) + " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' ";
    const AppRun app = App("--script " + Quote((home / "road.json").string()), env);
    ASSERT_EQ(app.status, 0) << app.err << app.out;
    ASSERT_NE((app.out + app.err).find("Window: OpenGL"), std::string::npos) << "no window opened:\n" << app.out << app.err;
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto picture = engine::Texture2D::Decode(bytes);
    ASSERT_NE(picture, nullptr) << "no screenshot at " << shot;
    const int h = picture->Height(), w = picture->Width();
    ASSERT_GT(h, 100);
    const std::vector<engine::Color32> pixels = picture->GetPixels32();
    // The sky: light, blue over red, between the counters and the hills.
    EXPECT_GT(Share(pixels, w, h, h * 10 / 100, h * 30 / 100, [](int r, int g, int b) { return b > 200 && g > 200 && b >= r; }), 0.1);
    // The road: a wide band of dark blue-grey a little below the middle.
    EXPECT_GT(Share(pixels, w, h, h * 47 / 100, h * 51 / 100, [](int r, int g, int b) { return r > 60 && r < 110 && b > r && b - r < 40 && g > 70 && g < 120; }), 0.3);
    // The car: its red body across the road band, in front of the road (behind it, only its roof shows,
    // above the band).
    EXPECT_GT(Share(pixels, w, h, h * 47 / 100, h * 51 / 100, [](int r, int g, int b) { return r > 130 && g < 60 && b < 60; }), 0.02);
    // The grass below.
    EXPECT_GT(Share(pixels, w, h, h * 66 / 100, h * 70 / 100, [](int r, int g, int b) { return g > r + 20 && g > b + 40; }), 0.5);
    std::filesystem::remove_all(home);
}
