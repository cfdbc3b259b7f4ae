/*
 * Collects start-up functions while static objects are constructed, then runs them by phase around
 * the loading of the first scene. Each RuntimeInitializer appends to one shared list, which Run
 * filters by phase.
 */
#include "foundation/config/RuntimeInitializers.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <memory>

namespace ZestLib {

namespace {

struct Entry {
    InitializePhase phase;
    std::string name;
    std::function<void()> run;
};

std::vector<Entry>& Entries() {
    // A function-local static is built on first use, so constants in other source files can
    // register whatever order static initialisation takes.
    static std::vector<Entry> entries; // filled during static initialisation, read after main starts
    return entries;
}

} // namespace

RuntimeInitializer::RuntimeInitializer(InitializePhase phase, std::string name, std::function<void()> run) {
    Entries().push_back({phase, std::move(name), std::move(run)});
}

void RuntimeInitializers::Run(InitializePhase phase) {
    for (auto& e : Entries()) {
        if (e.phase != phase) continue;
        try {
            // A bool result, such as that of PhysicsSettingsStartUp::Load, is discarded by the
            // void signature; only an exception counts as a failure here.
            e.run();
        } catch (const std::exception& ex) {
            engine::Debug::LogError("The initialiser " + e.name + " failed: " + ex.what());
        } catch (...) {
            engine::Debug::LogError("The initialiser " + e.name + " failed.");
        }
    }
}

std::vector<std::string> RuntimeInitializers::Names(InitializePhase phase) {
    std::vector<std::string> out;
    for (auto& e : Entries())
        if (e.phase == phase) out.push_back(e.name);
    return out;
}

bool RuntimeInitializers::LoadFirstScene(engine::World& world, std::string_view sceneName) {
    Run(InitializePhase::BeforeSceneLoad);
    // The listener needs the connection that Add has yet to return, so it reads it through a
    // shared pointer filled in afterwards.
    auto connection = std::make_shared<engine::Connection>();
    // Shared by the listener and the fallback below, so one call never runs the second phase
    // twice.
    auto ran = std::make_shared<bool>(false);
    *connection = world.SceneLoaded.Add([&world, connection, ran](engine::Scene*) {
        if (*ran) return;
        *ran = true;
        world.SceneLoaded.Remove(*connection);
        Run(InitializePhase::AfterSceneLoad);
    });
    const bool loaded = world.LoadScene(sceneName);
    if (!loaded && !*ran) {
        *ran = true;
        world.SceneLoaded.Remove(*connection);
        Run(InitializePhase::AfterSceneLoad);
    }
    return loaded;
}

} // namespace ZestLib
