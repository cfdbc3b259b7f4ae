/*
 * The machine combines two separate things: transitions, which say what moves are possible, and
 * objectives, which say which move is wanted next. SetObjective and Trigger are the entries that
 * cause movement; both open a WalkScope and lead to DoTransition, which runs the actions and calls
 * TryTransition for the following step. The two call each other until a trigger is needed or no
 * objectives remain. Actions may call back in at any step, so the code rereads the current state
 * and top objective after running them.
 */
#include "scripting/objectives/ObjectiveMachine.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace Tessel::ObjectiveMachine {

namespace {

// Exceptions end here so that a failing action cannot leave a transition half done: after a failed
// finish the state still changes, and after a failed start the walk still goes on.
void RunAction(const State::Action& action) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    } catch (...) {
        engine::Debug::LogException("unknown exception");
    }
}

std::string NameOf(const StatePtr& state) { return state ? state->Name() : std::string("none"); }

} // namespace

void State::Start() const { RunAction(start_); }
void State::Finish() const { RunAction(finish_); }

void Objective::AddStep(const StatePtr& from, StatePtr to) {
    // emplace does not overwrite, so the first step stays in place when the second is refused. The
    // key is a bare pointer and does not keep the from state alive.
    if (!steps_.emplace(from.get(), std::move(to)).second)
        throw std::invalid_argument("Objective already has a step from state " + NameOf(from));
}

void Objective::AddSteps(const std::vector<StatePtr>& chain) {
    // A, B, C adds A to B and B to C. A state that leads on twice throws midway, and the steps
    // added before it remain.
    for (std::size_t i = 1; i < chain.size(); ++i) AddStep(chain[i - 1], chain[i]);
}

StatePtr Objective::GetNextState(const StatePtr& current) const {
    auto it = steps_.find(current.get());
    return it != steps_.end() ? it->second : defaultNext_;
}

