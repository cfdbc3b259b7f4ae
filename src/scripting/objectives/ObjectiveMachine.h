// The objective machine: a code-built state machine that walks toward the state its top objective names.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tessel::ObjectiveMachine {

/// A named state with optional start and finish actions. States are told apart by identity, not name.
class State {
public:
    using Action = std::function<void()>;

    explicit State(std::string name, Action start = {}, Action finish = {})
        : name_(std::move(name)), start_(std::move(start)), finish_(std::move(finish)) {}

    const std::string& Name() const { return name_; }
    /// Run the action, if any; an exception from it is written to the log and goes no further.
    void Start() const;
    void Finish() const;

private:
    std::string name_;
    Action start_, finish_;
};

using StatePtr = std::shared_ptr<State>;

/// A target state and the route to it: a next state per state, else a default next state.
class Objective {
public:
    explicit Objective(StatePtr target, StatePtr defaultNext = nullptr)
        : target_(std::move(target)), defaultNext_(std::move(defaultNext)) {}

    const StatePtr& TargetState() const { return target_; }
    /// From `from` the next state is `to`. A second step from the same state is a programming error
    /// (std::invalid_argument).
    void AddStep(const StatePtr& from, StatePtr to);
    /// Each state of the chain leads to the one after it; nothing for fewer than two states.
    void AddSteps(const std::vector<StatePtr>& chain);
    /// The step from `current`, else the default next state (possibly null).
    StatePtr GetNextState(const StatePtr& current) const;

private:
    StatePtr target_, defaultNext_;
    std::unordered_map<const State*, StatePtr> steps_;
};

using ObjectivePtr = std::shared_ptr<Objective>;

/// The trigger of an instant transition.
inline constexpr std::nullopt_t kInstant = std::nullopt;

/// Moves along instant transitions toward the next state of the highest-priority objective and waits
/// where only a triggered transition leads on. Reaching an objective's target removes that objective
/// and the walk goes on toward the next one. Start actions may call back into the machine: a move they
/// cause runs first and the step that started them does not walk again. A walk that comes back to a
/// state it already passed for the same objective would never end: the objective is dropped with a
/// warning. Single-threaded; nothing is locked.
class ObjectiveMachine {
public:
    class Transition {
    public:
        Transition(std::optional<std::string> trigger, StatePtr from, StatePtr to)
            : trigger_(std::move(trigger)), from_(std::move(from)), to_(std::move(to)) {}
        const StatePtr& From() const { return from_; }
        const StatePtr& To() const { return to_; }
        /// None for an instant transition.
        const std::optional<std::string>& Trigger() const { return trigger_; }
        bool IsInstant() const { return !trigger_; }

    private:
        std::optional<std::string> trigger_;
        StatePtr from_, to_;
    };

    /// The initial state must be given (std::invalid_argument otherwise); its start action runs when
    /// `callStateStart` is set.
    ObjectiveMachine(StatePtr initialState, bool callStateStart);

    /// Writes the machine's decisions to the log as plain lines.
    bool StateLogging() const { return stateLogging_; }
    void SetStateLogging(bool on) { stateLogging_ = on; }
    const StatePtr& CurrentState() const { return current_; }

    /// Appended to `from`'s transitions, which are tried in the order added.
    void AddTransition(std::optional<std::string> trigger, const StatePtr& from, StatePtr to);
    void AddTransitionsTo(const std::optional<std::string>& trigger, const StatePtr& to, const std::vector<StatePtr>& fromStates);
    void AddTransitionsFrom(const std::optional<std::string>& trigger, const StatePtr& from, const std::vector<StatePtr>& toStates);

    /// Puts the objective at the priority (replacing one there); walks when the top objective changed.
    /// A null objective is ignored.
    void SetObjective(const ObjectivePtr& objective, int priority);
    /// Removes all objectives; the machine stays where it is.
    void ClearObjectives();
    /// Takes the first transition of the current state with that trigger (exact text) that leads to the
    /// top objective's next state, or the first with that trigger when there is no next state; ignored
    /// when none fits.
    void Trigger(const std::string& trigger);

    bool Has(const ObjectivePtr& objective) const;
    /// The machine rests in the objective's target state (also once the objective was removed).
    bool At(const ObjectivePtr& objective) const;

private:
    const ObjectivePtr* CurrentObjective() const;
    void TryTransition();
    void DoTransition(const StatePtr& next);
    void Pop();
    void Log(const std::string& line) const;

    bool stateLogging_ = false;
    StatePtr current_;
    std::unordered_map<const State*, std::vector<Transition>> transitions_;
    std::map<int, ObjectivePtr> objectives_;

    // The states one walk passed for one objective, kept from the outermost call into the machine.
    struct Walk {
        const Objective* objective = nullptr;
        std::vector<const State*> visited;
    };
    Walk walk_;
    int depth_ = 0;
    struct WalkScope;
};

} // namespace Tessel::ObjectiveMachine
