#include "engine/animation/AnimatorController.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = MakeCrcTable();

using Json = nlohmann::ordered_json;

template <class T>
T Get(const Json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (it->is_number()) return it->get<T>();
    } else {
        if (it->is_string()) return it->get<std::string>();
    }
    return fallback;
}

bool ParseType(const std::string& s, AnimatorControllerParameterType& out) {
    static constexpr std::pair<std::string_view, AnimatorControllerParameterType> kTypes[] = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger},
    };
    for (auto& [n, t] : kTypes)
        if (s == n) return out = t, true;
    return false;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (auto& [n, m] : kModes)
        if (s == n) return out = m, true;
    return false;
}

const Json& Array(const Json& j, const char* key) {
    static const Json empty = Json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

} // namespace

int StringToHash(std::string_view text) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : text) c = kCrcTable[(c ^ ch) & 0xFF] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("Animator controller " + name + " is not a JSON object.");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name.empty() ? Get<std::string>(root, "name", "") : std::move(name);
    const std::string where = "Animator controller " + c->name + ": ";

    for (auto& p : Array(root, "parameters")) {
        AnimatorControllerParameter param;
        param.name = Get<std::string>(p, "name", "");
        if (param.name.empty() || !ParseType(Get<std::string>(p, "type", ""), param.type)) {
            Debug::LogWarning(where + "a parameter without a name or known type is skipped.");
            continue;
        }
        param.nameHash = StringToHash(param.name);
        param.defaultFloat = Get(p, "default", 0.0f);
        param.defaultInt = Get(p, "default", 0);
        param.defaultBool = Get(p, "default", false);
        c->parameters.push_back(std::move(param));
    }

    for (auto& s : Array(root, "states")) {
        AnimatorState st;
        st.name = Get<std::string>(s, "name", "");
        if (st.name.empty()) {
            Debug::LogWarning(where + "a state without a name is skipped.");
            continue;
        }
        st.nameHash = StringToHash(st.name);
        st.fullPathHash = StringToHash("Base Layer." + st.name);
        st.length = std::max(0.0f, Get(s, "length", 1.0f));
        st.speed = Get(s, "speed", 1.0f);
        st.loop = Get(s, "loop", false);
        for (auto& e : Array(s, "events")) {
            AnimationEvent ev;
            ev.time = Get(e, "time", 0.0f);
            ev.functionName = Get<std::string>(e, "function", "");
            ev.stringParameter = Get<std::string>(e, "string", "");
            ev.floatParameter = Get(e, "float", 0.0f);
            ev.intParameter = Get(e, "int", 0);
            st.events.push_back(std::move(ev));
        }
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        c->states.push_back(std::move(st));
    }

    auto stateIndex = [&](const std::string& n) {
        for (std::size_t i = 0; i < c->states.size(); ++i)
            if (c->states[i].name == n) return static_cast<int>(i);
        return -1;
    };

    for (auto& t : Array(root, "transitions")) {
        AnimatorTransition tr;
        const std::string from = Get<std::string>(t, "from", "Any");
        const std::string to = Get<std::string>(t, "to", "");
        tr.from = from == "Any" ? -1 : stateIndex(from);
        tr.to = stateIndex(to);
        if ((from != "Any" && tr.from < 0) || tr.to < 0) {
            Debug::LogWarning(where + "the transition " + from + " -> " + to + " names an unknown state and is skipped.");
            continue;
        }
        tr.hasExitTime = Get(t, "hasExitTime", false);
        tr.exitTime = Get(t, "exitTime", 1.0f);
        bool ok = true;
        for (auto& cond : Array(t, "conditions")) {
            AnimatorCondition ac;
            const std::string param = Get<std::string>(cond, "parameter", "");
            ac.parameter = c->FindParameter(StringToHash(param));
            ac.threshold = Get(cond, "threshold", 0.0f);
            if (ac.parameter < 0 || !ParseMode(Get<std::string>(cond, "mode", "If"), ac.mode)) {
                Debug::LogWarning(where + "the transition " + from + " -> " + to +
                                  " has a condition on an unknown parameter or mode and is skipped.");
                ok = false;
                break;
            }
            tr.conditions.push_back(ac);
        }
        if (ok) c->transitions.push_back(std::move(tr));
    }

    if (auto it = root.find("defaultState"); it != root.end() && it->is_string()) {
        c->defaultState = stateIndex(it->get<std::string>());
        if (c->defaultState < 0) Debug::LogWarning(where + "the default state " + it->get<std::string>() + " is unknown.");
    }
    if (c->defaultState < 0 && !c->states.empty()) c->defaultState = 0;
    return c;
}

} // namespace engine