// The outermost call into the machine starts a fresh walk record; calls from start actions share it.
struct ObjectiveMachine::WalkScope {
    explicit WalkScope(ObjectiveMachine& m) : machine(m) {
        if (machine.depth_++ == 0) machine.walk_ = {};
    }
    // Runs on every way out, including early returns, so the next outside call finds depth 0 and
    // clears the record.
    ~WalkScope() { --machine.depth_; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    ObjectiveMachine& machine;
};

ObjectiveMachine::ObjectiveMachine(StatePtr initialState, bool callStateStart) : current_(std::move(initialState)) {
    if (!current_) throw std::invalid_argument("ObjectiveMachine needs an initial state");
    // Runs inside the constructor, before any transition or objective can have been added.
    if (callStateStart) current_->Start();
}

void ObjectiveMachine::AddTransition(std::optional<std::string> trigger, const StatePtr& from, StatePtr to) {
    // The transition holds from as well, which keeps the state alive for as long as its bare
    // pointer serves as key.
    transitions_[from.get()].emplace_back(std::move(trigger), from, std::move(to));
}

void ObjectiveMachine::AddTransitionsTo(const std::optional<std::string>& trigger, const StatePtr& to,
                                        const std::vector<StatePtr>& fromStates) {
    for (const StatePtr& from : fromStates) AddTransition(trigger, from, to);
}

void ObjectiveMachine::AddTransitionsFrom(const std::optional<std::string>& trigger, const StatePtr& from,
                                          const std::vector<StatePtr>& toStates) {
    for (const StatePtr& to : toStates) AddTransition(trigger, from, to);
}

const ObjectivePtr* ObjectiveMachine::CurrentObjective() const {
    // The map is sorted by priority, so its last entry is the highest. The pointer refers into the
    // map and must not be used after that entry is erased.
    return objectives_.empty() ? nullptr : &objectives_.rbegin()->second;
}

void ObjectiveMachine::SetObjective(const ObjectivePtr& objective, int priority) {
    if (!objective) return;
    WalkScope scope(*this);
    const ObjectivePtr* top = CurrentObjective();
    if (stateLogging_)
        Log("SetObjective: " + NameOf(objective->TargetState()) + ", " + std::to_string(priority) +
            ". Current Objective: " + (top ? NameOf((*top)->TargetState()) : std::string("none")) +
            ". Current State: " + NameOf(current_) + ".");
    const Objective* before = top ? top->get() : nullptr;
    objectives_[priority] = objective;
    // Only a change of the top objective starts a walk. With one at priority 5, adding another at
    // 3 just stores it until the first is removed.
    if (CurrentObjective()->get() != before) TryTransition();
}

void ObjectiveMachine::ClearObjectives() {
    if (stateLogging_) Log("Clearing objectives.");
    objectives_.clear();
}

void ObjectiveMachine::Trigger(const std::string& trigger) {
    WalkScope scope(*this);
    if (stateLogging_) Log("Received trigger: " + trigger);
    if (!current_) return;
    const ObjectivePtr* top = CurrentObjective();
    const StatePtr next = top ? (*top)->GetNextState(current_) : nullptr;
    auto it = transitions_.find(current_.get());
    if (it == transitions_.end()) return;
    for (const Transition& t : it->second) {
        if (!t.Trigger() || *t.Trigger() != trigger) continue;
        // Several transitions may share a trigger; when the objective names a next state, those
        // leading elsewhere are passed over.
        if (next && t.To() != next) continue;
        const StatePtr to = t.To(); // the list may grow while the step runs
        DoTransition(to);
        return;
    }
}

bool ObjectiveMachine::Has(const ObjectivePtr& objective) const {
    return std::any_of(objectives_.begin(), objectives_.end(), [&](const auto& entry) { return entry.second == objective; });
}

bool ObjectiveMachine::At(const ObjectivePtr& objective) const {
    return objective && current_ == objective->TargetState();
}

// Makes at most one move per call, since DoTransition calls back for the next. The loop repeats
// only after an objective was dropped, to try the one below it.
void ObjectiveMachine::TryTransition() {
    while (const ObjectivePtr* top = CurrentObjective()) {
        const Objective* objective = top->get();
        // The current state is entered first so that a return to the starting point is noticed.
        // With instant steps A to B and B to A, the record is A, then A and B; the step back to A
        // is refused and the machine rests in B.
        if (walk_.objective != objective) walk_ = {objective, {current_.get()}};
        const StatePtr next = objective->GetNextState(current_);
        if (!next) {
            // Having no next state is normal at the target; elsewhere the route is incomplete,
            // which is worth a warning. The objective is dropped in both cases.
            if (current_ != objective->TargetState())
                engine::Debug::LogWarning("Objective did not have a next state for CurrentState: " + NameOf(current_));
            Pop();
            continue;
        }
        StatePtr to;
        if (auto it = transitions_.find(current_.get()); it != transitions_.end())
            for (const Transition& t : it->second)
                if (t.IsInstant() && t.To() == next) {
                    to = t.To();
                    break;
                }
        if (!to) return; // waits for a trigger
        // Instant steps that come round to a state already passed never reach the target (arriving at
        // it pops the objective, so a step onto the target never goes round).
        if (to != objective->TargetState() && std::find(walk_.visited.begin(), walk_.visited.end(), to.get()) != walk_.visited.end()) {
            engine::Debug::LogWarning("ObjectiveMachine: the route to " + NameOf(objective->TargetState()) +
                                      " goes round through instant transitions at state " + to->Name() +
                                      "; dropping the objective.");
            Pop();
            continue;
        }
        // Must come before DoTransition, which may walk further and check this record before it
        // returns.
        walk_.visited.push_back(to.get());
        if (stateLogging_) Log("Performing instant transition to: " + to->Name());
        DoTransition(to);
        return;
    }
}

void ObjectiveMachine::DoTransition(const StatePtr& next) {
    if (!next) return;
    if (const ObjectivePtr* top = CurrentObjective()) {
        const StatePtr planned = (*top)->GetNextState(current_);
        if (planned && planned != next)
            engine::Debug::LogWarning("ObjectiveMachine transitioning to state " + next->Name() +
                                      " while its objective's next state is " + planned->Name());
    }
    if (stateLogging_) Log("Transitioning from state " + NameOf(current_) + " to " + next->Name());
    const StatePtr previous = current_;
    // Finish runs while current_ is still the old state, and start runs once it is the new one.
    previous->Finish();
    current_ = next;
    // Removed before the start action, so that action sees the objective as reached and an
    // objective it sets is not popped in its place.
    if (const ObjectivePtr* top = CurrentObjective(); top && (*top)->TargetState() == current_) Pop();
    next->Start();
    // If the start action moved the machine elsewhere, that move has already done its own walk,
    // and walking again from here would repeat it.
    if (current_ == next) TryTransition();
}

void ObjectiveMachine::Pop() {
    if (objectives_.empty()) return;
    if (stateLogging_) Log("Popping objective with target: " + NameOf(objectives_.rbegin()->second->TargetState()));
    objectives_.erase(std::prev(objectives_.end()));
}

void ObjectiveMachine::Log(const std::string& line) const { engine::Debug::Log(line); }

} // namespace Tessel::ObjectiveMachine
