// Load-time initialisers: code that runs once before the first scene loads, or once it has woken.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace ZestLib {

enum class InitializePhase {
    /// Before the first scene's file is read.
    BeforeSceneLoad,
    /// After the first scene's objects have loaded and woken, before any of them starts.
    AfterSceneLoad,
};

/// Declared as a namespace-scope constant in the .cpp of the code it starts; registers itself. The
/// order among the initialisers of one phase is not fixed, so none may depend on another.
struct RuntimeInitializer {
    RuntimeInitializer(InitializePhase phase, std::string name, std::function<void()> run);
};

class RuntimeInitializers {
public:
    /// Runs every initialiser of the phase, each once per call; a failing one is logged and the rest run.
    static void Run(InitializePhase phase);
    /// The registered names of one phase, in registration order.
    static std::vector<std::string> Names(InitializePhase phase);

    /// Start-up: the first phase, the scene, then the second phase once the scene has woken (at once
    /// when the scene cannot be loaded, so logging is set up either way). Returns LoadScene's result.
    static bool LoadFirstScene(engine::World& world, std::string_view sceneName);
};

} // namespace ZestLib
