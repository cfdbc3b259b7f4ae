/*
 * Checks when logging is set up during start-up, using a component that logs from Awake and Start.
 * The test serves a scene holding that component, lets RuntimeInitializers::LoadFirstScene bring
 * it in, steps the world once and compares handler counts and log lines. The AfterSceneLoad
 * initializers must run between the two callbacks, so the Awake record is lost while those from
 * Start meet both filter and handlers.
 */
#include "LoggerTestSupport.h"

#include "foundation/config/RuntimeInitializers.h"
#include "foundation/logging/LogFilter.h"
#include "support/TestWorld.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ZestLib;
using engine::LogType;
using testing_support::TestWorld;

/// Logs when it wakes and when it starts, and notes whether handlers were there to hear it.
class StartUpProbe : public engine::Behaviour {
public:
    // Both start at values the assertions reject, 99 where 0 is expected and 0 where at least 2
    // is, so a probe that never ran fails the test. They are static because the scene creates the
    // instance and the test holds no pointer to it.
    static inline std::size_t handlersAtAwake = 99, handlersAtStart = 0;
    void Awake() override {
        handlersAtAwake = Logger::onError.Count();
        Logger::LogError("awake", Severity::Warning);
    }
    void Start() override {
        handlersAtStart = Logger::onError.Count();
        Logger::LogError("started", Severity::Warning);
        // This and the next record must be stopped by the default filter, which has a minimum of
        // 20 and opts in AudioCaptureBase alone.
        Logger::LogError("below the minimum", Severity::Informational);
        Logger::Log("not opted in", "Sessions");
        Logger::Log("opted in", "AudioCaptureBase");
    }
};

// The scene text below refers to the component by this type name.
ZS_REFLECT(StartUpProbe) {
    type.Base<engine::Behaviour>();
}

namespace {
bool Has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

TEST(LoggerStartUp, TheSecondPhaseSetsUpLoggingAfterTheFirstSceneWokeAndBeforeItStarts) {
    const auto before = RuntimeInitializers::Names(InitializePhase::BeforeSceneLoad);
    const auto after = RuntimeInitializers::Names(InitializePhase::AfterSceneLoad);
    EXPECT_TRUE(Has(before, "AVAudioSession.SetPlaybackCategory"));
    for (const char* name : {"DebugLogging.Initialize", "LogFilter.Initialize", "ToastLogging.Initialize"})
        EXPECT_TRUE(Has(after, name)) << name;

    logging_support::CleanLogger hub;
    engine::scene::SetSceneReader([](std::string_view) -> std::optional<std::string> {
        return R"({"objects": [{"name": "Probe", "components": [{"type": "StartUpProbe"}]}]})";
    });
    TestWorld w;
    ASSERT_TRUE(RuntimeInitializers::LoadFirstScene(w.world(), "First"));
    engine::scene::SetSceneReader({});
    w.Step();

    EXPECT_EQ(StartUpProbe::handlersAtAwake, 0u);
    EXPECT_GE(StartUpProbe::handlersAtStart, 2u);
    EXPECT_EQ(w.CountLog(LogType::Warning, "awake"), 0); // logged before any handler: lost
    // Where source locations give bare function names the class part is empty, and the line starts
    // with ".Start".
    const std::string probe = kSourceLocationNamesClasses ? "StartUpProbe" : "";
    EXPECT_EQ(w.CountLog(LogType::Warning, probe + ".Start: started"), 1);
    EXPECT_EQ(w.CountLog(LogType::Log, "below the minimum"), 0);
    EXPECT_EQ(w.CountLog(LogType::Log, "not opted in"), 0);
    EXPECT_EQ(w.CountLog(LogType::Log, probe + ".Start: opted in"), 1);

    // A later scene load does not run the phase again.
    engine::scene::SetSceneReader([](std::string_view) -> std::optional<std::string> { return R"({"objects": []})"; });
    // Counted just before the load, since initializers that ran again would raise the number.
    const std::size_t handlers = Logger::onError.Count();
    ASSERT_TRUE(w->LoadScene("Second"));
    engine::scene::SetSceneReader({});
    EXPECT_EQ(Logger::onError.Count(), handlers);
}
